/*
 * Turns a ticked row's choice, a project configuration or a chosen file, into a copy on disk and
 * uploads that copy. The choice is kept on the device object: a non-zero configuration GUID stands
 * for a project configuration, a zero one for the key file path, and the cell handlers clear the
 * one when they set the other. BuildJobs reads that state, writes and checks the copy and queues a
 * job that carries the copy's name in its buffer. JobWorker then uploads it, and for an edge
 * controller restarts and reconnects before it waits for the device.
 */
#include "MassDeployImportPage.h"

#include "MassDeployRestartWait.h"
#include "MassDeploySession.h"

#include "ConfigFileFindings.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "GroupMgr.h"
#include "XmlChildren.h"

#include "CfgFile.h"
#include "Device.h"
#include "DeviceMgr.h"
#include "Folders.h"
#include "InCellListCtrl.h"
#include "LogSink.h"
#include "ModelProfiles.h"
#include "ProgramSettings.h"
#include "Prompter.h"
#include "SearchResultEntry.h"
#include "StringTable.h"
#include "TextHelpers.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"

#include "Korvu.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QShowEvent>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

const MassDeployColumn kColumns[] = {
    {CMassDeployImportPage::kColUserName, CMassDeployBasePage::IDS_USERNAME, 80},
    {CMassDeployImportPage::kColPassword, CMassDeployBasePage::IDS_PASSWORD, 80},
    {CMassDeployImportPage::kColConfig, CMassDeployImportPage::IDS_CONFIGURATION, 150},
    {CMassDeployImportPage::kColFile, CMassDeployImportPage::IDS_CONFIG_FILE, 150},
    {CMassDeployImportPage::kColLock, CMassDeployBasePage::IDS_LOCK, 40},
    {CMassDeployImportPage::kColResult, CMassDeployBasePage::IDS_RESULT, 80},
};

// The file kinds of an upload: with or without the network settings.
constexpr uint8_t kKindWithNetwork = 5;
constexpr uint8_t kKindWithoutNetwork = 10;
// A floor in milliseconds for the jobs and the page: a search timeout of 10 gives 25000, one of 40
// gives 40000.
constexpr int kPageTimeoutMs = 25000;
// PrepareJob raises the page's timeout to this when the job is for an edge controller, whose
// restart takes longer than an upload alone.
constexpr int kEdgePageTimeoutMs = 60000;

// Lets unique_ptr hand the parser back through its own release call instead of delete.
struct ParserRelease {
    void operator()(CXMLParser* parser) const { CXMLParser_Release(parser); }
};
using ParserHandle = std::unique_ptr<CXMLParser, ParserRelease>;

// Lower-case hexadecimal without leading zeros, so 0x0A1F becomes "0xa1f". Product ids are
// compared as text with slot ids and file attributes, so another form here would break those
// matches.
QString ProductIdText(const MODULE_LIST& record)
{
    return QString::asprintf("0x%x", record.ModHwId);
}

GuidBytes DeviceGuid(const CDevice& device)
{
    GuidBytes guid{};
    device.GetConfigGUID(guid.data());
    return guid;
}

// Packs the bytes lowest first, so 01 02 03 04 becomes the word 0x04030201. The order must agree
// with what DeviceGuid reads back, or FindConfigByGUID would not find the link again. The cast to
// uint32_t comes before the shift because a byte of 0x80 or more moved up by 24 does not fit a
// signed int.
void SetDeviceGuid(CDevice& device, const GuidBytes& guid)
{
    uint32_t words[4] = {};
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b)
            words[w] |= uint32_t(guid[size_t(4 * w + b)]) << (8 * b);
    device.SetConfigGUID(words[0], words[1], words[2], words[3]);
}

// The element that holds the configuration's parts: the "Product" of a saved configuration,
// else the document's root itself.
CXMLNode* ConfigurationElement(CXMLNode* root)
{
    CXMLNode* product = FirstChildNamed(root, QStringLiteral("Product"));
    return product ? product : root;
}

} // namespace

CMassDeployImportPage::CMassDeployImportPage(ILogSink* log, QWidget* parent) : CMassDeployBasePage(log, parent)
{
    setObjectName(QStringLiteral("CMassDeployImportPage"));
    InitColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

bool CMassDeployImportPage::IsApplyToAllColumn(int column) const
{
    return column == kColConfig || column == kColFile || column == kColUserName || column == kColPassword;
}

bool CMassDeployImportPage::IsEditableColumn(int column) const
{
    return column == kColConfig || column == kColFile || CMassDeployBasePage::IsEditableColumn(column);
}

// Row 7 gives "OVCFGTMP007.xml". The row number keeps the files of one run apart, but a later run
// uses the same names again.
QString CMassDeployImportPage::TemporaryFile(int row, QString* error)
{
    const QString folder = GetTempFolderPath(error);
    if (folder.isEmpty())
        return {};
    return folder + u'/' + QString::asprintf("%s%03d%s", "OVCFGTMP", row, ".xml");
}

// A zero GUID returns at once, so an unlinked device cannot match a configuration whose own GUID
// is zero. With duplicates the first in group order wins.
CDeviceConfig* CMassDeployImportPage::FindConfigByGUID(const CDevice& device)
{
    const GuidBytes linked = DeviceGuid(device);
    if (IsZeroGuid(linked))
        return nullptr;
    const QString text = GuidToText(linked);
    CGroupMgr* groups = CGroupMgr::GetInstance();
    for (int g = 0; g < groups->GetGroupCount(); ++g) {
        CDeviceConfigGroup* group = groups->GetGroup(g);
        for (int i = 0; group && i < group->GetCount(); ++i)
            if (CDeviceConfig* config = group->GetAt(i); config && ConfigGuidToText(config->GetGUID()) == text)
                return config;
    }
    return nullptr;
}

void CMassDeployImportPage::AddDeviceRow(CDevice* device, const QString& index)
{
    AddStandardRow(device, index);
    const int row = DeviceList()->GetItemCount() - 1;
    // When no row was added for this device, the last row is another device's, or there is none,
    // and must not get this configuration's name.
    if (row < 0 || DeviceOfRow(row) != device)
        return;
    m_rowFilling = true;
    const CDeviceConfig* config = FindConfigByGUID(*device);
    DeviceList()->SetItemText(row, kColConfig, config ? config->GetServerName() : QString());
    m_rowFilling = false;
}

// Spontaneous show events come from the window system, as when a minimised window is restored;
// they must not throw away files the user has just chosen.
void CMassDeployImportPage::showEvent(QShowEvent* event)
{
    // A file chosen earlier is chosen again; linked configurations stay.
    if (!event->spontaneous())
        for (int i = 0; i < CDeviceMgr::GetInstance()->GetCount(); ++i)
            CDeviceMgr::GetInstance()->GetAt(i)->SetKeyFilePath(QString());
    CMassDeployBasePage::showEvent(event);
}

// ---- the row's choices ----------------------------------------------------------------------------

void CMassDeployImportPage::FillConfigCombo(const CDevice& device)
{
    QComboBox* combo = CellCombo();
    combo->clear();
    const QString id = ProductIdText(device.GetRecord());
    const QString linked = IsZeroGuid(DeviceGuid(device)) ? QString() : GuidToText(DeviceGuid(device));
    int selected = -1;
    CGroupMgr* groups = CGroupMgr::GetInstance();
    for (int g = 0; g < groups->GetGroupCount(); ++g) {
        CDeviceConfigGroup* group = groups->GetGroup(g);
        for (int i = 0; group && i < group->GetCount(); ++i) {
            CDeviceConfig* config = group->GetAt(i);
            // Slot 0 is the main unit. Either of its two hardware ids may match, and a
            // configuration without that slot is not offered.
            CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
            if (!main || (main->GetHWID() != id && main->GetWTHWID() != id))
                continue;
            // The item carries the configuration's address as an integer, which OnCellComboEnded
            // turns back into a pointer, so the configuration must still exist when the choice is
            // made.
            combo->addItem(config->GetServerName(), QVariant::fromValue(reinterpret_cast<quintptr>(config)));
            if (!linked.isEmpty() && ConfigGuidToText(config->GetGUID()) == linked)
                selected = combo->count() - 1;
        }
    }
    // Still -1, which shows no selection, when the device has no link or its configuration is not
    // among those offered.
    combo->setCurrentIndex(selected);
}

void CMassDeployImportPage::OnListClick(int row, int column)
{
    CMassDeployBasePage::OnListClick(row, column);
    CDevice* device = DeviceOfRow(row);
    if (!device)
        return;
    if (column == kColConfig) {
        FillConfigCombo(*device);
        ShowCellCombo(row, column);
    } else if (column == kColFile) {
        ShowCellBrowse(row, column, QString::fromLatin1(kFileFilter));
    }
}

void CMassDeployImportPage::OnCellComboEnded(int row, int column, int index)
{
    update();
    CDevice* device = DeviceOfRow(row);
    // An index of -1 or past the end means nothing was chosen: the cell and the device keep what
    // they had.
    if (!device || index < 0 || index >= CellCombo()->count())
        return;
    DeviceList()->SetItemText(row, column, CellCombo()->itemText(index));
    if (column != kColConfig)
        return;
    auto* config = reinterpret_cast<CDeviceConfig*>(CellCombo()->itemData(index).value<quintptr>());
    device->SetConfig(config);
    // BuildJobs goes by the GUID, not by the pointer, so both are set together; a null
    // configuration writes the zero GUID, which means no link.
    SetDeviceGuid(*device, config ? config->GetGUID() : GuidBytes{});
    DeviceList()->SetItemText(row, kColFile, QString());
    device->SetKeyFilePath(QString());
}

void CMassDeployImportPage::OnCellBrowseEnded(int row, int column, const QString& path)
{
    update();
    CDevice* device = DeviceOfRow(row);
    if (!device || column != kColFile)
        return;
    // The earlier choice stays in force after the prompt, since nothing has been changed yet.
    if (path.isEmpty()) {
        Prompt(IDS_ILLEGAL_PATH, LoadStr(IDS_ILLEGAL_PATH), PromptKind::Ok, this);
        return;
    }
    DeviceList()->SetItemText(row, column, path);
    device->SetKeyFilePath(path);
    DeviceList()->SetItemText(row, kColConfig, QString());
    // BuildJobs looks at the GUID before the path, so a link left here would send the old
    // configuration in place of this file.
    SetDeviceGuid(*device, GuidBytes{});
    device->SetConfig(nullptr);
}

// ---- the jobs ----------------------------------------------------------------------------------------

void CMassDeployImportPage::FailRow(int row, const QString& text)
{
    // Serves rows that get no job, so the cell and the log are written directly. The number is the
    // row's index, counted from 0. The text is filled in last, so a percent sign in it is not
    // taken for a placeholder.
    DeviceList()->SetItemText(row, kColResult, QStringLiteral("Failed"));
    if (Log())
        Log()->AddLog(QStringLiteral("No.%1 %2\r\n").arg(row).arg(text));
}

bool CMassDeployImportPage::CheckConfigFile(CXMLNode* root, const MassDeployJob& job)
{
    // Findings are collected instead of stopping at the first, so one pass tells the user all that
    // was found.
    QString report;
    auto finding = [&report, &job](const QString& text) { report += QStringLiteral("No.%1 %2\r\n").arg(job.row).arg(text); };
    const QString productId = ProductIdText(*job.record);

    // A document without this element passes unchecked for its model. One that has it but carries
    // neither attribute, or a different id, is a mismatch.
    if (CXMLNode* system = FirstChildNamed(root, QStringLiteral("SystemInformation"))) {
        bool matches = false;
        for (CXMLNodeAttr* attr = system->GetFirstAttr(); attr && !matches; attr = system->GetNextAttr()) {
            const QString name = attr->GetName();
            if ((name == QLatin1String("ModHwId") || name == QLatin1String("wModHwId")) && attr->GetValue() == productId)
                matches = true;
        }
        if (!matches)
            finding(LoadStr(IDS_MODEL_MISMATCH));
    }
    // Only attributes that are present are judged; a missing one gives no finding. A password of
    // three characters is too short, one of four passes.
    if (CXMLNode* general = FirstChildNamed(root, QStringLiteral("DeviceGeneralSetting"))) {
        for (CXMLNodeAttr* attr = general->GetFirstAttr(); attr; attr = general->GetNextAttr()) {
            const QString name = attr->GetName();
            const QString value = attr->GetValue();
            if (name == QLatin1String("UserName")) {
                if (value.isEmpty())
                    finding(LoadStr(IDS_LOGIN_REQUIRED));
                else if (value.contains(u' '))
                    finding(LoadStr(IDS_NO_SPACE));
            } else if (name == QLatin1String("Password")) {
                if (value.isEmpty())
                    finding(LoadStr(IDS_LOGIN_REQUIRED));
                else if (value.size() <= 3)
                    finding(LoadStr(IDS_PASSWORD_SHORT));
            }
        }
    }
    CXMLNode* service = FirstChildNamed(root, QStringLiteral("ServiceConfiguration"));
    if (HasModbusOverlap(service))
        finding(LoadStr(IDS_MODBUS_OVERLAPPED));
    // The numbers follow the message's line break: rules 2 and 5 put "2, 5, " on the line below
    // it.
    const std::vector<int> incomplete = IncompleteRules(service);
    if (!incomplete.empty()) {
        finding(LoadStr(IDS_INCOMPLETE_RULE));
        for (int rule : incomplete)
            report += QStringLiteral("%1, ").arg(rule);
    }
    if (report.isEmpty())
        return false;
    if (Log())
        Log()->AddLog(report);
    return true;
}

void CMassDeployImportPage::BuildJobs(int type)
{
    CInCellListCtrl* list = DeviceList();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        CDevice* device = DeviceOfRow(row);
        if (!list->GetCheck(row) || !device)
            continue;
        // The cells tell whether a choice was made at all; the GUID further down tells which kind
        // it is.
        if (list->GetItemText(row, kColConfig).isEmpty() && list->GetItemText(row, kColFile).isEmpty()) {
            FailRow(row, LoadStr(IDS_SELECT_FIRST));
            continue;
        }
        auto job = std::make_unique<MassDeployJob>();
        InitJob(*job, row, type);
        job->timeoutMs = static_cast<uint32_t>(std::max(kPageTimeoutMs, GetSearchTimeout() * 1000));
        // The job sends the bytes it checked: its own copy in the private temporary folder.
        QString refused;
        const QString temporary = TemporaryFile(row, &refused);
        if (temporary.isEmpty()) {
            FailRow(row, refused);
            continue;
        }
        const std::u16string temporaryText = temporary.toStdU16String();
        // Copies at most 259 characters. The buffer starts zeroed, so its last element stays the
        // terminator that JobWorker needs to read the name back.
        std::copy_n(temporaryText.begin(), std::min(temporaryText.size(), std::size(job->buffer) - 1), job->buffer);
        MakeFolderPath(QFileInfo(temporary).absolutePath());
        // A file left by an earlier run for this row would otherwise stand in for the new one if
        // the read or the save below fails.
        QFile::remove(temporary);
        QString path;
        if (IsZeroGuid(DeviceGuid(*device))) {
            path = device->GetKeyFilePath();
            QFile chosen(path);
            if (chosen.open(QIODevice::ReadOnly))
                WriteFileAtomic(temporary, chosen.readAll());
        } else {
            CDeviceConfig* config = FindConfigByGUID(*device);
            if (!config) {
                // The linked configuration has left the project: there is nothing to write.
                FailRow(row, LoadStr(IDS_SELECT_FIRST));
                continue;
            }
            // The device will remember the temporary name here, whereas for a chosen file it keeps
            // the user's own path.
            path = temporary;
            // SaveXML returns 0 on success, and the header is added only to a file that was saved.
            if (config->SaveXML(temporary) == 0)
                WriteCfgFileHeader(temporary);
        }
        const QString model = FindModelNameByProductId(ProductIdText(*job->record));
        if (IsK3100Model(model)) {
            device->SetKeyFilePath(path);
            continue;
        }
        // Each step needs the one before: VerifyCfgFile accepts the copy and names the file to
        // parse, the parser loads that, and CheckConfigFile looks at its contents. The root is
        // used only while the parser is alive.
        if (!IsiQ8810Model(model)) {
            QString working;
            bool sound = VerifyCfgFile(temporary, false, &working);
            if (sound) {
                ParserHandle parser(CXMLParser_New());
                CXMLNode* root = nullptr;
                sound = parser && parser->Load(working, &root) == 0 && root
                        && !CheckConfigFile(ConfigurationElement(root), *job);
            }
            // Findings are already in the log by now, so such a row shows them first and this
            // general text after them.
            if (!sound) {
                FailRow(row, LoadStr(IDS_DAMAGED));
                continue;
            }
        }
        device->SetKeyFilePath(path);
        // The job belongs to the queue from here on; the local pointer is empty after the move.
        QueueJob(std::move(job));
    }
}

int CMassDeployImportPage::Run()
{
    const RunColumns columns{kColLock, kColResult, kColAddress};
    BeginRun(columns);
    // Same formula as each job's own timeout, set before the batches start so that PrepareJob can
    // only raise it from there.
    SetPageTimeout(std::max(kPageTimeoutMs, GetSearchTimeout() * 1000));
    return RunBatches(MassFunction_UpdateConfig, columns, QString::fromLatin1(kFinalLine));
}

void CMassDeployImportPage::PrepareJob(MassDeployJob& job)
{
    // Keeps the address the record had, because the worker may put a new one into job.address.
    CopyFixedText(job.oldIp, job.record->IP);
    if (IsEdgeControllerRecord(*job.record))
        RaisePageTimeout(kEdgePageTimeoutMs);
}

void CMassDeployImportPage::JobWorker(MassDeployJob& job)
{
    if (!ConnectDeviceAndVerify(job))
        return;
    const MODULE_LIST& record = *job.record;
    const bool edge = IsEdgeControllerRecord(record);
    const std::u16string file(job.buffer);
    char before[MassDeployJob::kAddressBytes];
    // The restart step needs the address from before the upload as well as the one the controller
    // will have afterwards, and job.address may be replaced just below.
    std::memcpy(before, job.address, sizeof before);
    if (job.overwriteNetwork && edge && QFileInfo(QString::fromStdU16String(file)).size() > 0) {
        // The controller takes the address its file gives it; the row follows when the job is shown.
        char address[MassDeployJob::kAddressBytes] = {};
        if (Korvu_GetCfgIpAddress(job.handle, file.c_str(), address) == 0)
            CopyFixedText(job.address, address);
    }
    job.result = Korvu_UploadFile_Ex(job.handle, file.c_str(), "",
                                     job.overwriteNetwork ? kKindWithNetwork : kKindWithoutNetwork,
                                     &EmptyTransferCallback);
    // A failed upload ends the job with its code; the controller must not be restarted for a file
    // it did not take.
    if (job.result != 0)
        return;
    // For this firmware the job ends with the upload's success, without waiting for a report from
    // the device.
    if (IsEarlyFirstSeriesFirmware(record))
        return;
    if (edge) {
        EdgeRestartPlan plan;
        plan.settleMs = 3000;
        plan.attempts = 10;
        plan.renewAddressEntry = true;
        // Without a new connection there is nothing to wait on, so the job ends here.
        if (!RestartAndReconnect(job, plan, before))
            return;
    }
    // Other models arrive here straight from the upload, on the connection they already had.
    WaitForDeviceReady(job);
}
