#include "DeviceForm.h"

#include "AddDeviceConfigDlg.h"
#include "ConfigFileVersion.h"
#include "DeviceCommands.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "PaneLogSink.h"
#include "SettingForm.h"
#include "ShellArt.h"
#include "ShellDialogs.h"

#include "XButtonXP.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Base64.h"
#include "CfgFile.h"
#include "DeviceMgr.h"
#include "FileDialogs.h"
#include "Folders.h"
#include "GatewaySettings.h"
#include "GroupMgr.h"
#include "HeadProperties.h"
#include "MessageText.h"
#include "ModelFileChecks.h"
#include "ModelProfiles.h"
#include "NarrowText.h"
#include "NumericText.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "ProjectArchive.h"
#include "Prompter.h"
#include "ResultCodes.h"
#include "StringTable.h"
#include "TFproperty.h"
#include "WidgetHelpers.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"
#include "XmlChildren.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QFile>
#include <QFileInfo>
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

// Messages of the configuration files and commands.
constexpr int kDamagedConfigId = 700;
constexpr int kVersionNewerId = 704;
constexpr int kVersionIncompatibleId = 703;
constexpr int kConfigFilterId = 1103;
constexpr int kModelMismatchId = 1161;
constexpr int kModelUnsupportedId = 1492;
constexpr int kSlotsFullId = 2132;
constexpr int kPasswordShortId = 2178;
constexpr int kSpaceNotAllowedId = 2180;
constexpr int kDeleteSlotCaptionId = 601;
constexpr int kDeleteSlotTitleId = 591;
constexpr int kNameTooLongId = 5770;
constexpr int kOverwriteQuestionId = 5925;
constexpr int kDeleteConfigQuestionId = 5955;
constexpr int kIncompleteRuleId = 6085;
constexpr int kModbusOverlapId = 6086;
constexpr int kLoginRequiredId = 6088;
constexpr int kConfigNotWrittenId = 9590;
constexpr char kConfigNotWrittenText[] = "The configuration could not be written to %s.";
constexpr int kModelVersionBufferSize = 260;
const QString kTempCopyName = QStringLiteral("Temp.cfg");
const QString kCheckCopyName = QStringLiteral("OVCFGTMP.xml");

// Configuration commands that the update rule covers.
constexpr int kCmdFirstConfig = 5901;
constexpr int kCmdLastConfig = 5920;
constexpr int kCmdClearConfigs = 5901;
constexpr int kCmdAddSlot = 5906;
constexpr int kCmdInsertSlot = 5908;
constexpr int kCmdDeleteSelected = 5904;
constexpr int kCmdDeleteSelected2 = 5907;
constexpr int kCmdImportConfig = 32864;
constexpr int kCmdToolbarDelete = 5921;

// One loaded XML document, released with its parser when it goes out of scope.
struct XmlDocument {
    explicit XmlDocument(const QString& path)
        : parser(CXMLParser_New())
    {
        if (parser && parser->Load(path, &root) != 0)
            root = nullptr;
    }
    ~XmlDocument()
    {
        if (parser)
            CXMLParser_Release(parser);
    }
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    CXMLParser* parser = nullptr;
    CXMLNode* root = nullptr;
};

QString AttrText(CXMLNode* node, const QString& name)
{
    CXMLNodeAttr* attr = node ? node->FindAttr(name) : nullptr;
    return attr ? attr->GetValue() : QString();
}

// The element holding the product id: configuration XML has it, anything else does not.
CXMLNode* SystemInformationOf(CXMLNode* root)
{
    return FirstChildNamed(FirstChildNamed(root, QStringLiteral("Product")), QStringLiteral("SystemInformation"));
}

// The product id as the model table writes it ("0x%x"), whatever case the file used.
QString ProductIdText(const QString& stored)
{
    const QString text = stored.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        const uint value = text.mid(2).toUInt(&ok, 16);
        if (ok && value <= 0xFFFFu)
            return QString::asprintf("0x%x", value);
    }
    return text;
}

// The model a configuration file names by its product id. The cellular heads' model files have
// only a cellular product id, so their files carry an empty "ModHwId" beside "cModHwId".
QString ModelOfSystemInformation(CXMLNode* system)
{
    QString id = AttrText(system, QStringLiteral("ModHwId")).trimmed();
    if (id.isEmpty())
        id = AttrText(system, QStringLiteral("cModHwId"));
    return FindModelNameByProductId(ProductIdText(id));
}

bool IsDeviceTextConfig(const CDeviceConfig* config)
{
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    return head && head->IsK3100Model();
}

CDeviceConfigGroup* FirstGroup()
{
    return CGroupMgr::GetInstance()->GetGroup(0);
}

int FirstGroupCount()
{
    const CDeviceConfigGroup* group = FirstGroup();
    return group ? group->GetCount() : 0;
}

// The checked copy of a chosen configuration file, removed with the command that made it.
struct CheckedCopy {
    explicit CheckedCopy(const QString& chosen) : original(chosen), path(chosen) { sound = VerifyCfgFile(chosen, false, &path); }
    ~CheckedCopy()
    {
        if (!path.isEmpty() && path != original)
            QFile::remove(path);
    }
    CheckedCopy(const CheckedCopy&) = delete;
    CheckedCopy& operator=(const CheckedCopy&) = delete;

    QString original;
    QString path;
    bool sound = false;
};

// A file of the user's private temporary folder; empty when that folder is refused.
QString PrivateTempFile(const QString& name)
{
    const QString folder = UserTempFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + name;
}

// Commands of the two pop-ups of the main menu that serve as context menus.
constexpr int kCmdSearch = 5811;
constexpr int kCmdWebConsole = 5827;
constexpr int kCmdDeleteDevice = 5826;
constexpr int kCmdErase = 5825;
constexpr int kCmdAddConfig = 5902;
constexpr int kCmdAddFromFile = 5912;
constexpr int kCmdLoadFromFile = 5910;
constexpr int kCmdSaveToFile = 5905;
constexpr int kCmdDuplicate = 5903;
constexpr int kCmdDeleteConfig = 5914;
constexpr int kCmdSort = 5915;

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
{
    setObjectName(QStringLiteral("DeviceForm"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_deviceButton->setObjectName(QStringLiteral("Button%1").arg(kDeviceButtonId));
    m_configButton->setObjectName(QStringLiteral("Button%1").arg(kConfigButtonId));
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
        const QSignalBlocker deviceBlocker(m_deviceTree);
        const QSignalBlocker configBlocker(m_configTree);
        m_deviceTree->clear();
        m_configTree->clear();
    }
    m_deviceRoot = nullptr;
    m_configRoot = nullptr;
    CGroupMgr::ReleaseInstance();
    CDeviceMgr::ReleaseInstance();
    // The deployment page lets go of the deleted devices at once, also when no project is read.
    CDeviceMgr::GetInstance()->RefreshDeployPage();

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
    m_configTree->hide();
    CGroupMgr::GetInstance()->AddGroup(kFirstGroupName);

    CPaneLogSink log;
    CProjectArchive archive(&log);
    const CProjectArchive::OpenResult opened = archive.Open(
        GetProjectPath(),
        [this](int, const QString& path, ConfigMemberKind kind) {
            const int result = kind == ConfigMemberKind::Xml ? CreateDeviceConfigByXMLFile(path, 1)
                                                             : CreateDeviceConfigByTextFile(path);
            // A member that is no configuration at all is as lost as a damaged one.
            if (result == kNotConfigXml)
                LogText(LoadStr(kDamagedConfigId));
        },
        {});
    const bool readable = opened.status == CProjectArchive::OpenStatus::Opened
                          || opened.status == CProjectArchive::OpenStatus::NoProjectFile;
    if (opened.status == CProjectArchive::OpenStatus::UnpackFailed) {
        // The file stays as it is: with its path cleared, the next Save asks for a name
        // instead of replacing it with the empty project shown now.
        SetProjectPath(QString());
        if (m_frame)
            m_frame->UpdateTitle();
    }
    if (readable) {
        const QString workFolder = GetTempFolderPath();
        ReloadServiceConfigs(workFolder);
        CDeviceMgr* devices = CDeviceMgr::GetInstance();
        devices->LoadDatabase(workFolder);
        for (int i = 0; i < devices->GetCount(); ++i) {
            CDevice* device = devices->GetAt(i);
            QTreeWidgetItem* item = AddDeviceItemFromDevice(device);
            const int slotCount = std::min<int>(device->GetRecord().SlotCount, DALVO_MAX_SLOTS);
            for (int slot = 0; slot < slotCount; ++slot)
                AddDeviceSlotItem(item, device, slot);
        }
        if (devices->GetCount() > 0) {
            const QSignalBlocker blocker(m_deviceTree);
            m_deviceTree->setCurrentItem(m_deviceRoot->child(0));
        }
    }

    m_configTree->setCurrentItem(m_configRoot);
    m_configTree->show();
    m_deviceTree->hide();
    emit databaseLoaded();
}

void CDeviceForm::ReloadServiceConfigs(const QString& workFolder)
{
    CDeviceConfigGroup* group = CGroupMgr::GetInstance()->GetGroup(0);
    if (!group || workFolder.isEmpty())
        return;
    for (int n = 0;; ++n) {
        const QString path = CProjectArchive::ConfigMemberPath(workFolder, 0, n, ConfigMemberKind::Xml);
        if (!QFileInfo(path).isFile())
            break;
        XmlDocument document(path);
        CXMLNodeAttr* guidText = document.root ? document.root->FindAttr(QStringLiteral("GUID")) : nullptr;
        ConfigGuid guid{};
        if (!guidText || !ConfigGuidFromText(guidText->GetValue(), guid))
            continue;
        if (CDeviceConfig* config = group->FindByGUID(guid))
            config->LoadServiceConfiguration(document.root);
    }
}

void CDeviceForm::ShowTree(int which)
{
    if (which == 0)
        OnDeviceLibraryButton();
    else if (which == 1)
        OnConfigLibraryButton();
}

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
    if (item != m_configRoot)
        ExpandTreeItemRecursive(item);
    m_configTree->setFocus();
    m_force = 0;
}

void CDeviceForm::OnSelChangedDeviceTree()
{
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
    m_deviceButton->repaint();
    m_configButton->repaint();

    m_deviceTree->show();
    m_configTree->hide();
    m_deviceTree->setFocus();
    {
        const QSignalBlocker blocker(m_deviceTree);
        m_deviceTree->setCurrentItem(m_deviceRoot);
    }
    HandToSettingForm(ObjectOf(m_deviceRoot));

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
    HandToSettingForm(ObjectOf(m_configTree->currentItem()));
    m_deviceTree->hide();
    m_configTree->show();
    m_configTree->setFocus();
}

// ---- Device Library ---------------------------------------------------------------------------

QString CDeviceForm::DeviceLabel(const CDevice& device)
{
    const MODULE_LIST& record = device.GetRecord();
    const QByteArray server = FromNarrowField(record.ServerName, sizeof record.ServerName).toUtf8();
    const QByteArray ip = FromNarrowField(record.IP, sizeof record.IP).toUtf8();
    if (device.IsFromGateway()) {
        return FormatStringId(kGatewayDeviceLabelId, "%s - %s - %s", device.GetGatewayName().toUtf8().constData(),
                              server.constData(), ip.constData());
    }
    return FormatStringId(kDeviceLabelId, "%s - %s", server.constData(), ip.constData());
}

QString CDeviceForm::ModuleLabel(const CDevice& device, int slotIndex)
{
    const MODULE_LIST& record = device.GetRecord();
    if (slotIndex < 0 || slotIndex >= std::min<int>(record.SlotCount, DALVO_MAX_SLOTS))
        return QString();
    return ModelDisplayName(record.Slots[slotIndex].ModHwId);
}

QTreeWidgetItem* CDeviceForm::AddDeviceItemFromDevice(CDevice* device)
{
    if (!device || !m_deviceRoot)
        return nullptr;
    QTreeWidgetItem* item = MakeItem(DeviceLabel(*device), ShellObject::Of(device),
                                     TreeStateImage(device->GetStateFlag() == 0 ? kImageDeviceSilent : kImageDevice));
    m_deviceRoot->addChild(item);
    return item;
}

QTreeWidgetItem* CDeviceForm::AddDeviceItem(SearchResultEntry& entry, CDevice** device)
{
    CDevice* made = CDeviceMgr::GetInstance()->AddFromSearchEntry(entry);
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
    made->SetFromGateway(1);
    const QByteArray address = ToNarrow(gateway.address);
    made->SetGatewayIP(address.constData(), static_cast<int>(address.size()));
    made->SetGatewayName(gateway.name);
    made->SetGatewayPort(gateway.port);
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
    if (m_deviceRoot)
        m_deviceTree->setCurrentItem(m_deviceRoot);
}

int CDeviceForm::SelectFirstDeviceItem()
{
    if (CDeviceMgr::GetInstance()->GetCount() == 0 || !m_deviceRoot || m_deviceRoot->childCount() == 0)
        return E_FAIL;
    m_deviceTree->setCurrentItem(m_deviceRoot->child(0));
    return 0;
}

// ---- Configuration Library --------------------------------------------------------------------

QString CDeviceForm::ConfigLabel(const CDeviceConfig& config)
{
    const CDeviceConfigSlot* head = config.GetSlot(0);
    return FormatStringId(kConfigLabelId, "[Slot %02d Model: %s] - %s", 0,
                          (head ? head->GetModelName() : QString()).toUtf8().constData(),
                          config.GetServerName().toUtf8().constData());
}

QString CDeviceForm::SlotLabel(const CDeviceConfigSlot& slot)
{
    return FormatStringId(kSlotLabelId, "[Slot %02d Model: %s]", slot.GetSlotIndex(),
                          slot.GetModelName().toUtf8().constData());
}

QTreeWidgetItem* CDeviceForm::InsertConfigItem(QTreeWidgetItem* root, CDeviceConfig* config)
{
    if (!root || !config)
        return nullptr;
    QTreeWidgetItem* item = MakeItem(ConfigLabel(*config), ShellObject::Of(config), TreeStateImage(kImageConfig));
    root->addChild(item);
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
    return config->SaveXML(path) == 0 ? 0 : E_FAIL;
}

int CDeviceForm::DeleteByFocus()
{
    if (m_configTree->isVisible() && m_configTree->hasFocus()) {
        if (FirstGroupCount() > 0)
            OnDeleteConfigCommand();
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
    ContextMenuLayout layout{{kCmdAddConfig, kCmdAddFromFile},
                             {kCmdLoadFromFile, kCmdSaveToFile, kCmdDuplicate, kCmdDeleteConfig, kCmdSort}};
    switch (kind) {
    case ShellObject::kGroupMgr:
        Remove(layout.items, {kCmdSort, kCmdDuplicate, kCmdSaveToFile, kCmdLoadFromFile});
        break;
    case ShellObject::kConfig:
        Remove(layout.items, {kCmdSort});
        Remove(layout.addGroup, {kCmdAddFromFile});
        break;
    case ShellObject::kSlot:
        Remove(layout.items, {kCmdDuplicate, kCmdSaveToFile, kCmdLoadFromFile});
        // The emptied "Add" group goes too.
        layout.addGroup.clear();
        break;
    default:
        return {};
    }
    return layout;
}

CDeviceForm::ContextMenuLayout CDeviceForm::DeviceMenuLayout(const ShellObject& object)
{
    ContextMenuLayout layout{{}, {kCmdSearch, kCmdWebConsole, kCmdDeleteDevice, kCmdErase}};
    if (object.kind == ShellObject::kDeviceLibrary) {
        Remove(layout.items, {kCmdWebConsole, kCmdErase});
    } else if (const CDevice* device = object.Device()) {
        Remove(layout.items, {kCmdSearch});
        const QString model = FindModelNameByProductId(QString::asprintf("0x%x", device->GetRecord().ModHwId));
        if (!IsZ3100Model(model))
            Remove(layout.items, {kCmdErase});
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
    tree->setCurrentItem(item);
    const ContextMenuLayout layout
        = tree == m_configTree ? ConfigMenuLayout(ObjectOf(item).kind) : DeviceMenuLayout(ObjectOf(item));
    if (layout.IsEmpty() || !m_frame)
        return false;
    delete m_contextMenu.data();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!layout.addGroup.empty()) {
        QMenu* add = menu->addMenu(CMainFrame::kAddMenuText);
        for (int id : layout.addGroup)
            add->addAction(m_frame->Action(id));
    }
    for (int id : layout.items)
        menu->addAction(m_frame->Action(id));
    m_frame->UpdateCommandStates();
    m_contextMenu = menu;
    menu->popup(tree->viewport()->mapToGlobal(position));
    return true;
}

// ---- Items and layout -------------------------------------------------------------------------

ShellObject CDeviceForm::ObjectOf(const QTreeWidgetItem* item)
{
    if (!item)
        return {};
    return ShellObject{item->data(0, kKindRole).toInt(),
                       reinterpret_cast<void*>(item->data(0, kObjectRole).value<quintptr>())};
}

void CDeviceForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_deviceTree->setGeometry(1, 2, w - 1, std::max(0, h - 80));
    m_configTree->setGeometry(1, 2, w - 1, std::max(0, h - 80));
    m_deviceButton->setGeometry(0, h - 79, w + 1, 40);
    m_configButton->setGeometry(0, h - 40, w + 1, 40);
}

void CDeviceForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPanelColor);
}

// ---- Project ----------------------------------------------------------------------------------

void CDeviceForm::LogText(const QString& text)
{
    CPaneLogSink().AddLog(text);
}

void CDeviceForm::ClearConfigTree()
{
    if (CSettingForm* form = SettingForm())
        form->ForgetObjects();
    if (m_configRoot) {
        m_configTree->setCurrentItem(m_configRoot);
        qDeleteAll(m_configRoot->takeChildren());
    }
    CGroupMgr::GetInstance()->RemoveAllConfigs();
    if (CSettingForm* form = SettingForm())
        form->ForgetRulePage();
}

void CDeviceForm::ClearDeviceTree()
{
    if (CSettingForm* form = SettingForm())
        form->ForgetObjects();
    if (m_deviceRoot) {
        const QSignalBlocker blocker(m_deviceTree);
        m_deviceTree->setCurrentItem(m_deviceRoot);
        qDeleteAll(m_deviceRoot->takeChildren());
    }
    CDeviceMgr::GetInstance()->RemoveAll();
}

// ---- Configuration files ----------------------------------------------------------------------

QTreeWidgetItem* CDeviceForm::InsertConfigWithSlots(CDeviceConfig* config)
{
    QTreeWidgetItem* item = InsertConfigItem(m_configRoot, config);
    for (int p = 1; item && p < config->GetSlotCount(); ++p)
        InsertSlotItem(item, config, config->GetSlotAt(p));
    return item;
}

QTreeWidgetItem* CDeviceForm::FindConfigItem(const CDeviceConfig* config) const
{
    for (int i = 0; m_configRoot && config && i < m_configRoot->childCount(); ++i) {
        if (ObjectOf(m_configRoot->child(i)).object == config)
            return m_configRoot->child(i);
    }
    return nullptr;
}

void CDeviceForm::CheckModbusOverlap(CDeviceConfig* config)
{
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    auto* modbus = head ? dynamic_cast<CDeviceModbusSettingProperty*>(head->GetPropertyByType(kPropModbus)) : nullptr;
    if (!modbus)
        return;
    const QString report = modbus->CheckAddressOverlap();
    if (report.isEmpty())
        return;
    Prompt(0, report, PromptKind::Error, this);
    LogText(report);
}

void CDeviceForm::CreateRulePageFor(CDeviceConfig* config)
{
    CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    CSettingForm* form = SettingForm();
    if (!head || !head->IsZ3100Model() || !form)
        return;
    IRulePage* page = RulePageOf(dynamic_cast<CTFproperty*>(head->GetPropertyByType(kPropTapflow)));
    if (page && !page->Window())
        page->CreatePage(form->GetTabCtrl(), CSettingForm::kRuleCanvasWidth, CSettingForm::kRuleCanvasHeight);
}

int CDeviceForm::CreateDeviceConfigByXMLFile(const QString& path, int keepGuid, QTreeWidgetItem** item)
{
    if (item)
        *item = nullptr;
    CDeviceConfigGroup* group = FirstGroup();
    XmlDocument document(path);
    CXMLNode* system = SystemInformationOf(document.root);
    if (!group || !system)
        return kNotConfigXml;

    const QString fileVersion = AttrText(document.root, QStringLiteral("ConfigVersion"));
    const QString model = ModelOfSystemInformation(system);
    if (model.isEmpty()) {
        PromptId(kModelUnsupportedId, PromptKind::Error, this);
        return kUnsupportedModel;
    }
    if (!fileVersion.isEmpty()) {
        QString iniPath;
        GetModelIniPath(model, iniPath);
        const QString modelVersion = IniReadString(QStringLiteral("General"), QStringLiteral("ConfigVersion"), QString(),
                                                   iniPath, kModelVersionBufferSize);
        const ConfigFileVersionCheck check = CheckConfigFileVersion(model, fileVersion, modelVersion);
        if (check.newer)
            PromptId(kVersionNewerId, PromptKind::Ok, this);
        if (!check.readable) {
            PromptId(kVersionIncompatibleId, PromptKind::Ok, this);
            return kIncompatibleVersion;
        }
    }

    CDeviceConfig* config = group->AddDeviceConfig(model);
    if (config->LoadXML(document.root, 0, keepGuid) != 0) {
        // Settings the loaders refuse leave no half-read configuration behind.
        group->RemoveDeviceConfig(config);
        return kNotConfigXml;
    }
    ApplyGroupNameRules(group, config, true);
    config->GetSlot(0)->SetConfigVersion(fileVersion);
    QTreeWidgetItem* made = InsertConfigWithSlots(config);
    if (item)
        *item = made;
    CreateRulePageFor(config);
    CheckModbusOverlap(config);
    return 0;
}

namespace {

// The first character of the K3100-series model names, which a device text's banner carries.
QChar DeviceTextSeriesInitial()
{
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        if (profile->IsK3100Device && !profile->Model.isEmpty())
            return profile->Model.front();
    }
    return u'K';
}

} // namespace

QString CDeviceForm::ModelFromTextBanner(const QString& firstLine)
{
    const QChar initial = DeviceTextSeriesInitial();
    const qsizetype at = firstLine.indexOf(initial);
    if (at < 0)
        return {};
    // The banner carries the model's display name, which may be longer than the five
    // characters older names had: the whole word is looked up first.
    const QString word = firstLine.mid(at).section(u' ', 0, 0);
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        if (profile->IsK3100Device && (profile->Model == word || profile->Name == word))
            return profile->Name;
    }
    const QString five = firstLine.mid(at, 5);
    return IsK3100Model(five) ? five : QString();
}

int CDeviceForm::CreateDeviceConfigByTextFile(const QString& path, QTreeWidgetItem** item)
{
    if (item)
        *item = nullptr;
    QFile file(path);
    CDeviceConfigGroup* group = FirstGroup();
    if (!group || !file.open(QIODevice::ReadOnly))
        return E_FAIL;
    QByteArray first = file.readLine(4096);
    file.close();
    while (first.endsWith('\n') || first.endsWith('\r'))
        first.chop(1);
    const QString banner = FromNarrow(first);
    const QString model = ModelFromTextBanner(banner);
    if (model.isEmpty()) {
        // Without the series initial the first line names no model at all: no device text.
        if (!banner.contains(DeviceTextSeriesInitial()))
            return kNotConfigXml;
        PromptId(kModelUnsupportedId, PromptKind::Error, this);
        return kUnsupportedModel;
    }
    CDeviceConfig* config = group->AddDeviceConfig(model);
    if (config->LoadTextExport(path) != 0) {
        group->RemoveDeviceConfig(config);
        return E_FAIL;
    }
    ApplyGroupNameRules(group, config, false);
    QTreeWidgetItem* made = InsertConfigWithSlots(config);
    if (item)
        *item = made;
    return 0;
}

QString CDeviceForm::CheckAccountPasswords(CXMLNode* deviceGeneralSetting)
{
    if (!deviceGeneralSetting)
        return LoadStr(kPasswordShortId);
    const QByteArray text = ToNarrow(FromNarrow(deviceGeneralSetting->GetText()));
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    const bool parsed = parser && decoded && !decoded.decoded.isEmpty() && parser->Parse(decoded.decoded, &root) == 0 && root;
    QString report;
    if (!parsed) {
        report = LoadStr(kPasswordShortId);
    } else {
        for (CXMLNode* account = root->GetFirstChild(); account; account = root->GetNextChild()) {
            if (AttrText(account, QStringLiteral("Password")).size() < 4) {
                report = LoadStr(kPasswordShortId);
                break;
            }
        }
    }
    if (parser)
        CXMLParser_Release(parser);
    return report;
}

QString CDeviceForm::CheckConfigXml(CXMLNode* root)
{
    QString report;
    if (!root)
        return report;
    if (CXMLNode* general = root->FindElement(QStringLiteral("DeviceGeneralSetting"))) {
        // The stored login is in the devices' Base64 form: the rules apply to what it stands for.
        for (CXMLNodeAttr* attr = general->GetFirstAttr(); attr; attr = general->GetNextAttr()) {
            const QString name = attr->GetName();
            if (name != QLatin1String("UserName") && name != QLatin1String("Password"))
                continue;
            int length = 0;
            const QString value = Base64Decode(attr->GetValue(), length);
            if (value.isEmpty())
                report += LoadStr(kLoginRequiredId);
            else if (name == QLatin1String("UserName") && value.contains(u' '))
                report += LoadStr(kSpaceNotAllowedId);
            else if (name == QLatin1String("Password") && value.size() < 4)
                report += LoadStr(kPasswordShortId);
        }
        report += CheckAccountPasswords(general);
    }
    CXMLNode* service = root->FindElement(QStringLiteral("ServiceConfiguration"));
    if (CXMLNode* slave = FirstChildNamed(service, QStringLiteral("Modbus_Slave"))) {
        CXMLNodeAttr* overlapped = slave->FindAttr(QStringLiteral("ModbusOverLapped"));
        if (overlapped && LeadingInt(overlapped->GetValue()) == 1)
            report += LoadStr(kModbusOverlapId);
    }
    if (CXMLNode* rules = FirstChildNamed(FirstChildNamed(service, QStringLiteral("Tapflow")), QStringLiteral("Valid_Rule"))) {
        int quantity = 0;
        QString incomplete;
        for (CXMLNodeAttr* attr = rules->GetFirstAttr(); attr; attr = rules->GetNextAttr()) {
            const QString name = attr->GetName();
            if (name == QLatin1String("Qty")) {
                quantity = LeadingInt(attr->GetValue());
                continue;
            }
            int index = 0;
            if (!name.startsWith(QLatin1String("Rule")) || ScanInt(QStringView(name).mid(4), index) == 0)
                continue;
            if (index >= 0 && index < quantity && LeadingInt(attr->GetValue()) == 0) {
                if (incomplete.isEmpty())
                    incomplete = LoadStr(kIncompleteRuleId);
                incomplete += QStringLiteral("%1, ").arg(index);
            }
        }
        report += incomplete;
    }
    return report;
}

// ---- Configuration commands -------------------------------------------------------------------

int CDeviceForm::AddConfigCommand()
{
    const ShellObject selected = ObjectOf(m_configTree->currentItem());
    if (selected.kind == ShellObject::kConfig)
        return AddExpansionSlot();
    if (selected.kind == ShellObject::kSlot)
        return InsertExpansionSlot();
    QString model = CAddDeviceConfigDlg::kDefaultModel;
    CDeviceConfigGroup* group = FirstGroup();
    if (!group || !ShellDialogs().RunAddDeviceConfig(CAddDeviceConfigDlg::kMainUnits, nullptr, model))
        return E_FAIL;
    CDeviceConfig* config = group->AddDeviceConfig(model);
    ApplyGroupNameRules(group, config, true);
    if (QTreeWidgetItem* item = InsertConfigItem(m_configRoot, config))
        m_configTree->setCurrentItem(item);
    return 0;
}

CDeviceConfig* CDeviceForm::SelectedConfigItem(QTreeWidgetItem*& item) const
{
    item = m_configTree->currentItem();
    return ObjectOf(item).kind == ShellObject::kConfig ? ObjectOf(item).Config() : nullptr;
}

bool CDeviceForm::SlotsFull(const CDeviceConfig* config)
{
    if (config->GetSlotCount() < config->GetSupportExpansionCount() + 1)
        return false;
    PromptId(kSlotsFullId, PromptKind::Ok, this);
    return true;
}

void CDeviceForm::ApplyGroupNameRules(CDeviceConfigGroup* group, CDeviceConfig* config, bool withAddress)
{
    if (CDeviceGeneralInfoProperty* info = GeneralInfoOf(config))
        info->SetServerName(group->MakeUniqueServerName(config));
    CDeviceNetworkSettingProperty* network = withAddress ? NetworkOf(config) : nullptr;
    if (network)
        network->SetIpAddress(group->GetDefaultIPAddress(config));
}

int CDeviceForm::AddExpansionSlot()
{
    QTreeWidgetItem* configItem = nullptr;
    CDeviceConfig* config = SelectedConfigItem(configItem);
    if (!config || SlotsFull(config))
        return E_FAIL;
    QString model = CAddDeviceConfigDlg::kDefaultModel;
    if (!ShellDialogs().RunAddDeviceConfig(CAddDeviceConfigDlg::kExpansionModules, this, model))
        return E_FAIL;
    CDeviceConfigSlot* slot = config->AddDeviceConfigSlot(model, config->GetSlotCount(), false, 1);
    QTreeWidgetItem* item = InsertSlotItem(configItem, config, slot);
    ExpandTreeItemRecursive(configItem);
    m_force = 1;
    m_configTree->setCurrentItem(item);
    CheckModbusOverlap(config);
    return 0;
}

int CDeviceForm::InsertExpansionSlot()
{
    QTreeWidgetItem* slotItem = m_configTree->currentItem();
    CDeviceConfigSlot* selected = ObjectOf(slotItem).Slot();
    CDeviceConfig* config = selected ? selected->GetOwner() : nullptr;
    QTreeWidgetItem* configItem = slotItem ? slotItem->parent() : nullptr;
    if (!config || !configItem || SlotsFull(config))
        return E_FAIL;
    QString model = CAddDeviceConfigDlg::kDefaultModel;
    if (!ShellDialogs().RunAddDeviceConfig(CAddDeviceConfigDlg::kExpansionModules, this, model))
        return E_FAIL;
    // The model puts a new module in the place of the slot it is given: the one after the
    // selected slot, or after the last when the selected one is the last.
    CDeviceConfigSlot* next = config->GetSlot(selected->GetSlotIndex() + 1);
    CDeviceConfigSlot* slot = next ? config->InsertExpansionSlot(next, model)
                                   : config->AddDeviceConfigSlot(model, config->GetSlotCount(), false, 1);
    if (!slot)
        return E_FAIL;
    InsertSlotItem(configItem, config, slot);
    RelabelSlotItems(configItem);
    m_force = 1;
    OnSelChangedConfigTree();
    CheckModbusOverlap(config);
    return 0;
}

int CDeviceForm::ImportConfigFile()
{
    const QString path = OpenFileDialog(LoadStr(kConfigFilterId));
    if (path.isEmpty())
        return E_FAIL;
    const CheckedCopy working(path);
    if (!working.sound) {
        LogText(LoadStr(kDamagedConfigId));
        return E_FAIL;
    }
    return CreateDeviceConfigByXMLFile(working.path, 0) == 0 ? 0 : E_FAIL;
}

int CDeviceForm::AddConfigFromFile()
{
    const QString path = OpenFileDialog(LoadStr(kConfigFilterId));
    if (path.isEmpty())
        return E_FAIL;
    const CheckedCopy working(path);
    const bool sound = working.sound;
    int result = kNotConfigXml;
    QTreeWidgetItem* item = nullptr;
    if (sound) {
        result = CreateDeviceConfigByXMLFile(working.path, 0, &item);
    } else if (StartsWithCfgHeader(path)) {
        // A container whose check value fails: neither reader may trust its content.
        LogText(LoadStr(kDamagedConfigId));
        PromptId(kDamagedConfigId, PromptKind::Error, this);
        return E_FAIL;
    }
    if (result == kNotConfigXml) {
        // A device text, plain or inside a sound container.
        result = CreateDeviceConfigByTextFile(sound ? working.path : path, &item);
        if (result == E_FAIL || result == kNotConfigXml)
            PromptId(kDamagedConfigId, PromptKind::Error, this);
    }
    if (result != 0)
        return E_FAIL;
    if (item)
        m_configTree->setCurrentItem(item);
    return 0;
}

int CDeviceForm::ImportSelConfigFromFile()
{
    QTreeWidgetItem* configItem = nullptr;
    CDeviceConfig* config = SelectedConfigItem(configItem);
    if (!config)
        return E_FAIL;
    const QString path = OpenFileDialog(LoadStr(kConfigFilterId));
    if (path.isEmpty())
        return E_FAIL;
    CDeviceConfigSlot* head = config->GetSlot(0);
    if (IsK3100Model(head->GetModelString())) {
        if (!CheckImportModelType(head->GetModelName(), path))
            return E_FAIL;
        return config->LoadTextExport(path) == 0 ? 0 : E_FAIL;
    }

    const CheckedCopy working(path);
    if (!working.sound) {
        LogText(LoadStr(kDamagedConfigId));
        return E_FAIL;
    }
    XmlDocument document(working.path);
    CXMLNode* system = SystemInformationOf(document.root);
    if (!system)
        return E_FAIL;
    const QString model = ModelOfSystemInformation(system);
    if (model != head->GetModelString()) {
        PromptId(kModelMismatchId, PromptKind::Ok, this);
        return E_FAIL;
    }
    if (PromptId(kOverwriteQuestionId, PromptKind::OkCancel, this) != PromptAnswer::Ok)
        return E_FAIL;

    const QString version = AttrText(document.root, QStringLiteral("ConfigVersion"));
    // The configuration as it stands, to put back when the file's settings are refused.
    const QString previousVersion = config->GetSlot(0) ? config->GetSlot(0)->GetConfigVersion() : QString();
    const QByteArray previous = config->MakeXML();
    // The settings tree's pages hold the slots that the reload replaces.
    if (CSettingForm* form = SettingForm())
        form->ForgetObjects();
    {
        const QSignalBlocker blocker(m_configTree);
        m_configTree->setCurrentItem(configItem);
        qDeleteAll(configItem->takeChildren());
    }
    int loaded = config->LoadXML(document.root, 1, 0);
    if (loaded != 0) {
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = nullptr;
        if (parser && parser->Parse(previous, &root) == 0)
            config->LoadXML(root, 1, 1);
        if (parser)
            CXMLParser_Release(parser);
        PromptId(kDamagedConfigId, PromptKind::Ok, this);
    }
    config->GetSlot(0)->SetConfigVersion(loaded == 0 ? version : previousVersion);
    for (int p = 1; p < config->GetSlotCount(); ++p)
        InsertSlotItem(configItem, config, config->GetSlotAt(p));
    ApplyGroupNameRules(FirstGroup(), config, false);
    config->UpdateTreeLabel();
    if (CSettingForm* form = SettingForm())
        form->ForgetRulePage();
    m_force = 1;
    OnSelChangedConfigTree();
    return loaded == 0 ? 0 : E_FAIL;
}

int CDeviceForm::SaveSelConfigToFile()
{
    QTreeWidgetItem* configItem = nullptr;
    CDeviceConfig* config = SelectedConfigItem(configItem);
    if (!config)
        return E_FAIL;
    // A K3100 main unit is written as its device text, which has none of the checked settings.
    if (!IsDeviceTextConfig(config)) {
        const QString check = PrivateTempFile(kCheckCopyName);
        if (check.isEmpty())
            return E_FAIL;
        QFile::remove(check);
        if (config->SaveXML(check) != 0)
            return E_FAIL;
        XmlDocument document(check);
        if (!document.root)
            return E_FAIL;
        const QString report = CheckConfigXml(document.root);
        if (!report.isEmpty()) {
            Prompt(0, report, PromptKind::Error, this);
            return E_FAIL;
        }
    }
    const QString path = SaveFileDialog(LoadStr(kConfigFilterId));
    if (path.isEmpty())
        return 0;
    if (config->SaveXML(path) != 0 || !WriteCfgFileHeader(path)) {
        Prompt(kConfigNotWrittenId, FormatStringId(kConfigNotWrittenId, kConfigNotWrittenText, qUtf8Printable(path)),
               PromptKind::Ok, this);
        return E_FAIL;
    }
    QFile::setPermissions(path, kPrivateFilePermissions);
    return 0;
}

int CDeviceForm::OnDuplicate()
{
    if (!GetSelectedConfig())
        return E_FAIL;
    ShellDialogs().RunDuplicate(this);
    return 0;
}

int CDeviceForm::CopyConfigThroughTempFile(CDeviceConfig* config, const std::function<void()>& afterWrite)
{
    const QString temp = PrivateTempFile(kTempCopyName);
    if (temp.isEmpty())
        return E_FAIL;
    QFile::remove(temp);
    const bool written = config->SaveXML(temp) == 0;
    if (afterWrite)
        afterWrite();
    int result = E_FAIL;
    if (written)
        result = IsDeviceTextConfig(config) ? CreateDeviceConfigByTextFile(temp) : CreateDeviceConfigByXMLFile(temp, 0);
    QFile::remove(temp);
    return result == 0 ? 0 : E_FAIL;
}

int CDeviceForm::QuickDuplicate()
{
    QTreeWidgetItem* configItem = nullptr;
    CDeviceConfig* config = SelectedConfigItem(configItem);
    if (!config)
        return E_FAIL;
    setFocus();
    return CopyConfigThroughTempFile(config);
}

int CDeviceForm::DuplicateSelConfigEx(CDeviceConfig* config, int rename, int newAddress, int number, const QString& address)
{
    CDeviceConfigGroup* group = config ? config->GetGroup() : nullptr;
    if (!group)
        return E_FAIL;
    setFocus();
    CDeviceGeneralInfoProperty* info = GeneralInfoOf(config);
    CDeviceNetworkSettingProperty* network = NetworkOf(config);
    const QString oldName = info ? info->GetServerName() : QString();
    const QString oldAddress = network ? network->GetIpAddress() : QString();
    if (rename) {
        const int digits = number < 10 ? 1 : number < 100 ? 2 : number < 1000 ? 3 : 4;
        if (oldName.size() + digits > kMaxServerNameLength) {
            Prompt(kNameTooLongId, LoadStr(kNameTooLongId), PromptKind::TopmostWarning, this);
            return kNameTooLong;
        }
        const QString name = oldName + QString::number(number);
        if (group->IsServerNameUsed(config, name))
            return E_FAIL;
        if (info)
            info->SetServerName(name);
    }
    if (newAddress && network)
        network->SetIpAddress(address);
    // The copy is made from the file the source writes with the copy's name and address; the
    // source gets its own back at once, whatever the copy's fate.
    return CopyConfigThroughTempFile(config, [&] {
        if (rename && info)
            info->SetServerName(oldName);
        if (newAddress && network)
            network->SetIpAddress(oldAddress);
    });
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
    configItem->sortChildren(0, Qt::AscendingOrder);
}

void CDeviceForm::SortSlotItems(QTreeWidgetItem* item)
{
    if (!item)
        return;
    QList<QTreeWidgetItem*> children = item->takeChildren();
    std::stable_sort(children.begin(), children.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const CDeviceConfigSlot* x = ObjectOf(a).Slot();
        const CDeviceConfigSlot* y = ObjectOf(b).Slot();
        return (x ? x->GetSlotIndex() : 0) < (y ? y->GetSlotIndex() : 0);
    });
    item->addChildren(children);
    for (QTreeWidgetItem* child : children)
        SortSlotItems(child);
}

int CDeviceForm::DeleteSelConfig()
{
    QTreeWidgetItem* item = m_configTree->currentItem();
    const ShellObject selected = ObjectOf(item);
    CSettingForm* form = SettingForm();
    if (selected.kind == ShellObject::kConfig) {
        CDeviceConfig* config = selected.Config();
        CDeviceConfigGroup* group = config ? config->GetGroup() : nullptr;
        if (!group)
            return E_FAIL;
        if (form)
            form->ForgetObjects();
        delete item;
        group->RemoveDeviceConfig(config);
        if (form)
            form->ForgetRulePage();
        m_force = 1;
        OnSelChangedConfigTree();
        return 0;
    }
    if (selected.kind != ShellObject::kSlot || !selected.Slot())
        return E_FAIL;
    CDeviceConfigSlot* slot = selected.Slot();
    CDeviceConfig* config = slot->GetOwner();
    const int index = slot->GetSlotIndex();
    QStringList lines;
    config->BroadcastSlotRemoved(1, index, lines);
    if (!lines.isEmpty() && !ShellDialogs().RunConflict(LoadStr(kDeleteSlotCaptionId), LoadStr(kDeleteSlotTitleId), lines))
        return E_FAIL;
    lines.clear();
    config->BroadcastSlotRemoved(0, index, lines);
    for (const QString& line : lines)
        LogText(line);
    if (form)
        form->ForgetObjects();
    QTreeWidgetItem* configItem = item->parent();
    {
        const QSignalBlocker blocker(m_configTree);
        m_configTree->setCurrentItem(configItem);
        delete item;
    }
    config->RemoveExpansionSlot(index);
    RelabelSlotItems(configItem);
    m_force = 1;
    OnSelChangedConfigTree();
    return 0;
}

int CDeviceForm::OnDeleteConfigCommand()
{
    if (PromptId(kDeleteConfigQuestionId, PromptKind::OkCancel, this) != PromptAnswer::Ok)
        return E_FAIL;
    if (m_configTree->currentItem() == m_configRoot) {
        ClearConfigTree();
        return 0;
    }
    return DeleteSelConfig();
}

int CDeviceForm::OnSortExpansion()
{
    CDeviceConfig* config = GetSelectedConfig();
    QTreeWidgetItem* configItem = FindConfigItem(config);
    if (!configItem || !ShellDialogs().RunSortExpansion(this))
        return E_FAIL;
    // The settings tree's pages name slots by index, which the new order changed.
    if (CSettingForm* form = SettingForm())
        form->ForgetObjects();
    SortSlotItems(configItem);
    RelabelSlotItems(configItem);
    m_force = 1;
    ExpandTreeItemRecursive(configItem);
    m_configTree->setFocus();
    OnSelChangedConfigTree();
    return 0;
}

bool CDeviceForm::UpdateConfigCommandUI(int command, bool current) const
{
    if (m_configTree->isHidden())
        return false;
    const ShellObject selected = ObjectOf(m_configTree->currentItem());
    switch (selected.kind) {
    case ShellObject::kGroupMgr:
        if (command == kCmdAddConfig || command == kCmdAddFromFile)
            return true;
        return command == kCmdDeleteConfig && FirstGroupCount() > 0;
    case ShellObject::kConfig: {
        const CDeviceConfig* config = selected.Config();
        if (command == kCmdDuplicate || command == kCmdSaveToFile || command == kCmdLoadFromFile
            || command == kCmdDeleteConfig)
            return true;
        return command == kCmdAddConfig && config && config->SupportsExpansion()
               && config->GetSlotCount() <= config->GetSupportExpansionCount();
    }
    case ShellObject::kSlot: {
        const CDeviceConfigSlot* slot = selected.Slot();
        const CDeviceConfig* config = slot ? slot->GetOwner() : nullptr;
        const bool expandable = config && config->SupportsExpansion() && config->GetSlotCount() > 1;
        if (command == kCmdDeleteConfig)
            return expandable;
        if (command == kCmdSort)
            return expandable && config->GetSlotCount() != 2;
        return false;
    }
    default:
        return current;
    }
}

bool CDeviceForm::CanDelete() const
{
    if (!m_deviceTree->isHidden())
        return CDeviceMgr::GetInstance()->GetCount() > 0;
    return !m_configTree->isHidden() && FirstGroupCount() > 0;
}

bool CDeviceForm::RunConfigCommand(int command)
{
    switch (command) {
    case kCmdAddConfig:
        AddConfigCommand();
        return true;
    case kCmdAddSlot:
        AddExpansionSlot();
        return true;
    case kCmdInsertSlot:
        InsertExpansionSlot();
        return true;
    case kCmdAddFromFile:
        AddConfigFromFile();
        return true;
    case kCmdImportConfig:
        ImportConfigFile();
        return true;
    case kCmdLoadFromFile:
        ImportSelConfigFromFile();
        return true;
    case kCmdSaveToFile:
        SaveSelConfigToFile();
        return true;
    case kCmdDuplicate:
        OnDuplicate();
        return true;
    case kCmdDeleteConfig:
        OnDeleteConfigCommand();
        return true;
    case kCmdDeleteSelected:
    case kCmdDeleteSelected2:
        DeleteSelConfig();
        return true;
    case kCmdToolbarDelete:
        DeleteByFocus();
        return true;
    case kCmdClearConfigs:
        ClearConfigTree();
        return true;
    case kCmdSort:
        OnSortExpansion();
        return true;
    default:
        return false;
    }
}
