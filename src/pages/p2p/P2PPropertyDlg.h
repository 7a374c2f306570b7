#pragma once
// The "Peer-to-Peer" tab of the settings form: the heartbeat, tolerance and port every rule of
// the main unit shares, and its rules as a drawn, scrollable map of boxes, one under the other,
// where a click on a To area edits a rule, a plus icon adds one after its rule, a minus icon
// deletes its rule and the empty box of a list without rules adds the first. The page keeps no
// setting of its own: everything lives in the peer-to-peer property it is handed.

#include "HostedPages.h"
#include "P2PRuleBox.h"
#include "P2PRuleDialogRunner.h"
#include "SettingPage.h"

#include <QPixmap>

#include <memory>
#include <optional>
#include <vector>

class CDeviceP2PPropertyEx;
class QLineEdit;
class QScrollBar;

class CP2PPropertyDlg : public CSettingPage, public IP2PPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 199;

    // The property may be null (the settings form hands it over when its tab is chosen).
    explicit CP2PPropertyDlg(CDeviceP2PPropertyEx* property = nullptr, QWidget* parent = nullptr);
    ~CP2PPropertyDlg() override;

    QWidget* Window() override { return this; }
    // The map shows the property from now on; null lets go of the one it had.
    void SetP2PProperty(CDeviceP2PPropertyEx* property) override;
    CDeviceP2PPropertyEx* P2PProperty() const { return m_property; }

    QLineEdit* HeartbeatEdit() const { return m_heartbeat; }
    QLineEdit* ToleranceEdit() const { return m_tolerance; }
    QLineEdit* PortEdit() const { return m_port; }
    QScrollBar* VerticalBar() const { return m_vertical; }
    QScrollBar* HorizontalBar() const { return m_horizontal; }
    // The rule boxes, one per rule in rule order; the empty box stands in while there are none.
    int BoxCount() const { return static_cast<int>(m_boxes.size()); }
    const CP2PRuleBox& Box(int index) const { return m_boxes.at(index); }
    const CP2PRuleBox* EmptyBox() const { return m_emptyBox ? &*m_emptyBox : nullptr; }
    // The two texts a box shows: the empty box's, or its rule's remote and local side.
    QString FromTextOf(const CP2PRuleBox& box) const;
    QString ToTextOf(const CP2PRuleBox& box) const;
    // The area the header and the map are drawn in: the page without its scroll bars.
    QSize ClientSize() const;
    // Where a map point lies on the page with the present scroll positions.
    QPoint MapToPage(QPoint mapPoint) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* AddNumberEdit();
    void BindHeaderEdits();
    // The boxes made again from the rule list, the bars fitted to them, the page redrawn.
    void RebuildBoxes();
    void FitScrollBars();
    void PlaceHeaderEdits();
    int HorizontalScroll() const;
    int VerticalScroll() const;
    // The boxes a click or the mouse meets: the rule boxes, or the empty box while there are none.
    std::vector<CP2PRuleBox*> LiveBoxes();
    void OpenRuleDialog(EP2PRuleMode mode, int ruleIndex);

    void PaintHeader(QPixmap& header) const;
    void PaintBox(QPainter& painter, const CP2PRuleBox& box) const;
    QString LocalAddress() const;
    QString LocalModel(int slot) const;

    CDeviceP2PPropertyEx* m_property = nullptr;
    int m_dpiClass = 0;
    std::vector<CP2PRuleBox> m_boxes;
    std::optional<CP2PRuleBox> m_emptyBox;
    QLineEdit* m_heartbeat = nullptr;
    QLineEdit* m_tolerance = nullptr;
    QLineEdit* m_port = nullptr;
    QScrollBar* m_vertical = nullptr;
    QScrollBar* m_horizontal = nullptr;

    // The box pictures, stretched over their areas.
    QPixmap m_band;
    QPixmap m_fromBox;
    QPixmap m_toBox;
    QPixmap m_toBoxHover;
    QPixmap m_deleteIcon;
    QPixmap m_insertIcon;
};
