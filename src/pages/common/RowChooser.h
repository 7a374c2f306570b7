#pragma once
// Makes a report list the chooser of a form below it: one whole row chosen at a time by a click,
// none after a click below the last row, as the device tool's own lists behave, and the owner
// told each time the chosen row changes.

#include <QObject>

class CListCtrl;

class CRowChooser final : public QObject {
    Q_OBJECT
public:
    // Lives as a child of the list; puts the list into single, whole-row selection.
    explicit CRowChooser(CListCtrl* list);

    // The chosen row; -1 for none.
    int ChosenRow() const;
    // Chooses the row as a click on it does (-1 or a row the list lacks: none).
    void Choose(int row);

signals:
    // The chosen row changed (-1: none is chosen now).
    void RowChosen(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CListCtrl* m_list;
    QObject* m_viewport;
};
