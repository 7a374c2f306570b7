#pragma once
// The I/O page's "Counter Settings" for configurations older than version 2.0.5: each counter's
// input filter (in units of the slot model's DI filter base), initial value, trigger edge, state
// at power-on and scaling. While scaling is on the initial value stays 0; turning scaling off
// sets the virtual channels fed by the counter back to a function that needs no scaling. The
// variants for later versions and for Z3100 heads add the power-failure settings.

#include "IOBasePage.h"

class CCounterSettingPage : public CIOBasePage {
    Q_OBJECT
public:
    enum ColumnIndex {
        kNameColumn = 2,
        kFilterColumn = 3,
        kBaseColumn = 4,
        kInitialColumn = 5,
        kTriggerColumn = 6,
        kStatusColumn = 7,
    };
    static constexpr int kDisableScalingQuestionId = 702;
    static constexpr int kInitialLockedId = 1994;
    // The function a virtual channel falls back to when its counter loses scaling.
    static constexpr int kInstantaneousFunction = 4;

    explicit CCounterSettingPage(QWidget* parent = nullptr);

    void ApplyToAll() override;

    int PowerFailColumn() const { return m_layout.powerFailColumn; }
    int PowerOnValueColumn() const { return m_layout.powerOnValueColumn; }
    int ScalingColumn() const { return m_layout.scalingColumn; }
    int SlopeColumn() const { return m_layout.scalingColumn + 1; }
    int OffsetColumn() const { return m_layout.scalingColumn + 2; }
    int IntervalColumn() const { return m_layout.scalingColumn + 3; }

protected:
    // Where the variants put the power-failure settings (-1: the page has none) and scaling.
    struct Layout {
        int powerFailColumn;
        int powerFailHeader;
        int powerFailWidth;
        int powerOnValueColumn;
        int scalingColumn;
    };
    CCounterSettingPage(const Layout& layout, QWidget* parent);

    bool BuildPage() override;
    void AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber) override;
    void OnCellClicked(int row, int column) override;
    void OnCellEditEnded(const QString& text) override;
    void OnCellComboEnded(int index) override;
    bool IsHotCell(int row, int column) const override;

private:
    void ShowPowerOnValue(int row, const CIOChannelSetting& channel);
    void ChangeScaling(CIOChannelSetting& channel, int enable, const QString& label);
    // The virtual channels of the main unit that read the counter take the instantaneous value.
    void ResetVirtualChannelsOf(const CIOChannelSetting& counter);

    Layout m_layout;
};
