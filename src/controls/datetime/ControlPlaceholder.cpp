/*
 * Swaps a finished control in for a named placeholder, in the layout too if there is one.
 */
#include "ControlPlaceholder.h"

#include <QLayout>
#include <QWidget>

bool TakePlaceOf(QWidget* control, QWidget* parent, const QString& placeholderName)
{
    if (!control || !parent || placeholderName.isEmpty())
        return false;
    QWidget* placeholder = parent->findChild<QWidget*>(placeholderName);
    if (!placeholder || placeholder == control)
        return false;
    QWidget* host = placeholder->parentWidget();
    control->setParent(host);
    control->setGeometry(placeholder->geometry());
    if (host && host->layout()) {
        // replaceWidget hands the old layout item over to the caller.
        if (QLayoutItem* old = host->layout()->replaceWidget(placeholder, control))
            delete old;
    }
    placeholder->hide();
    // Deletion waits for the event loop, so the name is freed now for the control.
    placeholder->setObjectName(QString());
    placeholder->deleteLater();
    control->setObjectName(placeholderName);
    control->show();
    return true;
}
