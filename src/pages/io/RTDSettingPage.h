#pragma once
// The I/O page's "RTD Settings": each RTD input's sensor (or disabled), its temperature unit
// (ohms for the resistance sensors) and its scaling slope and offset. A sensor change is
// confirmed first with the settings that depend on the channel. The TC page is the same with the
// thermocouple sensors.

#include "IOBasePage.h"

#include "IOChannelLabels.h"

class CRTDSettingPage : public CIOBasePage {
    Q_OBJECT
public:
    enum ColumnIndex { kNameColumn = 2, kModeColumn = 3, kUnitColumn = 4, kSlopeColumn = 5, kOffsetColumn = 6 };

    explicit CRTDSettingPage(QWidget* parent = nullptr);

    void ApplyToAll() override;

protected:
    // What the RTD and TC pages differ in.
    struct Layout {
        int kind;
        int headers[4]; // mode, unit, slope, offset
        int modeWidth;
        int slopeLimit;
        int offsetLimit;
        int firstRawSensor; // the sensors from here to lastRawSensor measure in the raw unit
        int lastRawSensor;
        bool offsetHot;
        // Disabling recomputes the unit from the stored sensor (the TC page).
        bool unitFollowsStoredSensor;
    };
    CRTDSettingPage(const Layout& layout, QWidget* parent);

    bool BuildPage() override;
    void AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber) override;
    void OnCellClicked(int row, int column) override;
    void OnCellEditEnded(const QString& text) override;
    void OnCellComboEnded(int index) override;
    bool IsHotCell(int row, int column) const override;

private:
    bool IsRawSensor(int sensor) const;
    std::span<const CodeLabel> UnitLabels() const;
    // Unit and its label from the sensor: the raw unit for the raw sensors, else degrees Celsius.
    void TakeSensorUnit(CIOChannelSetting& channel, int sensor);
    void ChangeSensor(CIOChannelSetting& channel, int code, const QString& label);

    Layout m_layout;
};
