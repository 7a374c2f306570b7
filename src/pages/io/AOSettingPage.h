#pragma once
// The I/O page's "AO Settings": each analog output's range (or disabled), its scaling slope,
// offset and unit, and the values it puts out at power-on and in safe mode, bounded by the
// range after scaling. A range change is confirmed first with the settings that depend on the
// channel; a new slope or offset moves both values to the new scaled minimum.

#include "IOBasePage.h"

class CAOSettingPage final : public CIOBasePage {
    Q_OBJECT
public:
    enum ColumnIndex {
        kNameColumn = 2,
        kModeColumn = 3,
        kSlopeColumn = 4,
        kOffsetColumn = 5,
        kUnitColumn = 6,
        kPowerOnColumn = 7,
        kSafeModeColumn = 8,
    };

    explicit CAOSettingPage(QWidget* parent = nullptr);

    void ApplyToAll() override;

protected:
    bool BuildPage() override;
    void AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber) override;
    void OnCellClicked(int row, int column) override;
    void OnCellEditEnded(const QString& text) override;
    void OnCellComboEnded(int index) override;
    bool IsHotCell(int row, int column) const override;

private:
    void ShowValues(int row, const CIOChannelSetting& channel);
};
