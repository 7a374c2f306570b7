/*
 * Joins four line edits into one address field. Typing goes through OnFieldEdited, which limits
 * the value, reports the change and moves on after a third digit; the event filter handles the
 * keys that cross from one edit to the next and tells when focus leaves the whole group. Fields
 * and SetFields convert between the edits and an array of four numbers, with an empty edit
 * standing for a blank.
 */
#include "IPAddressCtrl.h"

#include "WidgetHelpers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

constexpr int kMaxOctet = 255;

} // namespace

CIPAddressCtrl::CIPAddressCtrl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The pattern also lets through 256 to 999; the limit of 255 is applied after the edit.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this);
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Octet%1").arg(i + 1));
        edit->setMaxLength(3);
        edit->setValidator(digits);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFrame(false);
        edit->installEventFilter(this);
        // textEdited fires for user input only, so SetFields neither emits FieldChanged nor moves
        // the focus.
        connect(edit, &QLineEdit::textEdited, this, [this, i] { OnFieldEdited(i); });
        m_fields[static_cast<size_t>(i)] = edit;
        layout->addWidget(edit, 1);
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignCenter);
            layout->addWidget(dot);
        }
    }
    setFocusProxy(m_fields[0]);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

IAddressField::Octets CIPAddressCtrl::Fields() const
{
    Octets octets{};
    for (size_t i = 0; i < 4; ++i) {
        const QString text = m_fields[i]->text();
        // Leading zeros vanish here: "007" is read as 7.
        octets[i] = text.isEmpty() ? kBlank : std::min(text.toInt(), kMaxOctet);
    }
    return octets;
}

void CIPAddressCtrl::SetFields(const Octets& octets)
{
    for (size_t i = 0; i < 4; ++i) {
        const int value = octets[i];
        // A negative number empties the edit, and one above 255 is shown as 255.
        m_fields[i]->setText(value < 0 ? QString() : QString::number(std::min(value, kMaxOctet)));
    }
}

void CIPAddressCtrl::ClearAddress()
{
    SetFields({kBlank, kBlank, kBlank, kBlank});
}

bool CIPAddressCtrl::IsBlank() const
{
    return FilledFieldCount() == 0;
}

int CIPAddressCtrl::FilledFieldCount() const
{
    int filled = 0;
    for (const QLineEdit* edit : m_fields)
        filled += edit->text().isEmpty() ? 0 : 1;
    return filled;
}

int CIPAddressCtrl::FieldOf(const QObject* object) const
{
    for (size_t i = 0; i < 4; ++i) {
        if (m_fields[i] == object)
            return static_cast<int>(i);
    }
    return -1;
}

void CIPAddressCtrl::OnFieldEdited(int field)
{
    QLineEdit* edit = m_fields[static_cast<size_t>(field)];
    // A value above the octet's range stands as its highest value, as the user sees it.
    if (!edit->text().isEmpty() && edit->text().toInt() > kMaxOctet)
        edit->setText(QString::number(kMaxOctet));
    emit FieldChanged(field);
    // The cursor must stand at the end, so correcting a digit in the middle of "192" keeps the
    // focus. A value cut from 300 to 255 also moves on, since setText leaves the cursor at the
    // end.
    if (edit->text().size() == 3 && edit->cursorPosition() == 3 && field < 3)
        MoveTo(field + 1, true);
}

void CIPAddressCtrl::MoveTo(int field, bool atStart)
{
    QLineEdit* edit = m_fields[static_cast<size_t>(field)];
    edit->setFocus(Qt::TabFocusReason);
    // Entering forwards selects the text so that typing replaces it; going back puts the cursor
    // behind the last digit, ready for Backspace.
    if (atStart)
        edit->selectAll();
    else
        edit->end(false);
}

bool CIPAddressCtrl::eventFilter(QObject* watched, QEvent* event)
{
    const int field = FieldOf(watched);
    if (field < 0)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QLineEdit* edit = m_fields[static_cast<size_t>(field)];
        if ((key->text() == QStringLiteral(".") || key->key() == Qt::Key_Space) && field < 3) {
            if (!edit->text().isEmpty())
                MoveTo(field + 1, true);
            // The key is consumed even in an empty edit, so a second dot does not skip a field.
            return true;
        }
        // A selection rules out a move, because Backspace must delete it and an arrow key must
        // collapse it first.
        const bool atStart = edit->cursorPosition() == 0 && !edit->hasSelectedText();
        if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Left) && atStart && field > 0) {
            MoveTo(field - 1, false);
            return true;
        }
        const bool atEnd = edit->cursorPosition() == edit->text().size() && !edit->hasSelectedText();
        if (key->key() == Qt::Key_Right && atEnd && field < 3) {
            MoveTo(field + 1, true);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // The focus has already moved on when its old owner hears of it.
        if (IsFocusLeave(static_cast<QFocusEvent*>(event)) && FieldOf(QApplication::focusWidget()) < 0) {
            // The edit handles its own focus loss before the signal goes out. Returning true
            // afterwards keeps the event from reaching it a second time.
            watched->event(event);
            emit FocusLost();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
