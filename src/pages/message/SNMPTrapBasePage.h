#pragma once
// The "SNMP Trap" item's page: the traps rule actions send to one or two trap servers, each with
// its community, as SNMP v1 (with its specific trap id) or v2c, carrying up to three variable
// bindings that name I/O channels and an ASCII message written in the embedded content editor.
// A binding's slot and channel are chosen in its row's cells; the page keeps one working binding
// per row and copies the ticked ones into the trap when the form is read.

#include "ServiceListPage.h"

#include "TFSnmpTrapItem.h"

#include <array>
#include <vector>

class CDeviceConfigSlot;
class CIOChannelSetting;
class CInCellListCtrl;
class CIPAddressCtrl;
class CMyComboBox;
class CTFContentSetting;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CSNMPTrapBasePage final : public CServiceListPageOf<TFSnmpTrapItem> {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60503;
    enum : int { kIdsVariableHeading = 60061, kIdsSlotHeading = 60062, kIdsChannelHeading = 60063, kIdsSlotText = 2109 };
    enum : int { kVariableColumn = 0, kSlotColumn = 1, kChannelColumn = 2 };
    static constexpr int kVariableCount = 3;
    static constexpr int kSpecificIdCount = 20;
    static constexpr int kCommunityMaxLength = 99;
    static inline const QString kNoAddressText = QStringLiteral("Please set IP address!");
    static inline const QString kCommunity1EmptyText = QStringLiteral("Trap Community 1 is empty!");
    static inline const QString kCommunity2EmptyText = QStringLiteral("Trap Community 2 is empty!");

    explicit CSNMPTrapBasePage(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    // The name a binding shows for a channel of that type: its index within its kind in two
    // digits, DIO channels marked by their type; empty for a type past 15.
    static QString GetChannelName(int channelType, const CIOChannelSetting& channel);
    // "[Slot %02d Model: %s]".
    static QString SlotText(const CDeviceConfigSlot& slot);
    // The channels a binding may name: every channel of the slot but the system channels and the
    // virtual channels that are not enabled.
    static std::vector<CIOChannelSetting*> ListedChannels(const CDeviceConfigSlot& slot);
    // Binds to the slot and the channel (none: no channel), all of the binding's channel fields
    // together.
    static void Bind(TFSnmpTrapVariable& binding, CDeviceConfigSlot* slot, CIOChannelSetting* channel);

    QLineEdit* NameEdit() const { return m_name; }
    QRadioButton* V1Button() const { return m_v1; }
    QRadioButton* V2cButton() const { return m_v2c; }
    CIPAddressCtrl* ServerAddress(int index) const { return m_server[size_t(index)]; }
    QLineEdit* CommunityEdit(int index) const { return m_community[size_t(index)]; }
    QComboBox* SpecificIdList() const { return m_specificId; }
    CInCellListCtrl* VariableList() const { return m_variables; }
    CMyComboBox* SlotList() const { return m_slotList; }
    CMyComboBox* ChannelList() const { return m_channelList; }
    CTFContentSetting* ContentEditor() const { return m_content; }
    const TFSnmpTrapVariable& WorkingBinding(int row) const { return m_bindings[size_t(row)]; }

    // Gathers the form's errors in their order and gives the target what the form holds; the
    // edited trap (-1 for a new one) may keep its name.
    bool ReadForm(TFSnmpTrapItem& target, QStringList& errors, int editedEntry);
    // With v1 the specific id may be chosen; v2c has none and the list goes back to "01".
    void UpdateSpecificIdState();
    // Every binding unticked and bound to slot 0's first listed channel.
    void ResetVariables();

    // A click on a cell of the variable list, and a choice in its slot or channel list.
    void OnVariableCellClicked(int row, int column);
    void OnSlotChosen(int index);
    void OnChannelChosen(int index);

protected:
    std::vector<Column> PageColumns() const override;
    QStringList RowTexts(int entry) const override;
    void ShowEntry(int entry) override;
    void BuildForm(QVBoxLayout* form) override;
    int ModelLimit() const override;
    int SettingKind() const override;
    QString KindSuffix() const override { return QStringLiteral("0"); }
    TFSnmpTrapItem* ListHead() const override;
    void LoadPage() override;
    void OnEmptyListClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void CheckForm(int editedRow, QStringList& errors) override;
    void AddFromForm() override;
    void ApplyForm(int row) override;
    void DeleteItem(int row) override;

private:
    void AddVariableRow(int row);
    void ShowVariables(const TFSnmpTrapItem& trap);
    void ShowBinding(int row);
    void FillSlotCombo(const TFSnmpTrapVariable& binding);
    void FillChannelCombo(const TFSnmpTrapVariable& binding, bool firstEntry);
    void PlaceOverCell(CMyComboBox* list, int row, int column);
    CDeviceConfigSlot* SlotOf(const TFSnmpTrapVariable& binding) const;
    QString AddressText(int index) const;
    bool InCellListShown() const;

    QLineEdit* m_name = nullptr;
    QRadioButton* m_v1 = nullptr;
    QRadioButton* m_v2c = nullptr;
    std::array<CIPAddressCtrl*, 2> m_server{};
    std::array<QLineEdit*, 2> m_community{};
    QComboBox* m_specificId = nullptr;
    CInCellListCtrl* m_variables = nullptr;
    CMyComboBox* m_slotList = nullptr;
    CMyComboBox* m_channelList = nullptr;
    CTFContentSetting* m_content = nullptr;
    std::array<TFSnmpTrapVariable, kVariableCount> m_bindings{};
    int m_editRow = -1;
};
