/*
 * Gives the tool dialogs their texts, the device address to show, a failure box and the accepting
 * button, with no state kept between calls.
 */
#include "ToolDialogHelpers.h"

#include "AddressChecks.h"
#include "Device.h"
#include "KorvuReturnText.h"
#include "MessageText.h"
#include "NarrowText.h"
#include "Prompter.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>

QString ToolText(int id, const char* builtIn)
{
    // A text without conversions: the table's text whenever it has one.
    return CheckedFormatOf(id, builtIn);
}

QString DeviceIpText(const CDevice& device)
{
    const MODULE_LIST& record = device.GetRecord();
    const QString ip = FromNarrowField(record.IP, sizeof record.IP).trimmed();
    return IsValidIPAddress(ip) ? ip : QString();
}

int ShowFailedCall(int result, int nameId, const char* builtInName)
{
    if (result != 0)
        Prompt(nameId, GetKorvuReturnText(result, ToolText(nameId, builtInName)), PromptKind::Ok);
    return result;
}

QPushButton* AcceptButtonOf(QDialogButtonBox* buttons)
{
    // The first button with the accept role wins; without one, or when it is not a QPushButton,
    // the caller gets null.
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}
