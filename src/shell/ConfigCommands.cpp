/*
 * Carries out the configuration tree's commands: creating, importing, saving, duplicating,
 * deleting and sorting configurations and their slots. Run maps a command number to a handler,
 * which takes its target from the tree's current item, changes the model and then brings the tree
 * items into line. A file being read is checked first and then goes through a reader into the
 * tree; a duplicate takes the same readers by way of a temporary file. Where slots or
 * configurations are replaced or removed, the settings form must forget its objects first, because
 * its pages refer to them.
 */
#include "ConfigCommands.h"

#include "AddDeviceConfigDlg.h"
#include "ConfigFileChecks.h"
#include "ConfigFileReader.h"
#include "ConfigXmlDocument.h"
#include "DeviceForm.h"
#include "PaneLogSink.h"
#include "SettingForm.h"
#include "ShellDialogs.h"

#include "CfgFile.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "FileDialogs.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "HeadProperties.h"
#include "MessageText.h"
#include "ModelFileChecks.h"
#include "ModelProfiles.h"
#include "Prompter.h"
#include "ResultCodes.h"
#include "ShellObject.h"
#include "StringTable.h"
#include "WidgetHelpers.h"
#include "XMLNode.h"
#include "XMLParser.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QFile>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kDamagedConfigId = 700;
constexpr int kConfigFilterId = 1103;
constexpr int kModelMismatchId = 1161;
constexpr int kSlotsFullId = 2132;
constexpr int kDeleteSlotCaptionId = 601;
constexpr int kDeleteSlotTitleId = 591;
constexpr int kNameTooLongId = 5770;
constexpr int kOverwriteQuestionId = 5925;
constexpr int kDeleteConfigQuestionId = 5955;
constexpr int kConfigNotWrittenId = 9590;
// The one %s takes the UTF-8 path, so a changed text must keep exactly that placeholder.
constexpr char kConfigNotWrittenText[] = "The configuration could not be written to %s.";
const QString kTempCopyName = QStringLiteral("Temp.cfg");
const QString kCheckCopyName = QStringLiteral("OVCFGTMP.xml");

// Slot 0, the main unit, decides the format for the whole configuration. No configuration or no
// main unit counts as XML.
bool IsDeviceTextConfig(const CDeviceConfig* config)
{
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    return head && head->IsK3100Model();
}

CDeviceConfigGroup* FirstGroup()
{
    return CGroupMgr::GetInstance()->GetGroup(0);
}

// The checked copy of a chosen configuration file, removed with the command that made it.
struct CheckedCopy {
    // VerifyCfgFile gets the address of path and may point it at another file, so readers must use
    // path and not original once the check is done.
    explicit CheckedCopy(const QString& chosen) : original(chosen), path(chosen) { sound = VerifyCfgFile(chosen, false, &path); }
    ~CheckedCopy()
    {
        // While path still equals original there is no copy, and the user's own file must stay.
        if (!path.isEmpty() && path != original)
            QFile::remove(path);
    }
    // Two objects with the same path would let the first one destroyed remove the file the other
    // still reads.
    CheckedCopy(const CheckedCopy&) = delete;
    CheckedCopy& operator=(const CheckedCopy&) = delete;

    QString original;
    QString path;
    bool sound = false;
};

// A file of the user's private temporary folder; empty when that folder is refused.
QString PrivateTempFile(const QString& name)
{
    // An empty folder has to stay an empty result: joined with Temp.cfg it would give /Temp.cfg, a
    // file at the root.
    const QString folder = UserTempFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + name;
}

} // namespace

int CConfigCommands::ConfigurationCount()
{
    const CDeviceConfigGroup* group = FirstGroup();
    return group ? group->GetCount() : 0;
}

// Puts a configuration that was read into the tree and passes the reader's result on unchanged, so
// callers can still tell kNotConfigXml from other failures. The item output is null after a failed
// read.
int CConfigCommands::InsertReadConfig(int result, CDeviceConfig* config, QTreeWidgetItem** item)
{
    QTreeWidgetItem* made = result == 0 ? m_form->InsertConfigWithSlots(config) : nullptr;
    if (item)
        *item = made;
    return result;
}

// The rule page and the Modbus check come only after a good read and after the tree has its items.
// A failed read leaves the tree as it was.
int CConfigCommands::CreateDeviceConfigByXMLFile(const QString& path, int keepGuid, QTreeWidgetItem** item)
{
    CDeviceConfig* config = nullptr;
    const int read = CConfigFileReader(m_form).ReadXmlFile(path, keepGuid, &config);
    const int result = InsertReadConfig(read, config, item);
    if (result == 0) {
        m_form->CreateRulePageFor(config);
        CheckModbusOverlap(config);
    }
    return result;
}

// Unlike the XML path, this one makes no rule page and runs no Modbus check.
int CConfigCommands::CreateDeviceConfigByTextFile(const QString& path, QTreeWidgetItem** item)
{
    CDeviceConfig* config = nullptr;
    const int read = CConfigFileReader(m_form).ReadTextFile(path, &config);
    return InsertReadConfig(read, config, item);
}

// The selection decides what is added: on a configuration a slot at its end, on a slot a new one
// right after it, and on anything else a whole new configuration.
int CConfigCommands::AddConfigCommand()
{
    const ShellObject selected = CDeviceForm::ObjectOf(m_form->ConfigTree()->currentItem());
    if (selected.kind == ShellObject::kConfig)
        return AddExpansionSlot();
    if (selected.kind == ShellObject::kSlot)
        return InsertExpansionSlot();
    // Goes into the dialog as the model to preselect and is read afterwards as the user's choice.
    QString model = CAddDeviceConfigDlg::kDefaultModel;
    CDeviceConfigGroup* group = FirstGroup();
    if (!group || !ShellDialogs().RunAddDeviceConfig(CAddDeviceConfigDlg::kMainUnits, nullptr, model))
        return E_FAIL;
    CDeviceConfig* config = group->AddDeviceConfig(model);
    CConfigFileReader::ApplyGroupNameRules(group, config, true);
    if (QTreeWidgetItem* item = m_form->InsertConfigItem(m_form->ConfigRoot(), config))
        m_form->ConfigTree()->setCurrentItem(item);
    return 0;
}

// Sets item to the current tree item whatever its kind, so only the returned pointer tells whether
// a configuration is selected.
CDeviceConfig* CConfigCommands::SelectedConfigItem(QTreeWidgetItem*& item) const
{
    item = m_form->ConfigTree()->currentItem();
    return CDeviceForm::ObjectOf(item).kind == ShellObject::kConfig ? CDeviceForm::ObjectOf(item).Config() : nullptr;
}

// Also tells the user when there is no room, so call it only when a slot is really about to be
// added. The configuration must not be null.
bool CConfigCommands::SlotsFull(const CDeviceConfig* config)
{
    // The main unit takes one slot of its own, hence the extra one. With support for 4 modules, a
    // count of 4 leaves room for one more and a count of 5 is full.
    if (config->GetSlotCount() < config->GetSupportExpansionCount() + 1)
        return false;
    PromptId(kSlotsFullId, PromptKind::Ok, m_form);
    return true;
}

int CConfigCommands::AddExpansionSlot()
{
    QTreeWidgetItem* configItem = nullptr;
    CDeviceConfig* config = SelectedConfigItem(configItem);
    if (!config || SlotsFull(config))
        return E_FAIL;
    QString model = CAddDeviceConfigDlg::kDefaultModel;
    if (!ShellDialogs().RunAddDeviceConfig(CAddDeviceConfigDlg::kExpansionModules, m_form, model))
        return E_FAIL;
    // The slot count is the next free index: a main unit with two modules has 3 slots, and the new
    // one goes to index 3.
    CDeviceConfigSlot* slot = config->AddDeviceConfigSlot(model, config->GetSlotCount(), false, 1);
    QTreeWidgetItem* item = m_form->InsertSlotItem(configItem, config, slot);
    ExpandTreeItemRecursive(configItem);
    m_form->SelectConfigTreeItem(item);
    CheckModbusOverlap(config);
    return 0;
}

// Finds the configuration through the selected slot's owner and its tree item through the slot
// item's parent. Both are needed, one for the model and one for the display.
int CConfigCommands::InsertExpansionSlot()
{
    QTreeWidgetItem* slotItem = m_form->ConfigTree()->currentItem();
    CDeviceConfigSlot* selected = CDeviceForm::ObjectOf(slotItem).Slot();
    CDeviceConfig* config = selected ? selected->GetOwner() : nullptr;
    QTreeWidgetItem* configItem = slotItem ? slotItem->parent() : nullptr;
    if (!config || !configItem || SlotsFull(config))
        return E_FAIL;
    QString model = CAddDeviceConfigDlg::kDefaultModel;
    if (!ShellDialogs().RunAddDeviceConfig(CAddDeviceConfigDlg::kExpansionModules, m_form, model))
        return E_FAIL;
    // The model puts a new module in the place of the slot it is given: the one after the
    // selected slot, or after the last when the selected one is the last.
    CDeviceConfigSlot* next = config->GetSlot(selected->GetSlotIndex() + 1);
    CDeviceConfigSlot* slot = next ? config->InsertExpansionSlot(next, model)
                                   : config->AddDeviceConfigSlot(model, config->GetSlotCount(), false, 1);
    if (!slot)
        return E_FAIL;
    m_form->InsertSlotItem(configItem, config, slot);
    // The slots behind the new one have moved up by one, so their labels are out of date.
    m_form->RelabelSlotItems(configItem);
    m_form->HandSelectionAgain();
    CheckModbusOverlap(config);
    return 0;
}

// Accepts only a file that passes the check and reads as XML; a device text is not tried here. A
// file that fails the check is logged without a message box.
int CConfigCommands::ImportConfigFile()
{
    const QString path = OpenFileDialog(LoadStr(kConfigFilterId));
    if (path.isEmpty())
        return E_FAIL;
    // Has to live until the read is over, because its destructor removes the copy being read.
    const CheckedCopy working(path);
    if (!working.sound) {
        CPaneLogSink().AddLog(LoadStr(kDamagedConfigId));
        return E_FAIL;
    }
    return CreateDeviceConfigByXMLFile(working.path, 0) == 0 ? 0 : E_FAIL;
}

// Tries the XML reader on a file that passes the check and falls back to the device text reader. A
// file that fails the check goes straight to the text reader, unless it starts with the container
// header, in which case it is refused.
int CConfigCommands::AddConfigFromFile()
{
    const QString path = OpenFileDialog(LoadStr(kConfigFilterId));
    if (path.isEmpty())
        return E_FAIL;
    const CheckedCopy working(path);
    const bool sound = working.sound;
    // This start value sends a file without a container header, for which the XML reader never
    // runs, on to the text reader below.
    int result = CConfigFileReader::kNotConfigXml;
    QTreeWidgetItem* item = nullptr;
    if (sound) {
        result = CreateDeviceConfigByXMLFile(working.path, 0, &item);
    } else if (StartsWithCfgHeader(path)) {
        // A container whose check value fails: neither reader may trust its content.
        CPaneLogSink().AddLog(LoadStr(kDamagedConfigId));
        PromptId(kDamagedConfigId, PromptKind::Error, m_form);
        return E_FAIL;
    }
    // Only this result leads to the text reader. An XML configuration that fails for another
    // reason is not tried again as text.
    if (result == CConfigFileReader::kNotConfigXml) {
        // A device text, plain or inside a sound container.
        result = CreateDeviceConfigByTextFile(sound ? working.path : path, &item);
        if (result == E_FAIL || result == CConfigFileReader::kNotConfigXml)
            PromptId(kDamagedConfigId, PromptKind::Error, m_form);
    }
    if (result != 0)
        return E_FAIL;
    if (item)
        m_form->ConfigTree()->setCurrentItem(item);
    return 0;
}

// Replaces the settings of the selected configuration but keeps its object and its tree item. The
// model must match, and for an XML file the user must agree before anything is changed.
int CConfigCommands::ImportSelConfigFromFile()
{
    QTreeWidgetItem* configItem = nullptr;
    CDeviceConfig* config = SelectedConfigItem(configItem);
    if (!config)
        return E_FAIL;
    const QString path = OpenFileDialog(LoadStr(kConfigFilterId));
    if (path.isEmpty())
        return E_FAIL;
    CDeviceConfigSlot* head = config->GetSlot(0);
    // A K3100 main unit loads device text straight from the chosen file and returns here, so the
    // checked copy and the rebuilding of the slot items below apply to XML configurations only.
    if (IsK3100Model(head->GetModelString())) {
        if (!CheckImportModelType(head->GetModelName(), path))
            return E_FAIL;
        return config->LoadTextExport(path) == 0 ? 0 : E_FAIL;
    }

    const CheckedCopy working(path);
    if (!working.sound) {
        CPaneLogSink().AddLog(LoadStr(kDamagedConfigId));
        return E_FAIL;
    }
    const CConfigXmlDocument document(working.path);
    if (!document.SystemInformation())
        return E_FAIL;
    const QString model = document.Model();
    // Checked before the overwrite question, so the user is not asked about a file that cannot be
    // loaded anyway.
    if (model != head->GetModelString()) {
        PromptId(kModelMismatchId, PromptKind::Ok, m_form);
        return E_FAIL;
    }
    if (PromptId(kOverwriteQuestionId, PromptKind::OkCancel, m_form) != PromptAnswer::Ok)
        return E_FAIL;

    // Kept aside and set once loading is done, since the main slot that carries the version is
    // itself replaced.
    const QString version = document.Version();
    // The configuration as it stands, to put back when the file's settings are refused.
    const QString previousVersion = config->GetSlot(0) ? config->GetSlot(0)->GetConfigVersion() : QString();
    const QByteArray previous = config->MakeXML();
    // The settings tree's pages hold the slots that the reload replaces.
    if (CSettingForm* form = m_form->SettingForm())
        form->ForgetObjects();
    {
        // With signals on, deleting the items would report selection changes while their slots are
        // about to be replaced. The selection moves to the configuration item first, so that no
        // deleted item is the current one.
        const QSignalBlocker blocker(m_form->ConfigTree());
        m_form->ConfigTree()->setCurrentItem(configItem);
        // The children are detached and then deleted; the configuration item itself stays for the
        // new slots.
        qDeleteAll(configItem->takeChildren());
    }
    int loaded = config->LoadXML(document.Root(), 1, 0);
    if (loaded != 0) {
        // Puts the old settings back from the XML taken before the load. The result of this second
        // load is not kept in loaded, so the command still reports failure and the old version is
        // chosen below.
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = nullptr;
        if (parser && parser->Parse(previous, &root) == 0)
            config->LoadXML(root, 1, 1);
        if (parser)
            CXMLParser_Release(parser);
        PromptId(kDamagedConfigId, PromptKind::Ok, m_form);
    }
    config->GetSlot(0)->SetConfigVersion(loaded == 0 ? version : previousVersion);
    // Starts at 1 because the configuration item stands for the main unit. It runs after a refused
    // file too, as the old slot items are gone in both cases.
    for (int p = 1; p < config->GetSlotCount(); ++p)
        m_form->InsertSlotItem(configItem, config, config->GetSlotAt(p));
    CConfigFileReader::ApplyGroupNameRules(FirstGroup(), config, false);
    config->UpdateTreeLabel();
    if (CSettingForm* form = m_form->SettingForm())
        form->ForgetRulePage();
    // The selection was changed while signals were blocked, so the form has to be given it
    // explicitly.
    m_form->HandSelectionAgain();
    return loaded == 0 ? 0 : E_FAIL;
}

// Writes a trial copy, reads it back and checks it before asking for a file name, so settings that
// fail the check never reach a file the user chose.
int CConfigCommands::SaveSelConfigToFile()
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
        // A copy left by an earlier save must not be taken for this one.
        QFile::remove(check);
        if (config->SaveXML(check) != 0)
            return E_FAIL;
        const CConfigXmlDocument document(check);
        if (!document.Root())
            return E_FAIL;
        // An empty report means the check found nothing to object to; any text is shown to the
        // user and stops the save.
        const QString report = CConfigFileChecks::CheckConfigXml(document.Root());
        if (!report.isEmpty()) {
            Prompt(0, report, PromptKind::Error, m_form);
            return E_FAIL;
        }
    }
    const QString path = SaveFileDialog(LoadStr(kConfigFilterId));
    // Cancelling here counts as success, unlike cancelling the open dialogs, which gives E_FAIL.
    if (path.isEmpty())
        return 0;
    // The header goes onto the finished file, so the save comes first; if it fails, no header is
    // written.
    if (config->SaveXML(path) != 0 || !WriteCfgFileHeader(path)) {
        Prompt(kConfigNotWrittenId, FormatStringId(kConfigNotWrittenId, kConfigNotWrittenText, qUtf8Printable(path)),
               PromptKind::Ok, m_form);
        return E_FAIL;
    }
    QFile::setPermissions(path, kPrivateFilePermissions);
    return 0;
}

// Only opens the dialog. The result is 0 however the dialog ends.
int CConfigCommands::OnDuplicate()
{
    if (!m_form->GetSelectedConfig())
        return E_FAIL;
    ShellDialogs().RunDuplicate(m_form);
    return 0;
}

// Duplicates by saving the configuration and reading the file back as a new one. afterWrite runs
// between the two steps, even when the save failed, so a caller can undo changes meant only for
// the written file.
int CConfigCommands::CopyConfigThroughTempFile(CDeviceConfig* config, const std::function<void()>& afterWrite)
{
    const QString temp = PrivateTempFile(kTempCopyName);
    if (temp.isEmpty())
        return E_FAIL;
    QFile::remove(temp);
    const bool written = config->SaveXML(temp) == 0;
    if (afterWrite)
        afterWrite();
    // Stands as the result when the file could not be written, and neither reader is then called.
    int result = E_FAIL;
    // The reader must match what SaveXML wrote: device text for a K3100 main unit, XML for the
    // others.
    if (written)
        result = IsDeviceTextConfig(config) ? CreateDeviceConfigByTextFile(temp) : CreateDeviceConfigByXMLFile(temp, 0);
    QFile::remove(temp);
    return result == 0 ? 0 : E_FAIL;
}

// Copies without a dialog and without changing the name or address in the written file.
int CConfigCommands::QuickDuplicate()
{
    QTreeWidgetItem* configItem = nullptr;
    CDeviceConfig* config = SelectedConfigItem(configItem);
    if (!config)
        return E_FAIL;
    m_form->setFocus();
    return CopyConfigThroughTempFile(config);
}

// Gives the source the copy's name and address for as long as the file is being written. The
// refusals over the name come before the first change, so they leave the source untouched.
int CConfigCommands::DuplicateSelConfigEx(CDeviceConfig* config, int rename, int newAddress, int number, const QString& address)
{
    CDeviceConfigGroup* group = config ? config->GetGroup() : nullptr;
    if (!group)
        return E_FAIL;
    m_form->setFocus();
    CDeviceGeneralInfoProperty* info = GeneralInfoOf(config);
    CDeviceNetworkSettingProperty* network = NetworkOf(config);
    const QString oldName = info ? info->GetServerName() : QString();
    const QString oldAddress = network ? network->GetIpAddress() : QString();
    if (rename) {
        // The number of characters the suffix adds: 7 adds one, 42 adds two and 1000 adds four. A
        // name two characters below the limit still takes 42, as reaching the limit exactly is
        // allowed.
        const int digits = number < 10 ? 1 : number < 100 ? 2 : number < 1000 ? 3 : 4;
        if (oldName.size() + digits > kMaxServerNameLength) {
            Prompt(kNameTooLongId, LoadStr(kNameTooLongId), PromptKind::TopmostWarning, m_form);
            // A result of its own, so the caller can tell a name that is too long from other
            // failures.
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
        // Capturing by reference works because the callback runs inside the call, while the old
        // name and address are still in scope. The conditions mirror those of the changes above,
        // so only what was changed is put back.
        if (rename && info)
            info->SetServerName(oldName);
        if (newAddress && network)
            network->SetIpAddress(oldAddress);
    });
}

// Removes the selected configuration or slot without asking for general confirmation; only a slot
// whose removal affects other settings brings up a dialog.
int CConfigCommands::DeleteSelConfig()
{
    QTreeWidgetItem* item = m_form->ConfigTree()->currentItem();
    const ShellObject selected = CDeviceForm::ObjectOf(item);
    CSettingForm* form = m_form->SettingForm();
    if (selected.kind == ShellObject::kConfig) {
        CDeviceConfig* config = selected.Config();
        CDeviceConfigGroup* group = config ? config->GetGroup() : nullptr;
        if (!group)
            return E_FAIL;
        if (form)
            form->ForgetObjects();
        // The item goes before the configuration it refers to, so the tree never holds an item for
        // a removed configuration.
        delete item;
        group->RemoveDeviceConfig(config);
        if (form)
            form->ForgetRulePage();
        m_form->HandSelectionAgain();
        return 0;
    }
    if (selected.kind != ShellObject::kSlot || !selected.Slot())
        return E_FAIL;
    CDeviceConfigSlot* slot = selected.Slot();
    CDeviceConfig* config = slot->GetOwner();
    // Taken now because it is needed for the removal at the end, after the slot's tree item is
    // gone.
    const int index = slot->GetSlotIndex();
    QStringList lines;
    // The first pass, with 1, collects the lines shown to the user while the removal can still be
    // cancelled. The second, with 0, follows once the user agrees or there was nothing to show,
    // and its lines go to the log.
    config->BroadcastSlotRemoved(1, index, lines);
    if (!lines.isEmpty() && !ShellDialogs().RunConflict(LoadStr(kDeleteSlotCaptionId), LoadStr(kDeleteSlotTitleId), lines))
        return E_FAIL;
    // Emptied so that the log gets the lines of the second pass only.
    lines.clear();
    config->BroadcastSlotRemoved(0, index, lines);
    for (const QString& line : lines)
        CPaneLogSink().AddLog(line);
    if (form)
        form->ForgetObjects();
    // Has to be read before the item is deleted.
    QTreeWidgetItem* configItem = item->parent();
    {
        const QSignalBlocker blocker(m_form->ConfigTree());
        m_form->ConfigTree()->setCurrentItem(configItem);
        delete item;
    }
    config->RemoveExpansionSlot(index);
    // Slots behind the removed one move down by one, so their labels must be made again.
    m_form->RelabelSlotItems(configItem);
    m_form->HandSelectionAgain();
    return 0;
}

// Asks once and then either clears the whole tree, when its root is selected, or deletes the
// selected object.
int CConfigCommands::OnDeleteConfigCommand()
{
    if (PromptId(kDeleteConfigQuestionId, PromptKind::OkCancel, m_form) != PromptAnswer::Ok)
        return E_FAIL;
    if (m_form->ConfigTree()->currentItem() == m_form->ConfigRoot()) {
        m_form->ClearConfigTree();
        return 0;
    }
    return DeleteSelConfig();
}

// The dialog changes the order in the model; the steps after it make the tree follow.
int CConfigCommands::OnSortExpansion()
{
    CDeviceConfig* config = m_form->GetSelectedConfig();
    QTreeWidgetItem* configItem = m_form->FindConfigItem(config);
    if (!configItem || !ShellDialogs().RunSortExpansion(m_form))
        return E_FAIL;
    // The settings tree's pages name slots by index, which the new order changed.
    if (CSettingForm* form = m_form->SettingForm())
        form->ForgetObjects();
    // Items are put in order before they are labelled, so that each label fits the item's new
    // place.
    m_form->SortSlotItems(configItem);
    m_form->RelabelSlotItems(configItem);
    ExpandTreeItemRecursive(configItem);
    m_form->ConfigTree()->setFocus();
    m_form->HandSelectionAgain();
    return 0;
}

// Tells whether a command is available for the current selection. The value passed in comes back
// only for kinds of object not handled here; a hidden tree makes everything unavailable.
bool CConfigCommands::UpdateConfigCommandUI(int command, bool current) const
{
    if (m_form->ConfigTree()->isHidden())
        return false;
    const ShellObject selected = CDeviceForm::ObjectOf(m_form->ConfigTree()->currentItem());
    switch (selected.kind) {
    case ShellObject::kGroupMgr:
        if (command == kAddConfig || command == kAddFromFile)
            return true;
        // Deleting at the root clears all configurations, so it needs at least one.
        return command == kDeleteConfig && ConfigurationCount() > 0;
    case ShellObject::kConfig: {
        const CDeviceConfig* config = selected.Config();
        if (command == kDuplicate || command == kSaveToFile || command == kLoadFromFile
            || command == kDeleteConfig)
            return true;
        // The same limit as in SlotsFull, without its message: with support for 4 modules, 4 slots
        // allow an add and 5 do not.
        return command == kAddConfig && config && config->SupportsExpansion()
               && config->GetSlotCount() <= config->GetSupportExpansionCount();
    }
    case ShellObject::kSlot: {
        const CDeviceConfigSlot* slot = selected.Slot();
        const CDeviceConfig* config = slot ? slot->GetOwner() : nullptr;
        // More than one slot means at least one module besides the main unit.
        const bool expandable = config && config->SupportsExpansion() && config->GetSlotCount() > 1;
        if (command == kDeleteConfig)
            return expandable;
        // Together with the count above 1 this asks for three slots or more: a single module has
        // no order to change.
        if (command == kSort)
            return expandable && config->GetSlotCount() != 2;
        return false;
    }
    default:
        return current;
    }
}

// Returns whether the command number is known, not whether the command succeeded; the handlers'
// results are dropped.
bool CConfigCommands::Run(int command)
{
    switch (command) {
    case kAddConfig:
        AddConfigCommand();
        return true;
    case kAddSlot:
        AddExpansionSlot();
        return true;
    case kInsertSlot:
        InsertExpansionSlot();
        return true;
    case kAddFromFile:
        AddConfigFromFile();
        return true;
    case kImportConfig:
        ImportConfigFile();
        return true;
    case kLoadFromFile:
        ImportSelConfigFromFile();
        return true;
    case kSaveToFile:
        SaveSelConfigToFile();
        return true;
    case kDuplicate:
        OnDuplicate();
        return true;
    case kDeleteConfig:
        OnDeleteConfigCommand();
        return true;
    // These two skip the question that kDeleteConfig asks first.
    case kDeleteSelected:
    case kDeleteSelected2:
        DeleteSelConfig();
        return true;
    case kToolbarDelete:
        m_form->DeleteByFocus();
        return true;
    case kClearConfigs:
        m_form->ClearConfigTree();
        return true;
    case kSort:
        OnSortExpansion();
        return true;
    default:
        return false;
    }
}

// Reports overlapping addresses in a message box and in the log but changes nothing, so the action
// that led here stands.
void CConfigCommands::CheckModbusOverlap(CDeviceConfig* config)
{
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    // Null when the main unit has no such property or it is of another type, and there is then
    // nothing to check.
    auto* modbus = head ? dynamic_cast<CDeviceModbusSettingProperty*>(head->GetPropertyByType(kPropModbus)) : nullptr;
    if (!modbus)
        return;
    const QString report = modbus->CheckAddressOverlap();
    if (report.isEmpty())
        return;
    Prompt(0, report, PromptKind::Error, m_form);
    CPaneLogSink().AddLog(report);
}
