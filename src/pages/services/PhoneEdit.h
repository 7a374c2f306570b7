#pragma once
// The phone book behind the SMS action page's "Phone Book" button: up to 20 named telephone
// numbers from which SMS settings choose their recipients. Add, Modify and Delete change the
// rule property's book at once; closing the dialog undoes nothing. SMS settings keep copies of
// their recipients, so a change here reaches them only when they are stored again.

#include <QDialog>

class CDeviceConfig;
class CListCtrlEx;
class CTFproperty;
class QLineEdit;
class QPushButton;

class CPhoneEdit final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 20;
    enum : int {
        kIdsNumberHeading = 6078,
        kIdsNameHeading = 6079,
        kIdsPhoneHeading = 65096,
        kIdsInvalidNumber = 65097,
        kIdsBookFull = 65098,
        kIdsNameRequired = 65190,
        kIdsNumberRequired = 2174,
        kIdsNoSelection = 60056,
    };

    explicit CPhoneEdit(CDeviceConfig* config, QWidget* parent = nullptr);

    CListCtrlEx* List() const { return m_list; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* NumberEdit() const { return m_number; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* ModifyButton() const { return m_modify; }
    QPushButton* DeleteButton() const { return m_delete; }

    // The three buttons; false when the book was left as it was.
    bool OnAdd();
    bool OnModify();
    bool OnDelete();

private:
    void RefreshList();
    void SelectRow(int row);
    QList<int> SelectedRows() const;
    void OnSelectionChanged(bool selected, int row);
    // One box of the text, owned by the dialog.
    void Tell(const QString& text);

    CTFproperty* m_rules = nullptr;
    CListCtrlEx* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_number = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_delete = nullptr;
    bool m_refilling = false;
};
