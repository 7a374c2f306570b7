#pragma once
// Puts the scroll helper's target onto real widgets: a view (the window), the content widget it
// shows, and a horizontal and a vertical QScrollBar. Moving the content moves the content widget
// inside the view; bars hide while they have nothing to scroll.

#include "ScrollTarget.h"

#include <QObject>
#include <QPointer>
#include <QScrollBar>

#include <optional>

class CScrollHelper;

class CScrollBarAdapter final : public QObject, public IScrollTarget {
    Q_OBJECT
public:
    CScrollBarAdapter(QWidget* view, QWidget* content, QScrollBar* horizontal, QScrollBar* vertical,
                      QObject* parent = nullptr);

    // Sends the bars' line, page and thumb actions to the helper, as the window would forward
    // its scroll messages.
    void ForwardTo(CScrollHelper* helper);
    // Replaces the desktop's wheel setting (for a window that has its own).
    void SetWheelLinesPerNotch(std::optional<int> lines) { m_wheelLines = lines; }

    bool IsAlive() const override { return !m_view.isNull(); }
    ScrollSize ClientSize() const override;
    ScrollSize WindowSize() const override;
    int VerticalBarWidth() const override;
    int HorizontalBarHeight() const override;
    ScrollBarState Bar(ScrollBarKind kind) const override;
    void SetBar(ScrollBarKind kind, const ScrollBarState& state) override;
    void SetBarPos(ScrollBarKind kind, int pos) override;
    int TrackPos(ScrollBarKind kind) const override;
    void ScrollContent(int dx, int dy) override;
    int WheelLinesPerNotch() const override;

private:
    QScrollBar* BarWidget(ScrollBarKind kind) const;
    ScrollBarState& State(ScrollBarKind kind) { return kind == ScrollBarKind::Horizontal ? m_hState : m_vState; }
    const ScrollBarState& State(ScrollBarKind kind) const
    {
        return kind == ScrollBarKind::Horizontal ? m_hState : m_vState;
    }

    QPointer<QWidget> m_view;
    QPointer<QWidget> m_content;
    QPointer<QScrollBar> m_horizontal;
    QPointer<QScrollBar> m_vertical;
    ScrollBarState m_hState;
    ScrollBarState m_vState;
    std::optional<int> m_wheelLines;
};
