#pragma once
// The I/O page's "DO Settings": each DO channel's state at power-on, the delay before it is set,
// and its state in safe mode (off, on, or the third choice). The relay page is the same without
// the Name column.

#include "IOBasePage.h"

class CDOSettingPage : public CIOBasePage {
    Q_OBJECT
public:
    explicit CDOSettingPage(QWidget* parent = nullptr);

    void ApplyToAll() override;

    int StatusColumn() const { return m_layout.firstColumn; }
    int DelayColumn() const { return m_layout.firstColumn + 1; }
    int SafeModeColumn() const { return m_layout.firstColumn + 2; }

protected:
    // What the DO and relay pages differ in: whether a Name column comes first, the page kind
    // and the bound of the power-on delay.
    struct Layout {
        int kind;
        int firstColumn; // the power-on status column: 3 after a Name column, else 2
        int delayLimit;
    };
    CDOSettingPage(const Layout& layout, QWidget* parent);

    bool BuildPage() override;
    void AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber) override;
    void OnCellClicked(int row, int column) override;
    void OnCellEditEnded(const QString& text) override;
    void OnCellComboEnded(int index) override;
    bool IsHotCell(int row, int column) const override;

private:
    Layout m_layout;
};
