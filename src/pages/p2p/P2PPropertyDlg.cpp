/*
 * Draws the rule map and turns mouse, wheel and edit input into changes of the property.
 * RebuildBoxes makes one box per rule from m_property, FitScrollBars derives the bars from the box
 * count and page size, and painting and mouse handling both read the bars' present values, so what
 * is drawn and what is clicked stay aligned. The three edits write to the property through checks
 * that run when an edit is left. The boxes hold plain rule pointers, so a change of the rule list
 * or of the property has to be followed by RebuildBoxes.
 */
#include "P2PPropertyDlg.h"

#include "FieldBinder.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "HeadProperties.h"
#include "Prompter.h"
#include "WidgetHelpers.h"
#include "properties/DeviceNetworkSettingProperty.h"
#include "properties/DeviceP2PPropertyEx.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <optional>

namespace {

// Ten digits can exceed 32 bits (9999999999), which is why EditNumber works with 64.
constexpr int kNumberDigits = 10;
constexpr uint32_t kLargestSetting = 65535;

const QColor kFrameColor(70, 170, 197);
const QColor kConnectorColor(164, 190, 221);

const char* const kHeaderLabels[] = {"Heartbeat (sec.)", "Tolerance (sec.)", "Port"};
// The layout item of each label above, in the same order; the items between them are the edits.
constexpr int kHeaderLabelItems[] = {kP2PHeartbeatLabel, kP2PToleranceLabel, kP2PPortLabel};

// The box elements' offsets from the box's top-left corner.
constexpr QRect kFrame(1, 1, kP2PBoxWidth, kP2PBoxHeight);
constexpr QRect kTitleBand(26, 1, 975, kP2PTitleHeight);
constexpr QRect kLeftStrip(1, 1, 25, kP2PBoxHeight);
// The two pictures and the two icons below must keep the same numbers as the active areas in
// P2PMapLayout.cpp, or clicks miss what is drawn.
constexpr QRect kFromPicture(237, 62, 200, 50);
constexpr QRect kToPicture(587, 62, 200, 50);
// The connector runs from the From picture's last column (237 + 200 - 1 = 436) to the To picture's
// left edge, at half its height (62 + 25 = 87).
constexpr int kConnectorLeft = 436;
constexpr int kConnectorRight = 587;
constexpr int kConnectorY = 87;
constexpr QRect kTitleText(25, 3, 975, 23);
constexpr QRect kNumberText(1, 1, 23, 148);
constexpr QRect kDeleteIcon(4, 4, 19, 20);
constexpr QRect kInsertIcon(4, 127, 19, 20);
// The texts lie one dot inside their pictures on every side.
constexpr QRect kFromText(238, 63, 198, 48);
constexpr QRect kToText(588, 63, 198, 48);

QFont MapFont(int pointSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    // Where Arial is not installed the generic sans-serif family stands in.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QPixmap Picture(const char* name)
{
    // A file that cannot be loaded gives a null pixmap, and that picture is then simply not drawn.
    return QPixmap(ProgramFolder() + QStringLiteral("/Pictures/") + QLatin1String(name));
}

// The edit's digits as a number; none for an empty edit. Digits only reach it, at most ten of
// them, so anything too large for a setting still reads as too large.
std::optional<uint64_t> EditNumber(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text.toULongLong();
}

} // namespace

CP2PPropertyDlg::CP2PPropertyDlg(CDeviceP2PPropertyEx* property, QWidget* parent)
    : CSettingPage(parent), m_property(property), m_band(Picture("P2PBand.png")),
      m_fromBox(Picture("P2PFromBox.png")), m_toBox(Picture("P2PToBox.png")),
      m_toBoxHover(Picture("P2PToBoxHover.png")), m_deleteIcon(Picture("P2PDelete.png")),
      m_insertIcon(Picture("P2PInsert.png"))
{
    // The class chooses the header columns, so it is read before PlaceHeaderEdits and any paint.
    GetScreenDpi(m_dpiClass);
    // The whole page is painted from two off-screen pictures, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, moves arrive only while a button is held and the hover picture would not
    // follow the mouse.
    setMouseTracking(true);

    m_heartbeat = AddNumberEdit();
    m_tolerance = AddNumberEdit();
    m_port = AddNumberEdit();
    BindHeaderEdits();
    // Enter leaves the edit for the page, so its check runs as on any other leave. Filtered
    // after the binders' own filters are in place, the key never reaches them: the check runs
    // once, on the leave.
    for (QLineEdit* edit : {m_heartbeat, m_tolerance, m_port})
        edit->installEventFilter(this);
    PlaceHeaderEdits();

    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_vertical->setSingleStep(kP2PVerticalLine);
    m_vertical->setPageStep(kP2PRowPitch);
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_horizontal->setSingleStep(kP2PHorizontalLine);
    m_horizontal->setPageStep(kP2PHorizontalPage);
    for (QScrollBar* bar : {m_vertical, m_horizontal}) {
        // Dragging a bar leaves the focus in the edit being typed in, so its check does not run
        // yet.
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
    }
    // This comes after both bars are made, as FitScrollBars returns early while either is missing.
    RebuildBoxes();
}

CP2PPropertyDlg::~CP2PPropertyDlg()
{
    // An edit that still has the focus loses it only as the widgets go, after this page: its
    // check must not run then.
    qDeleteAll(findChildren<CFieldBinder*>());
}

QLineEdit* CP2PPropertyDlg::AddNumberEdit()
{
    auto* edit = new QLineEdit(this);
    LimitToDigits(edit, kNumberDigits);
    return edit;
}

void CP2PPropertyDlg::BindHeaderEdits()
{
    // Makes, for one settings field, the function that gives its stored text. It looks at
    // m_property on each call, so the edits follow a change of property; without one the text is
    // empty.
    auto stored = [this](uint32_t CP2PLinkSettings::*field) {
        return [this, field] {
            return m_property ? QString::number(m_property->GetPortRef().*field) : QString();
        };
    };
    BindEditOnLeave(m_heartbeat, stored(&CP2PLinkSettings::HeartbeatSec), [this](const QString& text) {
        // A leave while the page is not visible neither checks nor stores the heartbeat.
        if (!m_property || !isVisible())
            return true;
        const std::optional<uint64_t> value = EditNumber(text);
        if (!value || *value > kLargestSetting) {
            Prompt(0, QStringLiteral("The heartbeat should be between 0 and 65535."), PromptKind::Ok, this);
            // An emptied edit stays empty over the stored value; only a number too large is
            // replaced by it.
            return !value;
        }
        m_property->GetPortRef().HeartbeatSec = static_cast<uint32_t>(*value);
        return true;
    });
    BindEditOnLeave(m_tolerance, stored(&CP2PLinkSettings::NetDelayToleranceSec), [this](const QString& text) {
        if (!m_property)
            return true;
        // An empty tolerance counts as 0, which is allowed and gets stored.
        const uint64_t value = EditNumber(text).value_or(0);
        if (value > kLargestSetting) {
            Prompt(0, QStringLiteral("The heartbeat tolerance should be between 0 and 65535."), PromptKind::Ok,
                   this);
            return false;
        }
        m_property->GetPortRef().NetDelayToleranceSec = static_cast<uint32_t>(value);
        return true;
    });
    BindEditOnLeave(m_port, stored(&CP2PLinkSettings::Port), [this](const QString& text) {
        if (!m_property)
            return true;
        // An empty port also counts as 0, but 0 is out of range here, so it brings the message and
        // the stored port returns.
        const uint64_t value = EditNumber(text).value_or(0);
        if (value == 0 || value > kLargestSetting) {
            Prompt(0, QStringLiteral("The port should be between 1 and 65535."), PromptKind::Ok, this);
            return false;
        }
        m_property->GetPortRef().Port = static_cast<uint32_t>(value);
        return true;
    });
}

void CP2PPropertyDlg::SetP2PProperty(CDeviceP2PPropertyEx* property)
{
    // The pointer is set first, because both the boxes and the edits' stored texts are read
    // through it.
    m_property = property;
    // The boxes point at the rules of the property: they go with it at once, lest a paint or a
    // click reach the rules of a property the page has let go.
    RebuildBoxes();
    ReloadBoundFields(this);
}

void CP2PPropertyDlg::showEvent(QShowEvent* event)
{
    CSettingPage::showEvent(event);
    // The rules may have changed while the page was hidden, so boxes and edits are read afresh at
    // each show.
    RebuildBoxes();
    PlaceHeaderEdits();
    ReloadBoundFields(this);
}

void CP2PPropertyDlg::resizeEvent(QResizeEvent* event)
{
    CSettingPage::resizeEvent(event);
    FitScrollBars();
}

void CP2PPropertyDlg::PlaceHeaderEdits()
{
    const auto layout = P2PHeaderLayout(m_dpiClass);
    m_heartbeat->setGeometry(layout[kP2PHeartbeatEdit]);
    m_tolerance->setGeometry(layout[kP2PToleranceEdit]);
    m_port->setGeometry(layout[kP2PPortEdit]);
}

void CP2PPropertyDlg::RebuildBoxes()
{
    // Hover and selection go with the old boxes: after a rebuild no rule box is selected. Pointers
    // from LiveBoxes are invalid from here on.
    m_boxes.clear();
    const int count = m_property ? m_property->GetRuleCount() : 0;
    m_boxes.reserve(count);
    for (int i = 0; i < count; ++i)
        m_boxes.emplace_back(m_property->GetRule(i), i);
    // The empty box is made only once, at position 0, and starts selected; a later click outside
    // it can unselect it, and rebuilds keep that.
    if (!m_emptyBox) {
        m_emptyBox.emplace(nullptr, 0);
        m_emptyBox->SetSelected(true);
    }
    FitScrollBars();
    update();
}

void CP2PPropertyDlg::FitScrollBars()
{
    if (!m_vertical || !m_horizontal)
        return;
    const int verticalLast = P2PLastScrollPosition(P2PVerticalRange(BoxCount()), kP2PRowPitch);
    // Setting the range also pulls the present position back into it, for instance after the last
    // rule is deleted.
    m_vertical->setRange(0, verticalLast);
    m_vertical->setVisible(verticalLast > 0);
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // page is not shown yet.
    const int barWidth = !m_vertical->isHidden() ? m_vertical->sizeHint().width() : 0;
    // The vertical bar is settled first because it narrows the map: a 1020 wide page with a 17
    // wide bar leaves 1003, below 1010, so the horizontal bar appears with a range of 57.
    const int horizontalRange = P2PHorizontalRange(width() - barWidth);
    if (horizontalRange < 0) {
        // Back to 0, so that the map starts at its left edge when the bar returns.
        m_horizontal->setValue(0);
        m_horizontal->hide();
    }
    else {
        m_horizontal->setRange(0, P2PLastScrollPosition(horizontalRange, kP2PHorizontalPage));
        m_horizontal->show();
    }
    const int barHeight = !m_horizontal->isHidden() ? m_horizontal->sizeHint().height() : 0;
    // Each bar stops short of the other, leaving the corner between them free.
    m_vertical->setGeometry(width() - barWidth, 0, barWidth, height() - barHeight);
    m_horizontal->setGeometry(0, height() - barHeight, width() - barWidth, barHeight);
}

QSize CP2PPropertyDlg::ClientSize() const
{
    const int barWidth = !m_vertical->isHidden() ? m_vertical->width() : 0;
    const int barHeight = !m_horizontal->isHidden() ? m_horizontal->height() : 0;
    // Never negative, even on a page smaller than its bars; paintEvent draws nothing when either
    // side is 0.
    return QSize(std::max(0, width() - barWidth), std::max(0, height() - barHeight));
}

int CP2PPropertyDlg::HorizontalScroll() const
{
    return !m_horizontal->isHidden() ? m_horizontal->value() : 0;
}

int CP2PPropertyDlg::VerticalScroll() const
{
    // No test for a hidden bar is needed: it is hidden only when its range is 0 to 0.
    return m_vertical->value();
}

QPoint CP2PPropertyDlg::MapToPage(QPoint mapPoint) const
{
    return P2PMapToScreen(mapPoint, HorizontalScroll(), VerticalScroll());
}

std::vector<CP2PRuleBox*> CP2PPropertyDlg::LiveBoxes()
{
    // The pointers lead into m_boxes and last only until the next RebuildBoxes.
    std::vector<CP2PRuleBox*> boxes;
    for (CP2PRuleBox& box : m_boxes)
        boxes.push_back(&box);
    if (boxes.empty() && m_emptyBox)
        boxes.push_back(&*m_emptyBox);
    return boxes;
}

void CP2PPropertyDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = P2PScreenToMap(event->position().toPoint(), HorizontalScroll(), VerticalScroll());
    // Every box gets the point, so the one the mouse has left clears its hover flags.
    for (CP2PRuleBox* box : LiveBoxes())
        box->TrackMouse(point);
    update();
}

void CP2PPropertyDlg::mousePressEvent(QMouseEvent* event)
{
    // Taking the focus first makes an edit still in use run its check before a dialog opens or a
    // rule goes.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = P2PScreenToMap(event->position().toPoint(), HorizontalScroll(), VerticalScroll());
    const CP2PRuleBox* target = nullptr;
    EP2PArea action = EP2PArea::None;
    // The loop does not stop at a hit, since each other box must see the click to unselect itself.
    // A click on the From area or a plain part only selects.
    for (CP2PRuleBox* box : LiveBoxes()) {
        const EP2PArea area = box->Click(point);
        if (area == EP2PArea::To || area == EP2PArea::Insert || area == EP2PArea::Delete) {
            target = box;
            action = area;
        }
    }
    update();
    if (!target)
        return;
    // The boxes are made again by what follows; only the target's rule and position are kept.
    CP2PRule* rule = target->Rule();
    const int index = target->Index();
    // True for the empty box as well, since BoxCount is then 0.
    const bool last = index + 1 >= BoxCount();
    switch (action) {
    case EP2PArea::To:
        // Only the empty box has no rule, so its To area adds the first one.
        OpenRuleDialog(rule ? EP2PRuleMode::Edit : EP2PRuleMode::Add, index);
        break;
    case EP2PArea::Insert:
        // An insert after the last rule is an add at the end: of three boxes, index 1 gives Insert
        // and index 2 gives Add.
        OpenRuleDialog(rule && !last ? EP2PRuleMode::Insert : EP2PRuleMode::Add, index);
        break;
    case EP2PArea::Delete:
        if (rule && m_property) {
            m_property->RemoveRule(rule);
            // The removed rule's box still points at it, and later boxes have moved up one
            // position, so all are made again at once.
            RebuildBoxes();
        }
        break;
    default:
        break;
    }
}

void CP2PPropertyDlg::OpenRuleDialog(EP2PRuleMode mode, int ruleIndex)
{
    CDeviceConfig* config = m_property ? m_property->GetOwnerConfig() : nullptr;
    if (!config)
        return;
    // An edit leaves the count unchanged, so it is allowed even when the list is full.
    if (mode != EP2PRuleMode::Edit && m_property->GetRuleCount() >= m_property->GetRuleQuantity()) {
        Prompt(0, QStringLiteral("The maximum number of Peer-to-Peer rule is %1.").arg(m_property->GetRuleQuantity()),
               PromptKind::Ok, this);
        return;
    }
    // A cancelled dialog returns false and the boxes, with their selection, stay as they are.
    if (RunP2PRuleDialog(mode, ruleIndex, *m_property, *config, this))
        RebuildBoxes();
}

void CP2PPropertyDlg::wheelEvent(QWheelEvent* event)
{
    const int turn = event->angleDelta().y();
    // Each event moves one whole cell, however large the turn; the bar itself keeps the value
    // within its range. A purely sideways turn moves nothing.
    if (turn < 0)
        m_vertical->setValue(m_vertical->value() + kP2PRowPitch);
    else if (turn > 0)
        m_vertical->setValue(m_vertical->value() - kP2PRowPitch);
    // Accepted even at the end of the range, so the turn is not passed on to scroll a parent.
    event->accept();
    update();
}

bool CP2PPropertyDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_heartbeat || watched == m_tolerance || watched == m_port)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Moving the focus is what starts the edit's check; returning true then keeps the key
            // from going any further.
            setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return CSettingPage::eventFilter(watched, event);
}

void CP2PPropertyDlg::paintEvent(QPaintEvent*)
{
    const QSize client = ClientSize();
    if (client.isEmpty())
        return;
    QPixmap header(client.width(), kP2PHeaderHeight);
    PaintHeader(header);
    // At least 1 high, because a client area no taller than the header band would give a picture
    // that cannot be painted on.
    QPixmap map(client.width(), std::max(1, client.height() - kP2PHeaderHeight));
    map.fill(Qt::white);
    {
        // This painter lives in its own block so that it has finished with the picture before the
        // picture is drawn on the page.
        QPainter painter(&map);
        if (m_boxes.empty()) {
            if (m_emptyBox)
                PaintBox(painter, *m_emptyBox);
        }
        else {
            for (const CP2PRuleBox& box : m_boxes) {
                // Boxes scrolled out of view are skipped; the edges of partly visible ones are cut
                // off by the picture.
                if (P2PBoxVisible(box.Index(), HorizontalScroll(), VerticalScroll(), client))
                    PaintBox(painter, box);
            }
        }
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, header);
    painter.drawPixmap(0, kP2PHeaderHeight, map);
}

void CP2PPropertyDlg::PaintHeader(QPixmap& header) const
{
    header.fill(Qt::white);
    QPainter painter(&header);
    painter.setFont(MapFont(11, false));
    painter.setPen(Qt::black);
    // The same layout places the edits, so labels and edits stay in line for either column width.
    const auto layout = P2PHeaderLayout(m_dpiClass);
    for (int i = 0; i < 3; ++i)
        painter.drawText(layout[kHeaderLabelItems[i]], Qt::AlignLeft | Qt::AlignTop,
                         QString::fromLatin1(kHeaderLabels[i]));
}

void CP2PPropertyDlg::PaintBox(QPainter& painter, const CP2PRuleBox& box) const
{
    // The map picture starts below the header band, so only the scroll positions move the box.
    const QPoint corner = P2PBoxRect(box.Index()).topLeft() - QPoint(HorizontalScroll(), VerticalScroll());
    auto at = [corner](const QRect& offset) { return offset.translated(corner); };

    const QPen framePen(kFrameColor, 1);
    // Without a brush the rectangles are outlines only and do not cover what lies beneath.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(framePen);
    painter.drawRect(QRectF(at(kFrame)));
    // Selection shows in the title band alone: the picture when selected, a plain outline
    // otherwise.
    if (box.IsSelected())
        painter.drawPixmap(at(kTitleBand), m_band);
    else
        painter.drawRect(QRectF(at(kTitleBand)));
    painter.drawRect(QRectF(at(kLeftStrip)));
    painter.drawPixmap(at(kFromPicture), m_fromBox);
    painter.drawPixmap(at(kToPicture), box.IsOverTo() ? m_toBoxHover : m_toBox);
    painter.setPen(QPen(kConnectorColor, 2));
    painter.drawLine(corner + QPoint(kConnectorLeft, kConnectorY), corner + QPoint(kConnectorRight, kConnectorY));

    painter.setPen(Qt::black);
    painter.setFont(MapFont(11, true));
    painter.drawText(at(kTitleText), Qt::AlignCenter, QStringLiteral("Peer-to-Peer Rule"));
    // This smaller font also serves the From and To texts below.
    painter.setFont(MapFont(8, true));
    painter.drawText(at(kNumberText), Qt::AlignCenter, P2PRuleNumberText(box.Index()));

    // The empty box has no rule to delete or to insert after, so it shows no icons.
    if (!box.IsEmptyBox()) {
        painter.drawPixmap(at(kDeleteIcon), m_deleteIcon);
        painter.drawPixmap(at(kInsertIcon), m_insertIcon);
    }
    painter.drawText(at(kFromText), Qt::AlignCenter, FromTextOf(box));
    painter.drawText(at(kToText), Qt::AlignCenter, ToTextOf(box));
}

QString CP2PPropertyDlg::FromTextOf(const CP2PRuleBox& box) const
{
    return box.Rule() ? P2PFromText(*box.Rule()) : P2PEmptyFromText();
}

QString CP2PPropertyDlg::ToTextOf(const CP2PRuleBox& box) const
{
    const CP2PRule* rule = box.Rule();
    return rule ? P2PToText(*rule, LocalAddress(), LocalModel(rule->LocalSlot)) : P2PEmptyToText();
}

QString CP2PPropertyDlg::LocalAddress() const
{
    // Each link may be missing: without a property, owner or network setting the address is empty
    // and the box is still drawn.
    const CDeviceConfig* config = m_property ? m_property->GetOwnerConfig() : nullptr;
    const CDeviceNetworkSettingProperty* network = config ? NetworkOf(config) : nullptr;
    return network ? network->GetIpAddress() : QString();
}

QString CP2PPropertyDlg::LocalModel(int slot) const
{
    // The model name likewise stays empty when the configuration has nothing in that slot.
    const CDeviceConfig* config = m_property ? m_property->GetOwnerConfig() : nullptr;
    const CDeviceConfigSlot* owned = config ? config->GetSlot(slot) : nullptr;
    return owned ? owned->GetModelName() : QString();
}
