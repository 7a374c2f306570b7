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
        QTimer::singleShot(ms, &m_context, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<CToolProgressBarDlg*>(widget); window && window->isVisible()) {
                    fired = true;
                    window->done(QDialog::Rejected);
                }
        });
    }
    bool fired = false;

private:
    QObject m_context;
};
