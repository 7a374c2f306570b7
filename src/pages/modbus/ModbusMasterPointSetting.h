#pragma once
// The polling profiles of the main unit as Modbus/TCP master: every profile of every slave
// device in one list, and a form below it that Add stores as a new profile of the chosen device,
// Apply puts into the selected profile (moving it when its device changed) and Delete takes away.
// Each profile maps what it reads into a run of internal registers of one kind; the form offers
// only start numbers whose run no other profile holds.

#include "ConfigPage.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class CDeviceIOProperty;
class CDeviceModbusSettingProperty;
class CListCtrlEx;
class CModbusMasterDevice;
class CModbusMasterProfile;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CModbusMasterPointSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5059;
    static constexpr int kMaxNameLength = 28;
    static constexpr int kMaxUnitId = 247;
    static constexpr int kMaxStartAddress = 65535;
    static constexpr int kMaxLength = 48;
    enum Column {
        kColNo = 0,
        kColDeviceName,
        kColDeviceId,
        kColPointType,
        kColAccess,
        kColProfileName,
        kColStartAddress,
        kColLength,
        kColStartRegister,
        kColumnCount
    };
    static inline const QString kDotText = QStringLiteral("Character '.' is not allowed.");
    static inline const QString kMaxProfilesText = QStringLiteral("The maximum number of profile is %1.");
    static inline const QString kExistsText = QStringLiteral("\"%1\" already exists.");
    static inline const QString kEvenLengthText = QStringLiteral("DWIR and FIR only support even length.");
    static inline const QString kNoRegisterText = QStringLiteral("There is no Internal Register available.");
    static inline const QString kOverlapText = QStringLiteral("Internal Register mapping overlapped.");

    explicit CModbusMasterPointSetting(CDeviceConfig* config, QWidget* parent = nullptr);
    ~CModbusMasterPointSetting() override;

    // The "Point Type" text and the access of a read function (its text id); empty for another id.
    static QString PointTypeText(uint16_t functionTextId);
    static QString AccessText(uint16_t functionTextId);

    // The buttons' work; false when nothing was stored.
    bool Add();
    bool Apply();
    bool Delete();

    // The profile a row shows; null for a row the list does not have.
    CModbusMasterProfile* ProfileAt(int row) const;
    int SelectedRow() const { return m_selectedRow; }

    CListCtrlEx* List() const { return m_list; }
    QComboBox* DeviceList() const { return m_device; }
    QComboBox* DeviceIdList() const { return m_unitId; }
    QComboBox* PointTypeList() const { return m_function; }
    QLabel* AccessLabel() const { return m_access; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* StartAddressEdit() const { return m_startAddress; }
    QLabel* LengthLabel() const { return m_lengthLabel; }
    QLineEdit* LengthEdit() const { return m_length; }
    QComboBox* KindList() const { return m_kind; }
    QComboBox* StartNumberList() const { return m_startNumber; }
    QComboBox* ConversionList() const { return m_conversion; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* DeleteButton() const { return m_delete; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    void OnRowSelectionChanged();
    void ShowStartForm();
    void ShowProfile(const CModbusMasterProfile& profile);
    // The chain of the form's lists: a function sets its labels and kinds, a kind its
    // conversions, and all of them, with the length, the start numbers.
    void OnFunctionChosen();
    void OnKindChosen();
    void FillConversions();
    void FillStartNumbers();
    bool CheckName(const QString& text);
    bool CheckLength(const QString& text);
    // The form as a profile of the chosen device; every failed check adds its line and the
    // checks go on. Adding also tests the mapping against every profile.
    std::unique_ptr<CModbusMasterProfile> CollectForm(bool adding, QStringList& errors) const;
    // The collected form, or null after the box of its failures.
    std::unique_ptr<CModbusMasterProfile> CheckedForm(bool adding);
    // Refuses, with its message, a name another profile of the device holds (the own position
    // left out, -1 for none) and a device holding the most profiles it may.
    bool RefusesDevice(int devicePosition, int ownPosition, bool arriving);
    void SetRowTexts(int row, const CModbusMasterProfile& profile);
    // The position of the device whose list holds the profile; -1 when none does.
    int DevicePositionOf(const CModbusMasterProfile* profile) const;
    CModbusMasterDevice* ChosenDevice() const;
    uint16_t ChosenFunction() const;
    uint16_t ChosenKind() const;

    CDeviceModbusSettingProperty* m_modbus = nullptr;
    CDeviceIOProperty* m_io = nullptr;
    int m_selectedRow = -1;
    // While set, the row handler ignores the page's own changes of the list.
    bool m_filling = false;

    CListCtrlEx* m_list = nullptr;
    QComboBox* m_device = nullptr;
    QComboBox* m_unitId = nullptr;
    QComboBox* m_function = nullptr;
    QLabel* m_access = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_startAddress = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLineEdit* m_length = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_startNumber = nullptr;
    QComboBox* m_conversion = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_delete = nullptr;
};
