/*
 * Shows the settings of one configuration as a tree of rows with an editing page beside it.
 * LoadConfigTree walks the properties of slot 0, turns their types into rows of a fixed table and
 * leaves out ids that the unit's model values do not admit. Making a row current fires the tree's
 * signal, and OnSelectionChanged then swaps the page. The configuration is a plain pointer shared
 * with the pages, so Clear has to run before that configuration is destroyed.
 */
#include "DeviceSettingDlg.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "SettingPage.h"
#include "SettingPageFactory.h"
#include "ShellArt.h"
#include "StringTable.h"
#include "WidgetHelpers.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTreeWidget>

namespace {

constexpr int kStateImageSetting = 4;
constexpr QColor kFrameColor{147, 168, 169};

// Ids the filters look at.
constexpr int kDataLogging = 5209;
constexpr int kDataLogProfile = 5210;
constexpr int kDataLogFtp = 5211;
constexpr int kSerialPort = 6001;
constexpr int kPort1 = 6052;
constexpr int kPort2 = 6053;
constexpr int kCellular = 5213;
constexpr int kSms = 65099;
constexpr int kWifi = 1702;
constexpr int kWifiModeFrom = 20;

// RowsOfPropertyType names rows by their position here, so a row inserted in the middle shifts the
// numbers it returns. Child places left at 0 are skipped when the tree is built.
const std::array<CDeviceSettingDlg::SettingTreeRow, 13> kRows = {{
    {5201, {}},
    {3040, {3041, 3042, 3038, 3046}},
    {5202, {5212, 5203, 5213, 1702}},
    {2131, {}},
    {5207, {}},
    {5662, {5663, 5664}},
    {1024, {1026, 1027}},
    {5205, {}},
    {6001, {6052, 6053}},
    {5209, {5210, 5211}},
    {60038, {60036, 60034, 60037, 60035, 60023, 60027, 60093, 60090, 65099}},
    {65107, {5206, 65106}},
    {60023, {}},
}};

} // namespace

const std::array<CDeviceSettingDlg::SettingTreeRow, 13>& CDeviceSettingDlg::Rows()
{
    return kRows;
}

std::vector<int> CDeviceSettingDlg::RowsOfPropertyType(int type, bool z3100Head)
{
    switch (type) {
    case kPropGeneralInfo: return {0};
    case kPropNetwork: return {2};
    case kPropIO: return {3};
    case kPropModbus: return {4, 5};
    case kPropVOPC: return {6};
    case kPropDataLogging: return {9};
    case kPropSNMP: return {7};
    // Row 12 is the single row 60023, which a Z3100 head shows by itself; row 10 carries the same
    // id among its nine children.
    case kPropTapflow: return {z3100Head ? 12 : 10};
    case kPropSerial: return {8};
    case kPropSNMPV1V2C: return {11};
    case kPropSecurity: return {1};
    default: return {}; // peer-to-peer has a tab of its own
    }
}

bool CDeviceSettingDlg::Admits(int id, const CDeviceConfigSlot& head)
{
    const bool cellular = head.GetCellularEnable() != 0;
    const bool wifiMode = head.GetCellularMode() >= kWifiModeFrom;
    switch (id) {
    case 0:
        return false;
    case kDataLogging:
    case kDataLogProfile:
    case kDataLogFtp:
        return head.IsNativeDataLogEnabled() != 0;
    case kSerialPort:
    case kPort1:
        return head.GetSerialPortCount() >= 1;
    case kPort2:
        return head.GetSerialPortCount() >= 2;
    case kCellular:
    case kSms:
        // Both groups need the cellular flag, and the mode value then picks one of them, so they
        // do not appear together. With the flag set, mode 20 admits 1702 and refuses 5213 and
        // 65099; mode 19 does the opposite.
        return cellular && !wifiMode;
    case kWifi:
        return cellular && wifiMode;
    default:
        return true;
    }
}

CDeviceSettingDlg::CDeviceSettingDlg(QWidget* parent)
    : QWidget(parent)
    , m_tree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("DeviceSettingDlg"));
    // This attribute tells Qt not to erase the background first, which is why paintEvent begins by
    // filling the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_tree->setObjectName(QStringLiteral("SettingTree%1").arg(kTreeControlId));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget { background: white; border: none; }"));
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
}

CDeviceSettingDlg::~CDeviceSettingDlg()
{
    DropPage();
}

void CDeviceSettingDlg::DropPage()
{
    // The member is cleared before the deletion, so an event sent while the page is being
    // destroyed finds no current page.
    CSettingPage* page = m_page.data();
    m_page = nullptr;
    if (page) {
        page->removeEventFilter(this);
        delete page;
    }
}

int CDeviceSettingDlg::LoadConfigTree(const ShellObject& object, int force)
{
    CDeviceConfig* config = object.Config();
    if (!config)
        return 0;
    if (!force && config == m_config)
        return 0;

    // The id has to be read before clear(), which deletes the item it is stored in.
    const QTreeWidgetItem* selected = m_tree->currentItem();
    const int rememberedId = selected ? selected->data(0, kItemIdRole).toInt() : -1;

    m_tree->setUpdatesEnabled(false);
    // Clearing the tree can emit currentItemChanged; the flag makes OnSelectionChanged ignore it,
    // so no page is made for a row that is about to go.
    m_rebuilding = true;
    m_tree->clear();
    m_rebuilding = false;
    m_config = config;

    std::vector<QTreeWidgetItem*> heads;
    if (const CDeviceConfigSlot* head = config->GetSlot(0)) {
        const bool z3100 = head->IsZ3100Model();
        for (int i = 0; i < head->GetPropertyCount(); ++i) {
            const CDeviceConfigProperty* property = head->GetPropertyByIndex(i);
            if (!property)
                continue;
            for (int row : RowsOfPropertyType(property->GetType(), z3100)) {
                if (QTreeWidgetItem* item = InsertSettingRow(row, *head))
                    heads.push_back(item);
            }
        }
    }

    // The remembered id is compared with the heads only. If child 5212 was selected, no head
    // matches and the first row is chosen instead.
    QTreeWidgetItem* choice = heads.empty() ? nullptr : heads.front();
    for (QTreeWidgetItem* item : heads) {
        if (item->data(0, kItemIdRole).toInt() == rememberedId) {
            choice = item;
            break;
        }
    }
    if (choice) {
        // This emits the signal that creates the page, so m_config must already point to the new
        // configuration.
        m_tree->setCurrentItem(choice);
    } else {
        // No row to select: the old page belongs to another configuration and must not stay.
        DropPage();
    }
    m_tree->setUpdatesEnabled(true);
    return 0;
}

void CDeviceSettingDlg::Clear()
{
    m_rebuilding = true;
    m_tree->clear();
    m_rebuilding = false;
    m_config = nullptr;
    DropPage();
    update();
}

QTreeWidgetItem* CDeviceSettingDlg::InsertSettingRow(int row, const CDeviceConfigSlot& head)
{
    // A head that is not admitted takes its children with it: without data logging, 5210 and 5211
    // are not even tested.
    if (row < 0 || row >= static_cast<int>(kRows.size()) || !Admits(kRows[row].head, head))
        return nullptr;
    auto make = [](int id) {
        auto* item = new QTreeWidgetItem(QStringList(LoadStr(id)));
        item->setData(0, kItemIdRole, id);
        item->setIcon(0, TreeStateImage(kStateImageSetting));
        return item;
    };
    QTreeWidgetItem* item = make(kRows[row].head);
    m_tree->addTopLevelItem(item);
    for (int child : kRows[row].children) {
        if (child != 0 && Admits(child, head))
            item->addChild(make(child));
    }
    return item;
}

void CDeviceSettingDlg::OnSelectionChanged()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (m_rebuilding || !item)
        return;
    ExpandTreeItemRecursive(item);

    // The old page stays alive until its successor is shown and the tree has taken the focus, so
    // the focus does not sit in a widget that is being deleted.
    CSettingPage* old = m_page.data();
    m_page = nullptr;
    const CDeviceConfigSlot* head = m_config ? m_config->GetSlot(0) : nullptr;
    m_page = CreateSettingPage(item->data(0, kItemIdRole).toInt(), item->text(0), m_config,
                               head && head->IsZ3100Model(), this);
    if (m_page) {
        m_page->installEventFilter(this);
        PlacePage();
        m_page->show();
        update();
    }
    m_tree->setFocus();
    if (old) {
        old->removeEventFilter(this);
        delete old;
    }
    // With no new page, the frame painted around the old one still has to be wiped.
    if (!m_page)
        update();
}

void CDeviceSettingDlg::PlacePage()
{
    if (!m_page)
        return;
    const QRect tree = m_tree->geometry();
    const QRect client = rect();
    // QRect::right() is the last pixel inside, hence the + 1. For a form 800 wide, tree.right() is
    // 164, so the page starts at 175 and is 800 - 165 - 20 = 615 wide, ending 10 pixels before the
    // edge.
    m_page->setGeometry(tree.right() + 1 + 10, tree.top(), client.right() + 1 - (tree.right() + 1) - 20,
                        client.bottom() + 1 - 5 - tree.top());
}

void CDeviceSettingDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The tree is placed first because PlacePage derives the page's position from it.
    m_tree->setGeometry(5, 5, 160, height() - 10);
    PlacePage();
}

void CDeviceSettingDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(kFrameColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(m_tree->geometry().adjusted(-3, -4, 3, 5), 3, 3);
    if (m_page)
        painter.drawRoundedRect(m_page->geometry().adjusted(-5, -4, 7, 5), 3, 3);
}

void CDeviceSettingDlg::keyPressEvent(QKeyEvent* event)
{
    // Accepting the key here stops it from travelling up to a parent, where Enter or Escape could
    // close a dialog.
    if (IsEnterOrEscape(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CDeviceSettingDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A page that closes itself on Escape (a dialog) never sees the key.
    // The event's kind is tested first: a page being destroyed still sends events of its own.
    if (event->type() == QEvent::KeyPress && IsEnterOrEscape(static_cast<QKeyEvent*>(event))
        && watched == static_cast<QObject*>(m_page.data())) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
