#pragma once
// The I/O page's "Pulse Settings": each pulse output's on and off widths, entered as units of
// the slot model's pulse width base (shown beside them), its pulse count, whether it starts at
// power-on and the delay before it does. In safe mode a pulse output always stops. The relay
// pulse page is the same in the relay pulse base.

#include "IOBasePage.h"

#include <QString>

class CPulseSettingPage : public CIOBasePage {
    Q_OBJECT
public:
    enum ColumnIndex {
        kNameColumn = 2,
        kOnWidthColumn = 3,
        kOffWidthColumn = 4,
        kBaseColumn = 5,
        kCountColumn = 6,
        kStatusColumn = 7,
        kDelayColumn = 8,
        kSafeModeColumn = 9,
    };

    explicit CPulseSettingPage(QWidget* parent = nullptr);

    void ApplyToAll() override;

protected:
    // What the pulse and relay pulse pages differ in.
    struct Layout {
        int kind;
        int onWidthHeader;
        int offWidthHeader;
        int delayWidth; // of the power-on delay column
        int onWidthLimit;
        int offWidthLimit;
        int countLimit;
        int delayLimit;
        bool relayPulseBase; // the relay pulse width base and its way of writing it
    };
    CPulseSettingPage(const Layout& layout, QWidget* parent);

    bool BuildPage() override;
    void AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber) override;
    void OnCellClicked(int row, int column) override;
    void OnCellEditEnded(const QString& text) override;
    void OnCellComboEnded(int index) override;
    bool IsHotCell(int row, int column) const override;

private:
    int WidthBase(const CIOChannelSetting& channel) const;

    Layout m_layout;
};
