#pragma once
// The Modbus/TCP slave address map of a whole configuration: every address item of every slot
// in one list, with its point type and start address edited in their cells and written into the
// slot's Modbus property at once, the overlap report shown after every change, the Modbus
// service switch, a filter by point type, the configuration's host connection timeout and the
// restore of the default map.

#include "ConfigPage.h"

#include <QString>

class CDeviceModbusSettingProperty;
class CInCellListCtrl;
class CModbusAddressItem;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CModbusDynamicAddressSetting : public CConfigPage {
    Q_OBJECT
public:
    enum Column {
        kColNo = 0,
        kColSlot,
        kColDescription,
        kColPointType,
        kColReadWrite,
        kColStartAddress,
        kColReference,
        kColTotalChannels,
        kColDataType,
        kColumnCount
    };
    static constexpr int kTemplateId = 5003;
    // The highest start address the cell takes.
    static constexpr uint32_t kMaxStartAddress = 65534;
    static inline const QString kBadFormatText = QStringLiteral("The data format is not correct!");
    static inline const QString kRestoreQuestion = QStringLiteral(
        "Warning: All Modbus preserved settings will be cleared or deleted.\nDo you really want to restore "
        "default Modbus settings?");

    // The configuration comes with SetDeviceConfig.
    explicit CModbusDynamicAddressSetting(QWidget* parent = nullptr);
    ~CModbusDynamicAddressSetting() override;

    // The "Point Type" text of a function code; empty outside 1 to 4.
    static QString PointTypeText(int funcCode);

    CInCellListCtrl* List() const { return m_list; }
    QCheckBox* ServiceBox() const { return m_service; }
    QComboBox* FilterList() const { return m_filter; }
    QCheckBox* HostTimeoutBox() const { return m_hostTimeout; }
    QLineEdit* HostTimeoutEdit() const { return m_hostSeconds; }
    QPushButton* RestoreButton() const { return m_restore; }
    // The item a row shows; null for a row the list does not have.
    CModbusAddressItem* ItemAt(int row) const;

protected:
    bool BuildPage() override;
    void LoadPage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The rows of every slot's items whose function code is the filter's (0: all).
    void LoadList(int filter);
    void AppendRow(CModbusAddressItem& item, int number);
    void FillRow(int row, const CModbusAddressItem& item);
    void OnCellClicked(int row, int column);
    void OnStartAddressEnded(int row, const QString& text);
    void OnPointTypeEnded(int row, int index);
    // Writes the item into its slot's Modbus property and shows that property's overlap report.
    void StoreItem(CModbusAddressItem& item);
    void OnHostTimeoutClicked();
    bool CommitHostSeconds(const QString& text);
    void OnRestoreDefault();
    CDeviceModbusSettingProperty* HeadModbus() const;
    static void ShowOverlapReport(const QString& report);

    QCheckBox* m_service = nullptr;
    QComboBox* m_filter = nullptr;
    QCheckBox* m_hostTimeout = nullptr;
    QLineEdit* m_hostSeconds = nullptr;
    QWidget* m_hostLabel = nullptr;
    QPushButton* m_restore = nullptr;
    CInCellListCtrl* m_list = nullptr;
    // The item whose cell editor is open.
    CModbusAddressItem* m_editItem = nullptr;
};
