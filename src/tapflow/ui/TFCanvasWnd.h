#pragma once
// The rule canvas page window (template 135): the rule property's canvas drawn in one piece from
// an off-screen image, its two scroll bars with the canvas's own steps, and the page's hidden
// controls ("Run Once", "Clear" and the number edit). Every mouse, wheel, size and scroll event
// goes to the property's page operations; Enter and Escape never close the page.

#include "SettingPage.h"

#include <QMenu>
#include <QPointer>

class CScrollBarAdapter;
class CTFproperty;
class QLineEdit;
class QPushButton;
class QScrollBar;

class CTFCanvasWnd : public CSettingPage {
    Q_OBJECT
public:
    static constexpr int kRunOnceId = 60806;
    static constexpr int kClearId = 60807;
    static constexpr int kNumberEditId = 60338;

    CTFCanvasWnd(CTFproperty* property, QWidget* parent);
    ~CTFCanvasWnd() override;

    // Repaints, with the scroll bars brought to the property's scroll state.
    void Refresh();
    // The area the canvas shows in, without the scroll bars that are shown.
    QSize ClientSize() const;

    QScrollBar* VerticalBar() const { return m_vBar; }
    QScrollBar* HorizontalBar() const { return m_hBar; }
    QLineEdit* NumberEdit() const { return m_numberEdit; }
    QPushButton* RunOnceButton() const { return m_runOnce; }
    QPushButton* ClearButton() const { return m_clear; }
    // The menu of the last right click, while it exists.
    QMenu* PopupMenu() const { return m_menu.data(); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void LayoutBars();
    void SyncBars();
    void OnBarAction(bool vertical, int action);
    void CommitNumberEdit();

    CTFproperty* m_property = nullptr; // owns this window through its page
    QScrollBar* m_vBar = nullptr;
    QScrollBar* m_hBar = nullptr;
    CScrollBarAdapter* m_bars = nullptr;
    QPushButton* m_runOnce = nullptr;
    QPushButton* m_clear = nullptr;
    QLineEdit* m_numberEdit = nullptr;
    QPointer<QMenu> m_menu;
};
