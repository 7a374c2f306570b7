/*
 * Switches an edit's digit restriction on and off through a validator, whose object name is the
 * mark by which IsDigitsOnly knows it again.
 */
#include "DigitsOnly.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

const char kDigitsValidatorName[] = "DigitsOnly";

} // namespace

void SetDigitsOnly(QLineEdit* edit, bool on)
{
    // Besides saving work, this keeps a switch-off from deleting a validator that was set by
    // someone else.
    if (on == IsDigitsOnly(edit))
        return;
    if (!on) {
        // The edit does not delete a validator it is told to drop, so it is deleted here.
        delete edit->validator();
        edit->setValidator(nullptr);
        return;
    }
    // The pattern also accepts empty text, so the field can be cleared.
    auto* validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit);
    validator->setObjectName(QLatin1String(kDigitsValidatorName));
    edit->setValidator(validator);
}

bool IsDigitsOnly(const QLineEdit* edit)
{
    return edit->validator() && edit->validator()->objectName() == QLatin1String(kDigitsValidatorName);
}
