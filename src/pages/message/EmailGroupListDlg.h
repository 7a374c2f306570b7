#pragma once
// "Group Mail Settings": the modal editor of one group of the mail address book. It offers every
// single address of the book, in book order, ticks the members of an edited group, and on OK
// gives the group a copy of each ticked address. OK stays disabled until the group has a name and
// at least two members; Cancel changes nothing.

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class CListCtrlEx;
class QLineEdit;
class QPushButton;
struct TFMailListItem;

class CEmailGroupListDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60520;
    static constexpr int kNewGroup = -1;
    using Book = std::vector<std::unique_ptr<TFMailListItem>>;

    // The book's entry at the row is edited; kNewGroup makes a new group at the book's end.
    CEmailGroupListDlg(Book& book, int row, QWidget* parent = nullptr);
    ~CEmailGroupListDlg() override;

    QLineEdit* GroupNameEdit() const { return m_name; }
    CListCtrlEx* List() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Appends "Email Name already exists." when an entry of the book has exactly the name.
    void CheckGroupName(const QString& name, QStringList& errors) const;
    // The id of a new group: the last entry's id plus one (0 in an empty book) unless an entry
    // holds it or it lies past the last id, else the smallest free id; none when all are held.
    static std::optional<int> NewGroupId(const Book& book);

    void accept() override;

private:
    void UpdateOk();
    void StoreInto(TFMailListItem& group) const;

    Book& m_book;
    int m_row = kNewGroup;
    QLineEdit* m_name = nullptr;
    CListCtrlEx* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
