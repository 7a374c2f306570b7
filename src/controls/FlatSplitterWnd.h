#pragma once
// A splitter whose bars and outer border are flat strips in one colour. Dragging a bar draws no
// tracking line; the panes take their new sizes when the bar is released.

#include <QColor>
#include <QSplitter>

class CFlatSplitterWnd : public QSplitter
{
    Q_OBJECT
public:
    static constexpr int kBarWidth = 5;
    static constexpr int kBorder = 1;

    explicit CFlatSplitterWnd(const QColor& barColor, Qt::Orientation orientation = Qt::Horizontal,
                              QWidget* parent = nullptr);
    ~CFlatSplitterWnd() override;

    QColor GetBarColor() const { return m_barColor; }

    // The first size of a pane and the least it may shrink to; applied by RecalcLayout.
    void SetPaneInfo(int index, int ideal, int minimum);
    // Gives the panes their first sizes; the last pane takes what is left.
    void RecalcLayout();

protected:
    QSplitterHandle* createHandle() override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct PaneInfo {
        int ideal = 0;
        int minimum = 0;
    };
    QColor m_barColor;
    QList<PaneInfo> m_paneInfo;
};
