#pragma once
// The "Recipients" tab of the e-mail settings: the configuration's mail address book of named
// single addresses and named groups. An e-mail goes to exactly one entry, which it names by id.
// Single addresses are edited in the page's own form; groups in the group editor, which a click
// on a group's row or "Add Group" opens. A group keeps copies of its members' names and
// addresses, so changing a single address leaves the groups as they were, while deleting one
// takes its name out of every group.

#include "ServiceListPage.h"

#include "TFMailListItem.h"

class QLineEdit;

class CEmailListSetting final : public CServiceListPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60519;
    enum : int {
        kIdsEmailHeading = 60035,
        kIdsNameTaken = 60074,
        kIdsAddressInvalid = 60075,
        kIdsAddressTaken = 60101,
    };
    static constexpr int kAddressMaxLength = 99;
    static inline const QString kGroupMark = QStringLiteral(" (Group)");
    static inline const QString kNameEmptyText = QStringLiteral("Name is empty");
    static inline const QString kAddressEmptyText = QStringLiteral("Email address is empty");

    explicit CEmailListSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* AddressEdit() const { return m_address; }
    QPushButton* AddGroupButton() const { return m_addGroup; }

    // The book's entries, in book order; null before the configuration is known.
    std::vector<std::unique_ptr<TFMailListItem>>* Book() const;
    TFMailListItem* EntryAt(int entry) const;
    // What an entry is called: a group's name, or the name of a single address's one pair.
    static QString EntryName(const TFMailListItem& entry);

    // Gathers the form's errors in their order for a new entry (current null) or for the edited
    // one with its current name and address, then gives the target the form's one pair.
    bool ReadForm(TFMailListItem& target, QStringList& errors, const TFMailListItem* current) const;
    // Some group or single address has exactly this name / some single address this address.
    bool IsNameUnique(const QString& name) const;
    bool IsAddressUnique(const QString& address) const;
    // Takes the pairs with the entry's name out of every group.
    void RemoveFromGroups(const TFMailListItem& entry);

    // "Add Email" stops at the book's limit before the form is read; Apply leaves groups alone.
    bool OnAdd() override;
    bool OnApply() override;
    // "Add Group", and a click on a group's row: the group editor (run through RunTFDialog), new
    // or for the row's entry; true when it closed with OK.
    bool OnAddGroup();
    bool EditGroup(int row);

protected:
    std::vector<Column> PageColumns() const override;
    QStringList RowTexts(int entry) const override;
    void ShowEntry(int entry) override;
    void BuildForm(QVBoxLayout* form) override;
    QString StoredNameAt(int entry) const override;
    const void* RecordAt(int entry) const override { return EntryAt(entry); }
    int IdAt(int entry) const override;
    int ModelLimit() const override;
    bool ConfirmDelete(int entry) override;
    void LoadPage() override;
    bool BuildPage() override;

    int ItemCount() const override;
    void CheckForm(int editedRow, QStringList& errors) override;
    void AddFromForm() override;
    void ApplyForm(int row) override;
    void DeleteItem(int row) override;

private:
    bool RunGroupEditor(int row);
    void OnRowClicked(int row);

    QLineEdit* m_name = nullptr;
    QLineEdit* m_address = nullptr;
    QPushButton* m_addGroup = nullptr;
};
