/*
 * Shows two trees in one panel, one for devices and one for configurations, with two toggle
 * buttons that decide which is visible. A tree item carries a kind and a raw pointer; ObjectOf
 * turns them back into a ShellObject, and a selection change passes that object to the setting
 * form with a preferred tab. LoadDatabase rebuilds both trees and their managers from the project.
 * The items do not own the objects, so the clearing methods here first make the setting form
 * forget them, then delete the items and let the managers drop the objects last.
 */
#include "DeviceForm.h"

#include "ConfigCommands.h"
#include "DeviceCommands.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "ProjectReader.h"
#include "SettingForm.h"
#include "ShellArt.h"
#include "ShellDialogs.h"

#include "XButtonXP.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceMgr.h"
#include "GatewaySettings.h"
#include "GroupMgr.h"
#include "MessageText.h"
#include "ModelProfiles.h"
#include "NarrowText.h"
#include "ProgramSettings.h"
#include "ResultCodes.h"
#include "StringTable.h"
#include "TFproperty.h"
#include "WidgetHelpers.h"

#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kDeviceButtonTextId = 1013;
constexpr int kConfigButtonTextId = 1014;
constexpr int kDeviceRootTextId = 1015;
constexpr int kConfigRootTextId = 1018;
constexpr int kDeviceLabelId = 5116;
constexpr int kGatewayDeviceLabelId = 5953;
constexpr int kConfigLabelId = 5115;
constexpr int kSlotLabelId = 2109;
constexpr int kImageDevice = 5;
constexpr int kImageConfig = 6;
constexpr int kImageDeviceSilent = 11;
const QString kFirstGroupName = QStringLiteral("Group 1");

// remove_if moves the ids to keep to the front in their old order and erase cuts the rest, so the
// menu order survives. An id that is not in the list is ignored.
void Remove(std::vector<int>& ids, std::initializer_list<int> gone)
{
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [&gone](int id) { return std::find(gone.begin(), gone.end(), id) != gone.end(); }),
              ids.end());
}

// A tree item with its text, the object it stands for and its state image.
QTreeWidgetItem* MakeItem(const QString& text, const ShellObject& object, const QIcon& image)
{
    auto* item = new QTreeWidgetItem(QStringList(text));
    item->setData(0, CDeviceForm::kKindRole, object.kind);
    // The pointer travels as an integer inside the QVariant and the item does not own it. Whoever
    // destroys the object has to remove or replace the item too, or ObjectOf hands out a dead
    // pointer.
    item->setData(0, CDeviceForm::kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object.object)));
    item->setIcon(0, image);
    return item;
}

QTreeWidget* MakeTree(QWidget* parent, int id)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QStringLiteral("Tree%1").arg(id));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    // Without this policy Qt does not emit customContextMenuRequested, the signal ShowContextMenu
    // is connected to.
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->setStyleSheet(QStringLiteral("QTreeWidget { background: white; }"));
    return tree;
}

} // namespace

CDeviceForm::CDeviceForm(QWidget* parent)
    : QWidget(parent)
    , m_deviceTree(MakeTree(this, kDeviceTreeId))
    , m_configTree(MakeTree(this, kConfigTreeId))
    , m_deviceButton(new CXButtonXP(this))
    , m_configButton(new CXButtonXP(this))
    , m_configCommands(std::make_unique<CConfigCommands>(this))
{
    setObjectName(QStringLiteral("DeviceForm"));
    // Tells Qt not to erase the background before painting, which obliges paintEvent to fill the
    // whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_deviceButton->setObjectName(QStringLiteral("Button%1").arg(kDeviceButtonId));
    m_configButton->setObjectName(QStringLiteral("Button%1").arg(kConfigButtonId));
    // Both selection handlers hang on currentItemChanged, so selecting by code runs them as a
    // click does. Places that must move the selection quietly use a QSignalBlocker on the tree.
    connect(m_configTree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChangedConfigTree(); });
    connect(m_deviceTree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChangedDeviceTree(); });
    connect(m_deviceButton, &QAbstractButton::clicked, this, [this] { OnDeviceLibraryButton(); });
    connect(m_configButton, &QAbstractButton::clicked, this, [this] { OnConfigLibraryButton(); });
    connect(m_configTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowContextMenu(m_configTree, at); });
    connect(m_deviceTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowContextMenu(m_deviceTree, at); });
}

CDeviceForm::~CDeviceForm() = default;

// Sets the starting state to the configuration library: its button is down and the device tree is
// hidden. The frame is stored first because SettingForm goes through it and gives null until then.
void CDeviceForm::Initialize(CMainFrame* frame)
{
    m_frame = frame;
    m_deviceButton->SetIcon(DeviceLibraryIcon());
    m_deviceButton->SetToggle(true);
    m_deviceButton->setText(LoadStr(kDeviceButtonTextId));
    m_deviceButton->SetBackgroundColor(kPanelColor);
    m_deviceButton->SetToggleState(false);
    m_configButton->SetIcon(ConfigLibraryIcon());
    m_configButton->SetToggle(true);
    m_configButton->setText(LoadStr(kConfigButtonTextId));
    m_configButton->SetBackgroundColor(kPanelColor);
    m_configButton->SetToggleState(true);
    m_deviceTree->hide();
}

// The load comes first because it creates the root items that are expanded and selected
// afterwards.
void CDeviceForm::InitTrees()
{
    LoadDatabase();
    ExpandTreeItemRecursive(m_configRoot);
    m_deviceButton->update();
    m_configButton->update();
    m_configTree->setCurrentItem(m_configRoot);
}

void CDeviceForm::LoadDatabase()
{
    // The settings form lets go of every object of the trees before they are deleted.
    if (CSettingForm* form = SettingForm())
        form->ForgetObjects();
    {
        // clear() deletes the items, and a selection signal during that time would send a handler
        // to objects about to go. The blockers keep both trees quiet until they are empty.
        const QSignalBlocker deviceBlocker(m_deviceTree);
        const QSignalBlocker configBlocker(m_configTree);
        m_deviceTree->clear();
        m_configTree->clear();
    }
    // clear() has deleted the root items, so the old pointers are dropped before anything can test
    // or use them.
    m_deviceRoot = nullptr;
    m_configRoot = nullptr;
    CGroupMgr::ReleaseInstance();
    CDeviceMgr::ReleaseInstance();
    // The deployment page lets go of the deleted devices at once, also when no project is read.
    CDeviceMgr::GetInstance()->RefreshDeployPage();

    // The roots store the address of their manager, so they are made after the old managers were
    // released. Made earlier, they would point at the released ones.
    m_deviceRoot = MakeItem(LoadStr(kDeviceRootTextId), ShellObject::Of(CDeviceMgr::GetInstance()),
                            TreeStateImage(kImageDevice));
    m_configRoot = MakeItem(LoadStr(kConfigRootTextId), ShellObject::Of(CGroupMgr::GetInstance()),
                            TreeStateImage(kImageConfig));
    {
        const QSignalBlocker deviceBlocker(m_deviceTree);
        const QSignalBlocker configBlocker(m_configTree);
        m_deviceTree->addTopLevelItem(m_deviceRoot);
        m_configTree->addTopLevelItem(m_configRoot);
    }
    // The configuration tree stays hidden while the project is read and its items go in; it is
    // shown again at the end of the load.
    m_configTree->hide();
    // The first group is added before the project is read, so the group manager has one even when
    // the read brings in nothing.
    CGroupMgr::GetInstance()->AddGroup(kFirstGroupName);

    // The reader gets the configuration commands to work through. Devices are not given items
    // during the read: they are taken from the manager in the loop below.
    const CProjectArchive::OpenStatus status = CProjectReader::Read(*m_configCommands);
    if (status == CProjectArchive::OpenStatus::UnpackFailed && m_frame)
        m_frame->UpdateTitle();
    // A missing project file is treated like an opened project: devices the manager holds still
    // get their items. Other results leave the device root without children.
    if (status == CProjectArchive::OpenStatus::Opened || status == CProjectArchive::OpenStatus::NoProjectFile) {
        CDeviceMgr* devices = CDeviceMgr::GetInstance();
        for (int i = 0; i < devices->GetCount(); ++i) {
            CDevice* device = devices->GetAt(i);
            QTreeWidgetItem* item = AddDeviceItemFromDevice(device);
            // The count comes from the record, so it is capped at the size limit of the slot table
            // before it is used as an index.
            const int slotCount = std::min<int>(device->GetRecord().SlotCount, DALVO_MAX_SLOTS);
            // Empty slots are skipped inside AddDeviceSlotItem: a device with SlotCount 4 whose
            // slot 2 has hardware id 0 gets three module items.
            for (int slot = 0; slot < slotCount; ++slot)
                AddDeviceSlotItem(item, device, slot);
        }
        if (devices->GetCount() > 0) {
            // The first device is made current without a signal, because the load finishes on the
            // configuration tree and the setting form should follow that selection.
            const QSignalBlocker blocker(m_deviceTree);
            m_deviceTree->setCurrentItem(m_deviceRoot->child(0));
        }
    }

    // Not blocked: if the root is not current yet, this hands the group manager object to the
    // setting form.
    m_configTree->setCurrentItem(m_configRoot);
    m_configTree->show();
    m_deviceTree->hide();
    emit databaseLoaded();
}

// 0 is the device library and 1 the configuration library; another value changes nothing. Going
// through the button handlers keeps the buttons, the trees and the setting form in step.
void CDeviceForm::ShowTree(int which)
{
    if (which == 0)
        OnDeviceLibraryButton();
    else if (which == 1)
        OnConfigLibraryButton();
}

// Picks the tab that suits the object: none for the configuration root, settings for a
// configuration or slot, deployment for the device library or a device. Another kind stays on the
// tab now shown.
int CDeviceForm::PreferredTabKind(const ShellObject& object, int currentTabKind)
{
    switch (object.kind) {
    case ShellObject::kGroupMgr:
        return CSettingForm::kNoTab;
    case ShellObject::kConfig:
    case ShellObject::kSlot:
        return CSettingForm::kSettingsTab;
    case ShellObject::kDeviceLibrary:
    case ShellObject::kDevice:
        return CSettingForm::kDeploymentTab;
    default:
        return currentTabKind;
    }
}

CSettingForm* CDeviceForm::SettingForm() const
{
    // Null before Initialize has stored a frame, or when the frame has no setting form. Callers
    // have to test the result.
    return m_frame ? m_frame->GetSettingForm() : nullptr;
}

void CDeviceForm::HandToSettingForm(const ShellObject& object)
{
    CSettingForm* form = SettingForm();
    if (!form)
        return;
    form->SetCurrentObject(object, m_force, PreferredTabKind(object, form->GetCurrentTabKind()));
}

void CDeviceForm::OnSelChangedConfigTree()
{
    QTreeWidgetItem* item = m_configTree->currentItem();
    if (!item)
        return;
    // A selection here may follow a change of the configuration itself: the settings tree is
    // rebuilt even for the configuration it shows.
    m_force = 1;
    HandToSettingForm(ObjectOf(item));
    // A configuration or slot is unfolded when selected, but the root is not, so going to the root
    // does not open every configuration below it.
    if (item != m_configRoot)
        ExpandTreeItemRecursive(item);
    // DeleteByFocus chooses its tree by keyboard focus, so the focus has to follow the selection.
    m_configTree->setFocus();
    // Back to 0, so that a later selection in the device tree is handed over without the forced
    // rebuild.
    m_force = 0;
}

void CDeviceForm::OnSelChangedDeviceTree()
{
    // While the other library is showing, a selection change in this tree must not replace what
    // the setting form displays.
    if (m_deviceTree->isHidden())
        return;
    QTreeWidgetItem* item = m_deviceTree->currentItem();
    if (!item)
        return;
    HandToSettingForm(ObjectOf(item));
    if (item != m_deviceRoot)
        ExpandTreeItemRecursive(item);
    m_deviceTree->setFocus();
}

void CDeviceForm::OnDeviceLibraryButton()
{
    m_deviceButton->SetToggleState(true);
    m_configButton->SetToggleState(false);
    // repaint() draws at once, while update() would wait for the event loop; the buttons thus show
    // the switch before the slower hand-over and a possible question.
    m_deviceButton->repaint();
    m_configButton->repaint();

    m_deviceTree->show();
    m_configTree->hide();
    m_deviceTree->setFocus();
    {
        // The root is selected silently and handed over explicitly below. This gives one hand-over
        // in each case: the signal would not fire if the root were already current, and would add
        // a second one if it were not.
        const QSignalBlocker blocker(m_deviceTree);
        m_deviceTree->setCurrentItem(m_deviceRoot);
    }
    HandToSettingForm(ObjectOf(m_deviceRoot));

    // The offer to search is made when the device list is empty and the user's setting asks for
    // it. The search starts after a yes and needs the main frame.
    if (CDeviceMgr::GetInstance()->GetCount() == 0 && m_deviceTree->currentItem() == m_deviceRoot
        && GetAskSearch() != 0) {
        if (ShellDialogs().AskStartSearch(this) && m_frame)
            m_frame->OnOnlinedeviceAutosearchdevice();
    }
}

void CDeviceForm::OnConfigLibraryButton()
{
    m_deviceButton->SetToggleState(false);
    m_configButton->SetToggleState(true);
    m_deviceButton->repaint();
    m_configButton->repaint();
    // Unlike the device button, this keeps the selection the tree had and shows that object again.
    // With no current item, ObjectOf gives an empty object.
    HandToSettingForm(ObjectOf(m_configTree->currentItem()));
    m_deviceTree->hide();
    m_configTree->show();
    m_configTree->setFocus();
}

// ---- Device Library ---------------------------------------------------------------------------

QString CDeviceForm::DeviceLabel(const CDevice& device)
{
    const MODULE_LIST& record = device.GetRecord();
    // The UTF-8 arrays are kept in locals because the formatter receives bare char pointers into
    // them, which must stay valid through the call.
    const QByteArray server = FromNarrowField(record.ServerName, sizeof record.ServerName).toUtf8();
    const QByteArray ip = FromNarrowField(record.IP, sizeof record.IP).toUtf8();
    // A device found through a gateway gets the gateway's name in front, giving three parts
    // instead of two.
    if (device.IsFromGateway()) {
        return FormatStringId(kGatewayDeviceLabelId, "%s - %s - %s", device.GetGatewayName().toUtf8().constData(),
                              server.constData(), ip.constData());
    }
    return FormatStringId(kDeviceLabelId, "%s - %s", server.constData(), ip.constData());
}

QString CDeviceForm::ModuleLabel(const CDevice& device, int slotIndex)
{
    const MODULE_LIST& record = device.GetRecord();
    // A slot index is valid from 0 up to the smaller of the record's count and DALVO_MAX_SLOTS, so
    // a count above the table size cannot lead past its end. Outside that range the label is
    // empty.
    if (slotIndex < 0 || slotIndex >= std::min<int>(record.SlotCount, DALVO_MAX_SLOTS))
        return QString();
    return ModelDisplayName(record.Slots[slotIndex].ModHwId);
}

QTreeWidgetItem* CDeviceForm::AddDeviceItemFromDevice(CDevice* device)
{
    if (!device || !m_deviceRoot)
        return nullptr;
    // A state flag of 0 selects the silent image. It is chosen when the item is made, and
    // RefreshDeviceLabels does not change it.
    QTreeWidgetItem* item = MakeItem(DeviceLabel(*device), ShellObject::Of(device),
                                     TreeStateImage(device->GetStateFlag() == 0 ? kImageDeviceSilent : kImageDevice));
    m_deviceRoot->addChild(item);
    return item;
}

QTreeWidgetItem* CDeviceForm::AddDeviceItem(SearchResultEntry& entry, CDevice** device)
{
    CDevice* made = CDeviceMgr::GetInstance()->AddFromSearchEntry(entry);
    // The entry is marked as linked to the tree before it is passed on, so UpdateFromSearchEntry
    // receives it with the mark set.
    entry.treeLink = 1;
    made->UpdateFromSearchEntry(entry);
    if (device)
        *device = made;
    return AddDeviceItemFromDevice(made);
}

QTreeWidgetItem* CDeviceForm::AddGatewayDeviceItem(SearchResultEntry& entry, const GatewayRow& gateway,
                                                   CDevice** device)
{
    CDevice* made = CDeviceMgr::GetInstance()->AddFromSearchEntry(entry);
    // The gateway flag and name have to be set before the item is made, because DeviceLabel reads
    // both for the text.
    made->SetFromGateway(1);
    const QByteArray address = ToNarrow(gateway.address);
    made->SetGatewayIP(address.constData(), static_cast<int>(address.size()));
    made->SetGatewayName(gateway.name);
    made->SetGatewayPort(gateway.port);
    // This path does not call UpdateFromSearchEntry as AddDeviceItem does; the two ports are
    // copied from the entry one by one.
    made->SetWebPort(entry.webPort);
    made->SetModbusPort(entry.modbusPort);
    entry.treeLink = 1;
    if (device)
        *device = made;
    return AddDeviceItemFromDevice(made);
}

QTreeWidgetItem* CDeviceForm::AddDeviceSlotItem(QTreeWidgetItem* deviceItem, CDevice* device, int slotIndex)
{
    if (!deviceItem || !device)
        return nullptr;
    const MODULE_LIST& record = device->GetRecord();
    // Hardware id 0 marks an empty slot, which gets no item. Callers may thus walk all slots and
    // ignore a null result.
    if (slotIndex < 0 || slotIndex >= std::min<int>(record.SlotCount, DALVO_MAX_SLOTS)
        || record.Slots[slotIndex].ModHwId == 0)
        return nullptr;
    // A module stands for its device: selecting it shows the device.
    QTreeWidgetItem* item = MakeItem(ModuleLabel(*device, slotIndex), ShellObject::Of(device), deviceItem->icon(0));
    deviceItem->addChild(item);
    return item;
}

void CDeviceForm::RefreshDeviceLabels()
{
    if (!m_deviceRoot)
        return;
    // The direct children are the devices. Module items below them keep their text, since it
    // depends on the hardware id and not on the name or address.
    for (int i = 0; i < m_deviceRoot->childCount(); ++i) {
        QTreeWidgetItem* item = m_deviceRoot->child(i);
        if (const CDevice* device = ObjectOf(item).Device())
            item->setText(0, DeviceLabel(*device));
    }
}

void CDeviceForm::SetDeviceItemText(QTreeWidgetItem* item, const QString& text)
{
    if (item)
        item->setText(0, text);
}

void CDeviceForm::ExpandDeviceTree()
{
    ExpandTreeItemRecursive(m_deviceRoot);
}

void CDeviceForm::SelectDeviceLibrary()
{
    // The signal is left on, so if the selection really changes and the tree is showing, the
    // setting form moves to the device library.
    if (m_deviceRoot)
        m_deviceTree->setCurrentItem(m_deviceRoot);
}

int CDeviceForm::SelectFirstDeviceItem()
{
    // The manager and the tree are both checked: devices may be registered before their items
    // exist, and child(0) would then be null.
    if (CDeviceMgr::GetInstance()->GetCount() == 0 || !m_deviceRoot || m_deviceRoot->childCount() == 0)
        return E_FAIL;
    m_deviceTree->setCurrentItem(m_deviceRoot->child(0));
    return 0;
}

// ---- Configuration Library --------------------------------------------------------------------

QString CDeviceForm::ConfigLabel(const CDeviceConfig& config)
{
    // Slot 0 is the head of the configuration and lends its model name to the label, hence the
    // fixed 0 in the format. Without a head the model part stays empty.
    const CDeviceConfigSlot* head = config.GetSlot(0);
    return FormatStringId(kConfigLabelId, "[Slot %02d Model: %s] - %s", 0,
                          (head ? head->GetModelName() : QString()).toUtf8().constData(),
                          config.GetServerName().toUtf8().constData());
}

QString CDeviceForm::SlotLabel(const CDeviceConfigSlot& slot)
{
    // The two-digit index matters for sorting by text: "09" comes before "10", whereas an unpadded
    // "9" would come after it.
    return FormatStringId(kSlotLabelId, "[Slot %02d Model: %s]", slot.GetSlotIndex(),
                          slot.GetModelName().toUtf8().constData());
}

QTreeWidgetItem* CDeviceForm::InsertConfigItem(QTreeWidgetItem* root, CDeviceConfig* config)
{
    if (!root || !config)
        return nullptr;
    QTreeWidgetItem* item = MakeItem(ConfigLabel(*config), ShellObject::Of(config), TreeStateImage(kImageConfig));
    root->addChild(item);
    // The configuration gets a way back to this form, and to the setting form and its tab control
    // if they exist. Without a setting form those two links are not set here.
    config->SetDeviceForm(this);
    if (CSettingForm* form = SettingForm()) {
        config->SetMainView(form);
        config->SetSettingWindow(form->GetTabCtrl());
    }
    return item;
}

QTreeWidgetItem* CDeviceForm::InsertSlotItem(QTreeWidgetItem* configItem, CDeviceConfig*, CDeviceConfigSlot* slot)
{
    if (!configItem || !slot)
        return nullptr;
    QTreeWidgetItem* item = MakeItem(SlotLabel(*slot), ShellObject::Of(slot), TreeStateImage(kImageConfig));
    configItem->addChild(item);
    // The labels carry the slot index in two digits, so text order is slot order.
    configItem->sortChildren(0, Qt::AscendingOrder);
    return item;
}

void CDeviceForm::SetSelectedConfigText(const QString& text)
{
    QTreeWidgetItem* item = m_configTree->currentItem();
    // The text is meant for a configuration. With a slot or the root selected nothing is changed,
    // so their labels are not overwritten.
    if (item && ObjectOf(item).kind == ShellObject::kConfig)
        item->setText(0, text);
}

CDeviceConfig* CDeviceForm::GetSelectedConfig() const
{
    return ObjectOf(m_configTree->currentItem()).Config();
}

int CDeviceForm::SaveSelectedConfigXml(const QString& path)
{
    CDeviceConfig* config = GetSelectedConfig();
    if (!config || path.isEmpty())
        return E_FAIL;
    // SaveXML reports success as 0; another result is folded into E_FAIL, so callers cannot tell
    // the causes apart.
    return config->SaveXML(path) == 0 ? 0 : E_FAIL;
}

// Returns 1 when one of the trees has the focus, even if there was nothing to delete or the
// question was cancelled, and 0 when the focus is elsewhere, so the caller can tell whether the
// request was taken here.
int CDeviceForm::DeleteByFocus()
{
    if (m_configTree->isVisible() && m_configTree->hasFocus()) {
        if (CConfigCommands::ConfigurationCount() > 0)
            m_configCommands->OnDeleteConfigCommand();
        return 1;
    }
    if (m_deviceTree->isVisible() && m_deviceTree->hasFocus()) {
        // The device list's own delete (with its question) belongs to the device commands.
        if (CDeviceMgr::GetInstance()->GetCount() > 0 && m_frame && m_frame->DeviceCommands())
            m_frame->DeviceCommands()->OnDeleteDeviceCommand();
        return 1;
    }
    return 0;
}

// ---- Context menus ----------------------------------------------------------------------------

CDeviceForm::ContextMenuLayout CDeviceForm::ConfigMenuLayout(int kind)
{
    using enum CConfigCommands::Command;
    // Starts from the full menu, and each kind strikes out what does not apply. The first list
    // fills the Add submenu, the second the menu itself.
    ContextMenuLayout layout{{kAddConfig, kAddFromFile}, {kLoadFromFile, kSaveToFile, kDuplicate, kDeleteConfig, kSort}};
    switch (kind) {
    case ShellObject::kGroupMgr:
        // Leaves delete as the one direct entry, beside both entries of the Add submenu.
        Remove(layout.items, {kSort, kDuplicate, kSaveToFile, kLoadFromFile});
        break;
    case ShellObject::kConfig:
        // Leaves load, save, duplicate and delete in that order; the Add submenu keeps kAddConfig
        // alone.
        Remove(layout.items, {kSort});
        Remove(layout.addGroup, {kAddFromFile});
        break;
    case ShellObject::kSlot:
        // A slot keeps delete and sort.
        Remove(layout.items, {kDuplicate, kSaveToFile, kLoadFromFile});
        // The emptied "Add" group goes too.
        layout.addGroup.clear();
        break;
    default:
        // An empty layout tells ShowContextMenu to open no menu.
        return {};
    }
    return layout;
}

CDeviceForm::ContextMenuLayout CDeviceForm::DeviceMenuLayout(const ShellObject& object)
{
    using enum CDeviceCommands::Command;
    ContextMenuLayout layout{{}, {kSearch, kWebConsole, kDelete, kErase}};
    if (object.kind == ShellObject::kDeviceLibrary) {
        // The library root keeps search and delete, where delete stands for all devices.
        Remove(layout.items, {kWebConsole, kErase});
    } else if (const CDevice* device = object.Device()) {
        // A device keeps the web console and delete, and also erase if its model passes the Z3100
        // test. UpdateDeviceCommandUI applies the same test to enable erase, so the two should be
        // changed together.
        Remove(layout.items, {kSearch});
        const QString model = FindModelNameByProductId(QString::asprintf("0x%x", device->GetRecord().ModHwId));
        if (!IsZ3100Model(model))
            Remove(layout.items, {kErase});
    } else {
        return {};
    }
    return layout;
}

bool CDeviceForm::ShowContextMenu(QTreeWidget* tree, const QPoint& position)
{
    QTreeWidgetItem* item = tree->itemAt(position);
    if (!item)
        return false;
    // The commands act on the current item, so the item under the cursor has to become current
    // before the menu opens.
    tree->setCurrentItem(item);
    const ContextMenuLayout layout
        = tree == m_configTree ? ConfigMenuLayout(ObjectOf(item).kind) : DeviceMenuLayout(ObjectOf(item));
    if (layout.IsEmpty() || !m_frame)
        return false;
    // A menu left from an earlier request is deleted before its pointer is replaced.
    delete m_contextMenu.data();
    auto* menu = new QMenu(this);
    // popup() returns while the menu is still open, so it cannot be deleted at the end of this
    // method; it deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!layout.addGroup.empty()) {
        QMenu* add = menu->addMenu(CMainFrame::kAddMenuText);
        // The actions come from the frame and are shared with its other menus. QMenu does not take
        // ownership of an added action, so they outlive this menu.
        for (int id : layout.addGroup)
            add->addAction(m_frame->Action(id));
    }
    for (int id : layout.items)
        menu->addAction(m_frame->Action(id));
    // The states are refreshed after the selection has moved and before the menu appears, so the
    // entries are enabled for the item that was clicked.
    m_frame->UpdateCommandStates();
    m_contextMenu = menu;
    menu->popup(tree->viewport()->mapToGlobal(position));
    return true;
}

// ---- Items and layout -------------------------------------------------------------------------

ShellObject CDeviceForm::ObjectOf(const QTreeWidgetItem* item)
{
    // Accepting null lets callers pass currentItem() directly; they get an empty object and, from
    // it, no device or configuration.
    if (!item)
        return {};
    // Reads back the two roles written by MakeItem. The types have to match on both sides, or
    // value() yields 0 and the pointer is lost.
    return ShellObject{item->data(0, kKindRole).toInt(),
                       reinterpret_cast<void*>(item->data(0, kObjectRole).value<quintptr>())};
}

void CDeviceForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // Both trees share one rectangle since one shows at a time. At a height of 400 they start at 2
    // and are 320 high, with the buttons at 321 and 360. Below a height of 80 the tree height is
    // held at 0 instead of going negative.
    m_deviceTree->setGeometry(1, 2, w - 1, std::max(0, h - 80));
    m_configTree->setGeometry(1, 2, w - 1, std::max(0, h - 80));
    m_deviceButton->setGeometry(0, h - 79, w + 1, 40);
    m_configButton->setGeometry(0, h - 40, w + 1, 40);
}

void CDeviceForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the full rectangle on each paint, as WA_OpaquePaintEvent requires; otherwise old
    // pixels could stay between the child widgets.
    painter.fillRect(rect(), kPanelColor);
}

// ---- Project ----------------------------------------------------------------------------------

void CDeviceForm::ClearConfigTree()
{
    if (CSettingForm* form = SettingForm())
        form->ForgetObjects();
    if (m_configRoot) {
        // The signal is not blocked here, so leaving a configuration or slot hands the root to the
        // setting form before the items go.
        m_configTree->setCurrentItem(m_configRoot);
        // takeChildren detaches the items before they are deleted, so the tree no longer refers to
        // them. The root itself stays for the next project.
        qDeleteAll(m_configRoot->takeChildren());
    }
    // The configurations go after their items, so no item is left pointing at a removed one.
    CGroupMgr::GetInstance()->RemoveAllConfigs();
    if (CSettingForm* form = SettingForm())
        form->ForgetRulePage();
}

void CDeviceForm::ClearDeviceTree()
{
    if (CSettingForm* form = SettingForm())
        form->ForgetObjects();
    if (m_deviceRoot) {
        // Blocked, unlike in ClearConfigTree: the move to the root and the removal of the items do
        // not reach the setting form, which has already let go of its objects.
        const QSignalBlocker blocker(m_deviceTree);
        m_deviceTree->setCurrentItem(m_deviceRoot);
        qDeleteAll(m_deviceRoot->takeChildren());
    }
    CDeviceMgr::GetInstance()->RemoveAll();
}

// ---- Configuration items ----------------------------------------------------------------------

QTreeWidgetItem* CDeviceForm::InsertConfigWithSlots(CDeviceConfig* config)
{
    QTreeWidgetItem* item = InsertConfigItem(m_configRoot, config);
    // Slot 0 is shown by the configuration item itself, so the children start at position 1: a
    // configuration with three slots gets one item with two children. If the item could not be
    // made, the loop does not run.
    for (int p = 1; item && p < config->GetSlotCount(); ++p)
        InsertSlotItem(item, config, config->GetSlotAt(p));
    return item;
}

QTreeWidgetItem* CDeviceForm::FindConfigItem(const CDeviceConfig* config) const
{
    for (int i = 0; m_configRoot && config && i < m_configRoot->childCount(); ++i) {
        // Compares addresses, not names, so two configurations with the same label stay distinct.
        // A null configuration or a missing root gives null.
        if (ObjectOf(m_configRoot->child(i)).object == config)
            return m_configRoot->child(i);
    }
    return nullptr;
}

void CDeviceForm::CreateRulePageFor(CDeviceConfig* config)
{
    CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    CSettingForm* form = SettingForm();
    // A page is made for a configuration whose head slot is a Z3100 model, and its parent is the
    // setting form's tab control, so both must exist.
    if (!head || !head->IsZ3100Model() || !form)
        return;
    IRulePage* page = RulePageOf(dynamic_cast<CTFproperty*>(head->GetPropertyByType(kPropTapflow)));
    // A page that already has a window is left alone, which makes repeated calls for the same
    // configuration harmless.
    if (page && !page->Window())
        page->CreatePage(form->GetTabCtrl(), CSettingForm::kRuleCanvasWidth, CSettingForm::kRuleCanvasHeight);
}

int CDeviceForm::CreateDeviceConfigByXMLFile(const QString& path, int keepGuid, QTreeWidgetItem** item)
{
    return m_configCommands->CreateDeviceConfigByXMLFile(path, keepGuid, item);
}

void CDeviceForm::HandSelectionAgain()
{
    m_force = 1;
    // Called directly because the current item has not changed and Qt would send no signal; the
    // handler hands the same object over again with the rebuild forced.
    OnSelChangedConfigTree();
}

void CDeviceForm::SelectConfigTreeItem(QTreeWidgetItem* item)
{
    m_force = 1;
    // If the item was not current, the signal runs OnSelChangedConfigTree, which hands its object
    // over and then clears the flag.
    m_configTree->setCurrentItem(item);
}

void CDeviceForm::RelabelSlotItems(QTreeWidgetItem* configItem)
{
    if (!configItem)
        return;
    for (int i = 0; i < configItem->childCount(); ++i) {
        QTreeWidgetItem* item = configItem->child(i);
        if (const CDeviceConfigSlot* slot = ObjectOf(item).Slot())
            item->setText(0, SlotLabel(*slot));
    }
    // Sorted once after the loop: the order depends on the new texts, and sorting inside the loop
    // would move items under the running index.
    configItem->sortChildren(0, Qt::AscendingOrder);
}

void CDeviceForm::SortSlotItems(QTreeWidgetItem* item)
{
    if (!item)
        return;
    QList<QTreeWidgetItem*> children = item->takeChildren();
    // Compares the slot numbers, not the label text, so 3, 1, 2 becomes 1, 2, 3 whatever the
    // labels say. An item without a slot counts as 0, and the stable sort keeps equal items in
    // their former order.
    std::stable_sort(children.begin(), children.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const CDeviceConfigSlot* x = ObjectOf(a).Slot();
        const CDeviceConfigSlot* y = ObjectOf(b).Slot();
        return (x ? x->GetSlotIndex() : 0) < (y ? y->GetSlotIndex() : 0);
    });
    item->addChildren(children);
    // The children are back under their parent by now; each then sorts its own children the same
    // way.
    for (QTreeWidgetItem* child : children)
        SortSlotItems(child);
}

// Goes by which tree is showing, not by focus as DeleteByFocus does. With both trees hidden, as
// during a load, the answer is false.
bool CDeviceForm::CanDelete() const
{
    if (!m_deviceTree->isHidden())
        return CDeviceMgr::GetInstance()->GetCount() > 0;
    return !m_configTree->isHidden() && CConfigCommands::ConfigurationCount() > 0;
}

