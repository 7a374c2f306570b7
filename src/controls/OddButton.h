#pragma once
// A push button that its subclass draws itself while it stays a real push button: it can be the
// dialog's default button, and the dialog still moves the default state onto and off it.

#include <QPushButton>

class COddButton : public QPushButton
{
    Q_OBJECT
public:
    // What a button is drawn in.
    struct DrawItemState {
        bool selected = false;    // pushed
        bool focus = false;
        bool disabled = false;
        bool isDefault = false;   // the dialog's default button
        bool noFocusRect = false; // the focus came by mouse, so no focus rectangle
    };

    explicit COddButton(QWidget* parent = nullptr);
    explicit COddButton(const QString& text, QWidget* parent = nullptr);
    ~COddButton() override;

    bool IsPushButton() const { return m_pushButton; }
    bool IsDefaultButton() const { return isDefault(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws the whole button; the plain push button of the style unless a subclass draws it.
    virtual void DrawItem(QPainter& painter, const QRect& rect, const DrawItemState& state);

private:
    bool m_pushButton = true;
};
