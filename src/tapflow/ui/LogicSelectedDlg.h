#pragma once
// Logic Gate Setting: the engineer chooses one gate's logic (AND, OR, NOT) and the conditions and
// lower-layer gates it takes, from those that may still be linked, the present links ticked. OK
// stays off until the ticks fit the logic (two or more for AND and OR, exactly one for NOT) and
// rewires the gate on both sides; the logic chosen goes back to the canvas, which stores it.
// Cancel changes nothing.

#include "TFGate.h"

#include <QDialog>

#include <array>

class CTFBaseObj;
class CTFRule;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class CLogicSelectedDlg : public QDialog {
    Q_OBJECT
public:
    CLogicSelectedDlg(CTFRule& rule, const TFGatePosition& selection, QWidget* parent = nullptr);

    // Layer and position as given, the logic chosen.
    TFGatePosition GetGateSelection() const { return m_selection; }

    // The controls, for the canvas's runner and the tests.
    QPushButton* TypeButton(int logic) const;
    QListWidget* ConnectedObjects() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }
    CTFBaseObj* ObjectOf(const QListWidgetItem* item) const;

    void OnTypeClicked(int logic);
    void accept() override;

private:
    void FillConnectedObjects();
    void UnCheckAll();
    void OnItemChanged(QListWidgetItem* item);
    void UpdateOk();
    int CheckedCount() const;

    CTFRule& m_rule;
    TFGatePosition m_selection;
    std::array<QPushButton*, 3> m_types{};
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_filling = false;
};
