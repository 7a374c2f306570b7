#pragma once
// The settings-tree item "Device" under Modbus/TCP Master: the remote Modbus/TCP devices the main
// unit polls, chosen in a list, and the form below it that edits the chosen one (whether it is
// polled, its name, address, port, the delay between polls and, behind "Advanced...", its
// connection and polling timings). Each field is written into the device at once; the list of
// devices is fixed by the model.

#include "ConfigPage.h"

#include <array>
#include <vector>

class CDeviceModbusSettingProperty;
class CIPAddressCtrl;
class CListCtrlEx;
class CModbusMasterDevice;
class CRowChooser;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CModbusMasterSetting final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5058;
    enum Column { kNumberColumn, kNameColumn, kAddressColumn, kPortColumn, kDelayColumn };
    // The numeric fields, in form order; the first two stand in the list too.
    enum Number {
        kPort,
        kDelayBetweenPolls,
        kConnectionTimeout,
        kReconnectDelay,
        kReconnectCycles,
        kCycleDelay,
        kPollingTimeout,
        kPollingRetries,
        kNumberCount
    };
    static constexpr int kNameMaxLength = 30;
    static constexpr int kTimingControlCount = 16;

    explicit CModbusMasterSetting(CDeviceConfig* config, QWidget* parent = nullptr);
    ~CModbusMasterSetting() override;

    CListCtrlEx* List() const { return m_list; }
    QCheckBox* CollectBox() const { return m_collect; }
    QLineEdit* NameEdit() const { return m_name; }
    CIPAddressCtrl* AddressCtrl() const { return m_address; }
    QLineEdit* NumberEdit(Number field) const { return m_numbers[size_t(field)]; }
    QLabel* StatusTagText() const { return m_statusTag; }
    QPushButton* AdvancedButton() const { return m_advanced; }
    // The controls "Advanced..." shows and hides, from the "Connection Timeouts:" label on.
    const std::vector<QWidget*>& TimingControls() const { return m_timing; }
    // The controls the "Enable Data Collection" box enables, the timing group among them.
    const std::vector<QWidget*>& DeviceControls() const { return m_deviceControls; }
    // The row the form edits; -1 for none.
    int SelectedRow() const { return m_selected; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    CDeviceModbusSettingProperty* Modbus() const;
    CModbusMasterDevice* DeviceAt(int row) const;
    CModbusMasterDevice* Selected() const { return DeviceAt(m_selected); }
    // Label (and edit) placed and remembered as device controls.
    QLabel* AddLabel(const QString& text, const QRect& geometry, bool timing = false);
    void AddNumber(Number field, int left, int top, bool timing);
    void FillRow(int row);
    void ShowRow(int row);
    void OnRowChosen(int row);
    void OnCollectClicked();
    bool CommitName(const QString& name);
    void OnAddressChanged();
    void ShowTiming(bool shown);
    // Logs and shows that the chosen row has no device.
    void ReportMissingDevice();

    CListCtrlEx* m_list = nullptr;
    CRowChooser* m_chooser = nullptr;
    QCheckBox* m_collect = nullptr;
    QLineEdit* m_name = nullptr;
    CIPAddressCtrl* m_address = nullptr;
    std::array<QLineEdit*, kNumberCount> m_numbers{};
    QLabel* m_statusTag = nullptr;
    QPushButton* m_advanced = nullptr;
    std::vector<QWidget*> m_timing;
    std::vector<QWidget*> m_deviceControls;
    int m_selected = -1;
    bool m_timingShown = false;
    bool m_loading = false;
};
