#pragma once
// Add, Apply and Delete of the pages that keep a list of items edited through one form (message
// targets, data-logging profiles, polling profiles, serial tags): every failed check of the form
// is gathered and all are shown together in one box; nothing is added or changed then. The page
// says what its list holds, checks and stores its form, and asks about dependants before a
// deletion; the editor keeps the order of those steps and the selection afterwards.

#include <QString>
#include <QStringList>

class IFormListPage {
public:
    virtual ~IFormListPage() = default;
    virtual int ItemCount() const = 0;
    // The selected row, -1 when none; how many rows are selected.
    virtual int SelectedRow() const = 0;
    virtual int SelectedRowCount() const { return SelectedRow() < 0 ? 0 : 1; }
    // Most items the list may hold; negative for no limit.
    virtual int MaxItemCount() const { return -1; }
    // Reads the form and appends one line per failed check; the row is the item being edited,
    // -1 when adding. Changes nothing.
    virtual void CheckForm(int editedRow, QStringList& errors) = 0;
    // Whether the last CheckForm refused the form even without a line (a page that showed its
    // own box for one check).
    virtual bool FormRefused() const { return false; }
    // Stores the form, which passed its checks, as a new item at the end / into the row's item.
    virtual void AddFromForm() = 0;
    virtual void ApplyForm(int row) = 0;
    // Asks about what uses the row's item and lets those uses go; false keeps the item.
    virtual bool ConfirmDelete(int /*row*/) { return true; }
    virtual void DeleteItem(int row) = 0;
    // Rebuilds the rows from the items, then selects one and shows it.
    virtual void RefillList() = 0;
    virtual void SelectRow(int row) = 0;
};

class CFormListEditor {
public:
    static inline const QString kNoSelectionText = QStringLiteral("No item is selected.");
    static inline const QString kLimitText = QStringLiteral("Exceeds the limit");

    explicit CFormListEditor(IFormListPage& page) : m_page(page) {}

    // The form's item goes to the end of the list and is selected; the limit is tested only
    // after the form passed. False when nothing was added.
    bool Add();
    // The form goes into the selected item, which stays selected. Without a selection a box says
    // so; with several selected nothing happens.
    bool Apply();
    // The selected item goes once the page agreed; the row at its position is selected then, or
    // the last row when it was the last.
    bool Delete();

    // The gathered lines as one box shows them, each followed by "\r\n".
    static QString GatheredText(const QStringList& lines);

private:
    bool CheckedForm(int editedRow);

    IFormListPage& m_page;
};
