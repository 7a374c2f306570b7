#pragma once
// The I/O page's "AI Settings": each analog input's range (or disabled), the burn-out value of
// the 4-20 mA burn-out range with its scaled value, the scaling slope and offset and the unit.
// A range change is confirmed first with the settings that depend on the channel.

#include "IOBasePage.h"

class CAISettingPage final : public CIOBasePage {
    Q_OBJECT
public:
    enum ColumnIndex {
        kNameColumn = 2,
        kModeColumn = 3,
        kBurnoutColumn = 4,
        kSlopeColumn = 5,
        kOffsetColumn = 6,
        kScaledBurnoutColumn = 7,
        kUnitColumn = 8,
    };
    static constexpr int kRangeNotSupportedId = 8016;

    explicit CAISettingPage(QWidget* parent = nullptr);

    // Rows whose model does not offer the selected row's range keep their settings; one message
    // says so at the end.
    void ApplyToAll() override;

protected:
    bool BuildPage() override;
    void AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber) override;
    void OnCellClicked(int row, int column) override;
    void OnCellEditEnded(const QString& text) override;
    void OnCellComboEnded(int index) override;
    bool IsHotCell(int row, int column) const override;

private:
    // The burn-out cells: editable with their values for the burn-out range, else empty and grey.
    void ShowBurnout(int row, const CIOChannelSetting& channel);
};
