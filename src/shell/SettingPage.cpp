#include "SettingPage.h"

#include <QKeyEvent>

bool CSettingPage::Create(int templateId, QWidget* parent)
{
    m_templateId = templateId;
    setParent(parent);
    return true;
}

void CSettingPage::keyPressEvent(QKeyEvent* event)
{
    // Accepted here, the key goes no further up to a window that would close on it.
    if (IsEnterOrEscape(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool IsEnterOrEscape(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape;
}
