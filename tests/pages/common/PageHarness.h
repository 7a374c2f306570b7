#pragma once
// Drives a page offscreen as the engineer does: the page sits in an active window of its own,
// the focus moves by clicks and by leaving a field for another one, list cells are clicked and
// hovered, text is typed and entries are picked from drop-down lists. Every wait is bounded.

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class CListCtrl;
class QAbstractButton;
class QComboBox;
class QLineEdit;

class CPageHarness {
public:
    // A shown, active window of the size, holding a field that takes the focus when another one
    // is left.
    explicit CPageHarness(QSize size = QSize(900, 600));
    ~CPageHarness();
    CPageHarness(const CPageHarness&) = delete;
    CPageHarness& operator=(const CPageHarness&) = delete;

    // The parent for the page under test; pages created in it fill it.
    QWidget* Window() const { return m_window.get(); }
    // Puts a page (already a child of Window) over the whole window and shows it.
    void Show(QWidget* page);
    // Makes the window active again (a message box of a real run would have taken that away).
    bool Activate();

    // Focus moves as by a click; Leave gives the focus to the window's other field.
    void Focus(QWidget* widget);
    void Leave();
    QLineEdit* OtherField() const { return m_other; }

    // Types into the widget that has the focus, each key where the focus is when it is pressed
    // (keys, so textEdited reaches the page).
    void Type(const QString& text);
    // Selects everything in the edit, as a user does before typing over it, then types.
    void Retype(QLineEdit* edit, const QString& text);
    void PressEnter();
    void PressEscape();

    // Mouse on list cells, in the list's viewport.
    void ClickCell(CListCtrl* list, int row, int column);
    void ClickBelowLastRow(CListCtrl* list);
    void HoverCell(CListCtrl* list, int row, int column);
    void HoverOutside(CListCtrl* list);
    void Click(QAbstractButton* button);

    // With the list's popup open: a click on its entry, as the user picks it. Closing it
    // without a pick is PressEscape. Both run the events that follow the close-up.
    void PickListEntry(QComboBox* list, int index);
    // The whole pick as a click does it: the list focused and dropped down, the entry picked, and
    // the window active again as the engineer's next click makes it.
    void ChooseListEntry(QComboBox* list, int index);
    // Types over the edit's text and leaves it for the window's other field.
    void RetypeAndLeave(QLineEdit* edit, const QString& text);
    // The events queued so far, delivered.
    void Settle();

private:
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_other = nullptr;
};
