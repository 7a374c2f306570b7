#pragma once
// Ends any progress window still open after a time, so a failing test cannot hang in its modal
// loop; tells whether it had to.

#include "ToolProgressBarDlg.h"

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

class CModalGuard {
public:
    explicit CModalGuard(int ms)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<CToolProgressBarDlg*>(widget); window && window->isVisible()) {
                    fired = true;
                    window->done(QDialog::Rejected);
                }
        });
        m_timer.start(ms);
    }
    // Starts the wait again: for a test that runs many operations, each within its own bound.
    void Rearm(int ms) { m_timer.start(ms); }
    bool fired = false;

private:
    QTimer m_timer;
};
