#pragma once
// The main window's splitter: a top row split into a left and a right view, and a bottom view
// across the whole width, all with flat bars in one colour.

#include "FlatSplitterWnd.h"

#include <QPointer>

#include <functional>

class CCboSplitterWnd : public CFlatSplitterWnd
{
    Q_OBJECT
public:
    // Result of a second CreatePanes.
    static constexpr int E_FAIL = int(0x80004005u);
    // Creates one view, parented to the given splitter.
    using ViewFactory = std::function<QWidget*(QWidget* parent)>;

    explicit CCboSplitterWnd(const QColor& barColor, QWidget* parent = nullptr);
    ~CCboSplitterWnd() override;

    // Builds the two rows, the nested splitter of the top row and the three views; 0, or E_FAIL
    // (and nothing changed) when the panes exist already. A null parent keeps the current one.
    int CreatePanes(QWidget* parent, const ViewFactory& topLeft, const ViewFactory& topRight,
                    const ViewFactory& bottom);
    // 0 the top-left view, 1 the top-right view, 2 the bottom view; null otherwise.
    QWidget* GetPaneByIndex(int index) const;
    CFlatSplitterWnd* GetNestedSplitter() const { return m_nested; }

    // First height of the top row on a desktop of the given height.
    static int TopRowHeight(int desktopHeight) { return desktopHeight * 5 / 7; }
    static constexpr int kLeftWidth = 240;
    static constexpr int kLeftMinimum = 100;
    static constexpr int kTopMinimum = 50;
    static constexpr int kBottomMinimum = 50;

private:
    QPointer<CFlatSplitterWnd> m_nested;
};
