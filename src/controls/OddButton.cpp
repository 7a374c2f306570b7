/*
 * Takes painting over from the push button: each paint gathers the widget's current state into one
 * record and hands it to the virtual DrawItem, whose default lets the style draw the button.
 */
#include "OddButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

COddButton::COddButton(QWidget* parent) : QPushButton(parent)
{
}

COddButton::COddButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
}

COddButton::~COddButton() = default;

void COddButton::paintEvent(QPaintEvent*)
{
    DrawItemState state;
    state.selected = isDown();
    state.focus = hasFocus();
    state.disabled = !isEnabled();
    state.isDefault = isDefault();
    // Qt sets this attribute on the window once the keyboard moves the focus.
    state.noFocusRect = !(window() && window()->testAttribute(Qt::WA_KeyboardFocusChange));
    QPainter painter(this);
    DrawItem(painter, rect(), state);
}

void COddButton::DrawItem(QPainter& painter, const QRect& rect, const DrawItemState&)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = rect;
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}
