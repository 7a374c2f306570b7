/*
 * Fills a dialog with a warning, the device's address and an OK and Cancel row, and returns the
 * three widgets its caller may need. The widgets are children of the dialog, which deletes them,
 * so the returned pointers last no longer than it does.
 */
#include "WarningDialogLayout.h"

#include "DialogButtons.h"
#include "ToolDialogHelpers.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kOkId = 1;
constexpr int kIpId = 1178;
constexpr int kWarningId = 1182;

} // namespace

WarningDialogParts BuildWarningDialog(QDialog* dialog, const QString& warning, const CDevice* device)
{
    WarningDialogParts parts;
    parts.warning = new QLabel(warning, dialog);
    parts.warning->setObjectName(QString::number(kWarningId));
    parts.warning->setWordWrap(true);
    parts.ipField = new QLineEdit(dialog);
    parts.ipField->setObjectName(QString::number(kIpId));
    parts.ipField->setReadOnly(true);
    QDialogButtonBox* buttons = MakeDialogButtons(dialog, QStringLiteral("OK"), QStringLiteral("Cancel"));
    parts.ok = AcceptButtonOf(buttons);
    parts.ok->setObjectName(QString::number(kOkId));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("IP address of the device:"), dialog), 0, 0);
    grid->addWidget(parts.ipField, 0, 1);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(parts.warning);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Without a device the address is empty, which leaves the field blank and OK disabled, so the
    // dialog can still be shown but not confirmed.
    const QString ip = device ? DeviceIpText(*device) : QString();
    parts.ipField->setText(ip);
    parts.ok->setEnabled(!ip.isEmpty());
    return parts;
}
