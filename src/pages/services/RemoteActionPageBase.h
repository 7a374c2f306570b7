#pragma once
// What the two remote-action pages share: the name, the choice between an IP address and
// cellular data access with the cellular controls shown only on models that offer it, the
// numbered action list, the hidden resend period, and the duplicate tests of their forms: a
// second entry with the name or with the same target (or source) and action is refused, and a
// failed Apply shows the stored entry again.

#include "ServiceListPage.h"

#include "TFRemoteActionItem.h"

#include <vector>

class CIPAddressCtrl;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CRemoteActionPageBase : public CServiceListPageOf<TFRemoteActionItem> {
    Q_OBJECT
public:
    enum Mode : int { kByAddress = 0, kByCellular = 1 };
    static constexpr int kIdsIdentical = 61302;

    QLineEdit* NameEdit() const { return m_name; }
    QRadioButton* ModeRadio(int mode) const { return m_modes[mode == kByCellular ? 1 : 0]; }
    CIPAddressCtrl* AddressField() const { return m_address; }
    QComboBox* ActionList() const { return m_action; }
    QLineEdit* ResendEdit() const { return m_resend; }
    int CheckedMode() const;
    // Whether slot 0's model offers cellular data access (cellular on, a mode below 20).
    bool OffersCellular() const;

    // The dotted text of an address field; empty when it is blank.
    static QString AddressText(const CIPAddressCtrl* field);
    static void SetAddressText(CIPAddressCtrl* field, const QString& text);
    // An address no device has: blank or "0.0.0.0".
    static bool IsUnsetAddress(const QString& text);

protected:
    CRemoteActionPageBase(CDeviceConfig* config, int actionCount, QString blankName, QWidget* parent);

    // The form's first rows: the name, then (from the member) the target or source controls.
    void BuildNameRow(QVBoxLayout* form);
    void BuildActionRow(QVBoxLayout* form);
    QRadioButton* MakeModeRadio(int mode, const QString& text, QWidget* parent);
    // The controls shown only where cellular data access is offered.
    void AddCellularControl(QWidget* control) { m_cellular.push_back(control); }
    // The mode's controls enabled, the other's disabled.
    virtual void EnableModeControls(int mode) = 0;

    // The entry whose target (or source) and action equal the form's, its 1-based position; 0
    // when none.
    virtual int FindIdentical(int mode) const = 0;
    // Whether the form's identifying values are those of the edited entry.
    virtual bool IdentifiesEntry(int mode, const TFRemoteActionItem& entry) const = 0;
    // The name and identical tests in their order for Add (editedEntry -1) and Apply.
    void CheckDuplicates(const QString& typedName, int editedEntry, QStringList& errors) const;
    void SelectAction(int id);
    int SelectedAction() const;

    void LoadPage() override;
    void ShowBlankCommon();

private:
    QLineEdit* m_name = nullptr;
    QButtonGroup* m_modeGroup = nullptr;
    QRadioButton* m_modes[2] = {};
    CIPAddressCtrl* m_address = nullptr;
    QComboBox* m_action = nullptr;
    QLineEdit* m_resend = nullptr;
    std::vector<QWidget*> m_cellular;
    int m_actionCount = 0;
    QString m_blankName;
};
