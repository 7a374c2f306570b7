/*
 * Fills a device table, turns ticked rows into jobs and runs those jobs in batches of worker
 * threads, while derived pages supply the columns, rows and worker body through virtual calls.
 * Each row carries its device pointer as item data, and typed logins go straight into that device,
 * so the table can be rebuilt without losing them. A run goes from clearing results to building
 * jobs, starting the library, then starting, showing, reporting and joining one batch after
 * another. Workers handle their own job and its state, while cells, device records and the log are
 * updated afterwards on the user-interface thread. The row-filling flag keeps table changes made
 * by the code from being taken for user actions.
 */
#include "MassDeployBasePage.h"

#include "MassDeployContainer.h"
#include "MassDeploySession.h"

#include "DeviceForm.h"
#include "PaneAccessors.h"

#include "Device.h"
#include "DeviceMgr.h"
#include "FileDialogs.h"
#include "InCellListCtrl.h"
#include "K3100Protocol.h"
#include "KorvuReturnText.h"
#include "LogSink.h"
#include "ModelProfiles.h"
#include "NarrowText.h"
#include "ProgramSettings.h"
#include "Prompter.h"
#include "SearchResultEntry.h"
#include "StringTable.h"
#include "TextHelpers.h"
#include "ToolProgressBarDlg.h"
#include "WorkWaits.h"

#include "AddressChecks.h"
#include "Clock.h"
#include "Dalvo.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The in-cell edit shows this character for each typed character of a password.
const QString kPasswordEchoStyle = QStringLiteral("QLineEdit { lineedit-password-character: 9679; }");

template <size_t N>
QString FieldText(const char (&field)[N])
{
    // N is deduced from the array type, so the field's own size goes along with it. Getters that
    // return a pointer cannot come through here; their callers pass the size themselves, such as
    // kLoginMax + 1.
    return FromNarrowField(field, N);
}

// Stores a typed login through the setter and wipes the converted copy, so no login stays in
// memory the page has let go of.
template <typename Setter>
void StoreNarrow(const QString& typed, Setter store)
{
    QByteArray narrow = ToNarrow(typed);
    // The setter must take its own copy of the bytes before it returns, because the buffer is
    // zeroed on the next line.
    store(narrow.constData(), static_cast<int>(narrow.size()));
    narrow.fill('\0');
}

} // namespace

// The first number of each entry is the position at which InitColumns inserts the column, so it
// has to agree with the kCol constants that the rest of the code uses as indexes.
const MassDeployColumn CMassDeployBasePage::kIdentityColumns[kIdentityColumnCount] = {
    {kColTick, IDS_TICK, 32},          {kColNumber, IDS_NUMBER, 30},      {kColDeviceName, IDS_DEVICE_NAME, 150},
    {kColModelName, IDS_MODEL_NAME, 80}, {kColAddress, IDS_IP_ADDRESS, 130}, {kColGateway, IDS_GATEWAY_ADDRESS, 150},
    {kColMac, IDS_MAC_ADDRESS, 130},
};

// The search time-out is kept in seconds and the page works in milliseconds, so 5 becomes 5000.
// RunJobs sets the value again at the start of each run.
CMassDeployBasePage::CMassDeployBasePage(ILogSink* log, QWidget* parent)
    : CSettingPage(parent), m_log(log), m_pageTimeoutMs(GetSearchTimeout() * 1000)
{
    m_list = new CInCellListCtrl(this);
    m_list->setObjectName(QString::number(IDC_DEVICE_LIST));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The virtual predicate is asked when the list needs the answer, not now. During construction
    // the call would reach the base version and miss the columns a derived page adds.
    m_list->SetHotCells([this](int, int column) { return IsEditableColumn(column); });
    m_list->CellEdit()->setStyleSheet(kPasswordEchoStyle);
    connect(m_list, &CListCtrl::ItemChanged, this, &CMassDeployBasePage::OnItemChanged);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CMassDeployBasePage::OnSelectionChanged);
    connect(m_list, &CInCellListCtrl::CellClicked, this, [this](int row, int column) { OnListClick(row, column); });
    connect(m_list, &CInCellListCtrl::CellEditEnded, this,
            [this](int row, int column, const QString& text) { OnCellEditEnded(row, column, text); });
    connect(m_list, &CInCellListCtrl::CellListEnded, this,
            [this](int row, int column, int index) { OnCellComboEnded(row, column, index); });
    connect(m_list, &CInCellListCtrl::CellBrowseEnded, this,
            [this](int row, int column, const QString& path) { OnCellBrowseEnded(row, column, path); });
    // Mouse events of an item view arrive at its viewport, so the filter has to sit there to see
    // clicks beside the rows.
    m_list->viewport()->installEventFilter(this);
}

CMassDeployBasePage::~CMassDeployBasePage()
{
    m_jobs.Clear();
}

void CMassDeployBasePage::RefreshOperationPage()
{
    if (m_container)
        m_container->RefreshOperationPage();
}

void CMassDeployBasePage::SetCancelRequested(bool requested)
{
    m_cancelRequested = requested;
}

void CMassDeployBasePage::SetContainer(IMassDeployContainer* container)
{
    m_container = container;
}

// ---- columns and rows ------------------------------------------------------------------------

void CMassDeployBasePage::InitColumns(const MassDeployColumn* table, int count)
{
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | CListCtrl::LVS_EX_DOUBLEBUFFER | CListCtrl::LVS_EX_FLATSB
                             | CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_CHECKBOXES
                             | CListCtrl::LVS_EX_GRIDLINES);
    // The combined table is kept because ColumnOfHeader and AddStandardRow search it later; a page
    // must therefore call this before it adds rows.
    m_columns.assign(std::begin(kIdentityColumns), std::end(kIdentityColumns));
    m_columns.insert(m_columns.end(), table, table + count);
    for (const MassDeployColumn& entry : m_columns)
        m_list->InsertColumn(entry.column, LoadStr(entry.stringId), CListCtrl::LVCFMT_LEFT, entry.width);
    m_list->Init();
    // Sorting moves rows, so a row's position says nothing about the device's place in the device
    // list. Code that needs the device has to ask DeviceOfRow.
    for (int column : {kColDeviceName, kColModelName, kColMac})
        m_list->SetColumnSort(column, CListCtrlEx::SORT_TOGGLE, CListCtrlEx::SORT_TEXT_NOCASE);
}

// The first column with the header wins. Callers must test for -1 before using the result as a
// column, as a page may lack "Lock" or "Result".
int CMassDeployBasePage::ColumnOfHeader(int stringId) const
{
    for (const MassDeployColumn& entry : m_columns)
        if (entry.stringId == stringId)
            return entry.column;
    return -1;
}

int CMassDeployBasePage::InsertDeviceRow(const QString& firstCellText, CDevice* device)
{
    // The pointer is stored as a plain number and the list does not own the device. The rows have
    // to be rebuilt before a device they point to goes away.
    return m_list->AppendItem(firstCellText, reinterpret_cast<quintptr>(device));
}

CDevice* CMassDeployBasePage::DeviceOfRow(int row) const
{
    return reinterpret_cast<CDevice*>(m_list->GetItemData(row));
}

QString CMassDeployBasePage::GetModelName(uint16_t productId)
{
    return ModelDisplayName(productId);
}

QString CMassDeployBasePage::MaskedText(const char* password)
{
    // Only the length of the password reaches the cell text. The pointer must not be null, since
    // strlen reads through it.
    return QString(static_cast<qsizetype>(std::strlen(password)), QChar(kMaskChar));
}

QString CMassDeployBasePage::ShownName(const CDevice& device)
{
    const QString name = FieldText(device.GetRecord().ServerName);
    // Both texts go in with a single arg call, so a "%1" inside a gateway or device name is not
    // taken for a placeholder.
    return device.IsFromGateway() ? QStringLiteral("%1 - %2").arg(device.GetGatewayName(), name) : name;
}

bool CMassDeployBasePage::IsK3100Device(const CDevice& device)
{
    // The series is told by the class of the device's protocol object, not by its product id, so
    // classes derived from CK3100Protocol count as well.
    return dynamic_cast<const CK3100Protocol*>(&device.GetProtocol()) != nullptr;
}

void CMassDeployBasePage::AddStandardRow(CDevice* device, const QString& index)
{
    // While the flag is set, OnItemChanged and OnSelectionChanged return at once, so a half-filled
    // row cannot switch buttons or change the current device. Every way out of this method must
    // clear it again, including the early return below.
    m_rowFilling = true;
    const int row = InsertDeviceRow(QString(), device);
    if (row < 0) {
        m_rowFilling = false;
        return;
    }
    const MODULE_LIST& record = device->GetRecord();
    const QString name = ShownName(*device);
    QString gateway = QStringLiteral("-");
    if (device->IsFromGateway()) {
        gateway = QStringLiteral("%1:%2").arg(FromNarrowField(device->GetGatewayIP(), CDevice::kGatewayIpMax + 1))
                      .arg(device->GetGatewayPort());
    }
    const uint8_t* mac = record.MAC;
    m_list->SetItemText(row, kColNumber, index);
    m_list->SetItemText(row, kColDeviceName, name);
    m_list->SetItemText(row, kColModelName, GetModelName(record.ModHwId));
    m_list->SetItemText(row, kColAddress, FieldText(record.IP));
    m_list->SetItemText(row, kColGateway, gateway);
    m_list->SetItemText(row, kColMac, QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2],
                                                        mac[3], mac[4], mac[5]));
    // The login cells are found through the page's predicates, so the same code fills them
    // wherever the page's table puts them. The password cell gets mask characters; the password
    // itself stays in the device.
    for (const MassDeployColumn& entry : m_columns) {
        if (IsUserNameColumn(entry.column))
            m_list->SetItemText(row, entry.column, FromNarrowField(device->GetUserName(), CDevice::kLoginMax + 1));
        else if (IsPasswordColumn(entry.column))
            m_list->SetItemText(row, entry.column, MaskedText(device->GetPassword()));
    }
    const int lock = ColumnOfHeader(IDS_LOCK);
    if (lock >= 0) {
        // A stored password comes first and shows the row as unlocked. Without one, a K3100 device
        // follows its record's LockMode, so 0 gives unlocked, and other devices show as locked
        // until a login is typed.
        bool locked = true;
        if (device->GetPassword()[0])
            locked = false;
        else if (IsK3100Device(*device))
            locked = record.LockMode != 0;
        m_list->SetItemText(row, lock, LoadStr(locked ? IDS_LOCKED : IDS_UNLOCKED));
    }
    // A page that takes a new value in an identity cell (an address, a name) keeps it editable.
    for (int column = kColNumber; column <= kColMac; ++column)
        if (!IsEditableColumn(column))
            m_list->SetReadOnlyCell(row, column);
    for (int header : {IDS_LOCK, IDS_RESULT})
        if (const int column = ColumnOfHeader(header); column >= 0)
            m_list->SetReadOnlyCell(row, column);
    m_rowFilling = false;
}

void CMassDeployBasePage::LoadDevices(const ModelProfile* profile)
{
    // The flag covers only the deletion, as AddStandardRow sets and clears it itself for each row.
    // The current device is dropped too, because the row it came from no longer exists.
    m_rowFilling = true;
    m_list->DeleteAllItems();
    m_currentDevice = nullptr;
    m_rowFilling = false;
    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    for (int i = 0; i < devices->GetCount(); ++i) {
        CDevice* device = devices->GetAt(i);
        if (profile) {
            // The id is compared as text, ignoring case: product id 0x1A2B is formatted as
            // "0x1a2b" and still matches a profile that says "0x1A2B". One match among the four
            // ids is enough.
            const QString id = QString::asprintf("0x%x", device->GetRecord().ModHwId);
            const bool matches = id.compare(profile->HWID, Qt::CaseInsensitive) == 0
                                 || id.compare(profile->WTHWID, Qt::CaseInsensitive) == 0
                                 || id.compare(profile->CHWID, Qt::CaseInsensitive) == 0
                                 || id.compare(profile->CWTHWID, Qt::CaseInsensitive) == 0;
            if (!matches)
                continue;
        }
        // The number passed on is the place in the device list, so a filtered list can have gaps:
        // if only devices 0 and 3 match, the rows are given "0" and "3".
        AddDeviceRow(device, QString::number(i));
    }
    // A rebuilt list has no tick and no selection.
    EnableSubmit(HasCheckedRow());
    EnableApplyToAll(false);
}

void CMassDeployBasePage::ResetRows()
{
    m_rowFilling = true;
    m_list->DeleteAllItems();
    m_rowFilling = false;
    m_currentDevice = nullptr;
    // The pane is looked up here and kept; until this has run, m_deviceForm is null and
    // ReportJobResult skips the relabelling.
    m_deviceForm = GetDeviceForm();
}

// ---- ticks and buttons -------------------------------------------------------------------------

bool CMassDeployBasePage::HasCheckedRow() const
{
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        if (m_list->GetCheck(row))
            return true;
    return false;
}

bool CMassDeployBasePage::HasSingleCheckedRow() const
{
    int ticked = 0;
    // Counting stops at the second tick, since any number above one gives the same answer.
    for (int row = 0; row < m_list->GetItemCount() && ticked < 2; ++row)
        if (m_list->GetCheck(row))
            ++ticked;
    return ticked == 1;
}

int CMassDeployBasePage::SelectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void CMassDeployBasePage::EnableSubmit(bool enable)
{
    if (m_container)
        m_container->EnableSubmit(enable);
}

void CMassDeployBasePage::EnableApplyToAll(bool enable)
{
    if (m_container)
        m_container->EnableApplyToAll(enable);
}

void CMassDeployBasePage::UpdateButtons()
{
    const bool ticked = HasCheckedRow();
    // This goes through the virtual SubmitAllowed, so a page can ask for more than one ticked row,
    // while "Apply to All" needs both a tick and a selected row as its source.
    EnableSubmit(SubmitAllowed());
    const int selected = SelectedRow();
    if (selected >= 0) {
        EnableApplyToAll(ticked);
        m_currentDevice = DeviceOfRow(selected);
    } else {
        // The current device is left as it was when the selection goes away, so CurrentDevice can
        // still name the last row used.
        EnableApplyToAll(false);
    }
}

void CMassDeployBasePage::OnItemChanged(int row, int, unsigned)
{
    // The row is checked against the item count as well, so a change reported for a row outside
    // the list does nothing.
    if (m_rowFilling || row < 0 || row >= m_list->GetItemCount())
        return;
    UpdateButtons();
}

void CMassDeployBasePage::OnSelectionChanged()
{
    if (m_rowFilling)
        return;
    UpdateButtons();
}

// ---- in-cell editing ------------------------------------------------------------------------------

QLineEdit* CMassDeployBasePage::CellEdit() const
{
    return m_list->CellEdit();
}

QComboBox* CMassDeployBasePage::CellCombo() const
{
    return m_list->CellList();
}

bool CMassDeployBasePage::IsEditableColumn(int column) const
{
    return IsUserNameColumn(column) || IsPasswordColumn(column) || IsNewUserNameColumn(column)
           || IsNewPasswordColumn(column);
}

void CMassDeployBasePage::SetPasswordEcho(bool on)
{
    m_list->CellEdit()->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void CMassDeployBasePage::ShowCellEdit(int row, int column)
{
    m_list->BeginCellEdit(row, column, kCellTextLimit);
}

void CMassDeployBasePage::ShowCellCombo(int row, int column)
{
    m_list->BeginCellList(row, column);
}

void CMassDeployBasePage::ShowCellBrowse(int row, int column, const QString& filter)
{
    m_list->BeginCellBrowse(row, column, [filter] { return OpenFileDialog(filter); });
}

void CMassDeployBasePage::OnListClick(int row, int column)
{
    CDevice* device = DeviceOfRow(row);
    if (!device)
        return;
    // The device becomes current even when no editor opens, so a derived page can rely on
    // CurrentDevice after calling this for its own columns.
    m_currentDevice = device;
    // Echo is reset first because one edit serves all cells; otherwise a user name edited after a
    // password could appear masked.
    SetPasswordEcho(false);
    const bool login = IsUserNameColumn(column) || IsPasswordColumn(column);
    if (!login || IsK3100Device(*device))
        return;
    if (IsPasswordColumn(column)) {
        // The cell is emptied before the edit opens on its text. Otherwise the edit would start
        // with mask characters, which CommitLoginCell refuses. Leaving the edit empty keeps the
        // stored password, and the commit puts the mask back.
        m_list->SetItemText(row, column, QString());
        SetPasswordEcho(true);
    }
    ShowCellEdit(row, column);
}

void CMassDeployBasePage::OnCellEditEnded(int row, int column, const QString& text)
{
    update();
    if (IsUserNameColumn(column) || IsPasswordColumn(column) || IsNewUserNameColumn(column)
        || IsNewPasswordColumn(column))
        m_list->SetItemText(row, column, CommitLoginCell(row, column, text));
    // The typed login leaves the hidden edit (and its undo history) with the commit.
    m_list->CellEdit()->setText(QString());
    // Normal echo returns only after the text is cleared, so a typed password is not shown in
    // plain characters on the way.
    SetPasswordEcho(false);
}

void CMassDeployBasePage::OnCellComboEnded(int, int, int)
{
}

void CMassDeployBasePage::OnCellBrowseEnded(int row, int column, const QString& path)
{
    update();
    CDevice* device = DeviceOfRow(row);
    // Cancelling the picker gives an empty path and leaves both the cell and the device's earlier
    // file as they were.
    if (!device || path.isEmpty() || !IsFileColumn(column))
        return;
    m_list->SetItemText(row, column, path);
    device->SetKeyFilePath(path);
}

bool CMassDeployBasePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        int row = -1;
        // A release that hits no cell, such as in the empty area below the last row, disables
        // "Apply to All". The event is then passed on, so the list still handles it.
        if (!m_list->SubItemHitTest(static_cast<QMouseEvent*>(event)->position().toPoint(), &row, nullptr))
            EnableApplyToAll(false);
    }
    return CSettingPage::eventFilter(watched, event);
}

// ---- Apply to All -------------------------------------------------------------------------------

void CMassDeployBasePage::ApplyToAll()
{
    const int selected = SelectedRow();
    CDevice* source = DeviceOfRow(selected);
    if (selected < 0 || !source)
        return;
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        CDevice* target = DeviceOfRow(row);
        // The source row is skipped, and so are unticked rows; the source itself need not be
        // ticked.
        if (row == selected || !target || !m_list->GetCheck(row))
            continue;
        for (int column = kColDeviceName; column < m_list->columnCount(); ++column) {
            if (!IsApplyToAllColumn(column))
                continue;
            // The cell text and the device field behind it are copied separately. For a password
            // the cell gives only mask characters, so the real value has to come from the source
            // device below.
            m_list->SetItemText(row, column, m_list->GetItemText(selected, column));
            auto copy = [](const char* text, auto store) { store(text, static_cast<int>(std::strlen(text))); };
            if (IsUserNameColumn(column))
                copy(source->GetUserName(), [target](const char* t, int n) { target->SetUserName(t, n); });
            if (IsPasswordColumn(column))
                copy(source->GetPassword(), [target](const char* t, int n) { target->SetPassword(t, n); });
            if (IsConfigColumn(column)) {
                target->SetConfig(source->GetConfig());
                uint8_t guid[16];
                source->GetConfigGUID(guid);
                // SetConfigGUID takes four words while GetConfigGUID gives 16 bytes, so each group
                // of four is joined with the lowest byte first: 78 56 34 12 becomes 0x12345678.
                uint32_t words[4] = {};
                for (int w = 0; w < 4; ++w)
                    for (int b = 0; b < 4; ++b)
                        words[w] |= uint32_t(guid[4 * w + b]) << (8 * b);
                target->SetConfigGUID(words[0], words[1], words[2], words[3]);
            }
            if (IsNewUserNameColumn(column))
                copy(source->GetUserName2(), [target](const char* t, int n) { target->SetUserName2(t, n); });
            if (IsNewPasswordColumn(column))
                copy(source->GetPassword2(), [target](const char* t, int n) { target->SetPassword2(t, n); });
            if (IsFileColumn(column))
                target->SetKeyFilePath(source->GetKeyFilePath());
        }
    }
}

// ---- typed logins --------------------------------------------------------------------------------

QString CMassDeployBasePage::CommitLoginCell(int row, int column, const QString& typed)
{
    CDevice* device = DeviceOfRow(row);
    if (!device)
        return QString();
    if (IsUserNameColumn(column)) {
        if (!typed.isEmpty())
            StoreNarrow(typed, [device](const char* text, int length) { device->SetUserName(text, length); });
        // The cell shows what the device now holds, not what was typed, so the row and the device
        // agree even when nothing was stored.
        return FromNarrowField(device->GetUserName(), CDevice::kLoginMax + 1);
    }
    if (IsNewUserNameColumn(column)) {
        if (!typed.isEmpty())
            StoreNarrow(typed, [device](const char* text, int length) { device->SetUserName2(text, length); });
        return FromNarrowField(device->GetUserName2(), CDevice::kLoginMax + 1);
    }
    const bool second = IsNewPasswordColumn(column);
    if (IsPasswordColumn(column) || second) {
        // A mask character means the text may be the masked display and not a password, so it is
        // not stored. Typing "abc" stores three characters and the cell shows three mask
        // characters; an empty text changes nothing.
        if (typed.contains(QChar(kMaskChar))) {
            if (m_log)
                m_log->AddLog(LoadStr(IDS_INVALID_PASSWORD));
        } else if (!typed.isEmpty()) {
            StoreNarrow(typed, [device, second](const char* text, int length) {
                if (second)
                    device->SetPassword2(text, length);
                else
                    device->SetPassword(text, length);
            });
        }
        return MaskedText(second ? device->GetPassword2() : device->GetPassword());
    }
    // Columns that hold no login get their present text back, so a stray call leaves the cell
    // unchanged.
    return m_list->GetItemText(row, column);
}

// ---- the window -----------------------------------------------------------------------------------

void CMassDeployBasePage::showEvent(QShowEvent* event)
{
    CSettingPage::showEvent(event);
    // The window coming back from the task bar shows nothing new: ticks stay.
    if (!event->spontaneous())
        LoadDevices(nullptr);
}

void CMassDeployBasePage::resizeEvent(QResizeEvent* event)
{
    CSettingPage::resizeEvent(event);
    m_list->setGeometry(rect());
}

void CMassDeployBasePage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
}

// ---- the job engine ------------------------------------------------------------------------------

namespace {

enum { IDS_KORVU_INIT = 5329 };
// How often the user-interface thread looks at a job that outlasted the window, and at workers
// that are about to end.
constexpr uint32_t kResultPollMs = 200;
// Shorter than the result poll because the workers waited for here have finished their jobs and
// only need to leave their threads.
constexpr uint32_t kThreadPollMs = 10;
constexpr char kFirmwareCompatibility[] =
    "Compatibility issue between the firmware and service setting. When firmware version is updated to the later "
    "version from v1.3 and prior versions, there are two conditions where the error can be detected:\r\n   - The "
    "HTTPs cannot operate with other services at the same time under v1.3 and prior versions.\r\n   - The unsigned "
    "WORD/DWORD in Modbus RTU is not supported in v1.3 and prior versions.\r\nPlease check service setting to meet "
    "the requirements in v1.3 and prior version. If the error cannot be solved, please restore the device to "
    "factory default settings.";
constexpr int32_t kFirmwareServiceConflict = 0x8119;

QString ModelNameOf(const MODULE_LIST& record)
{
    return FindModelNameByProductId(QString::asprintf("0x%x", record.ModHwId));
}

QString MacText(const uint8_t* mac)
{
    return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

// Takes the writable search record, as the record reached through a job is used read-only.
void SetRecordAddress(CDevice& device, const char* address)
{
    CopyFixedText(device.GetSearchRecord()->record.IP, address);
}

} // namespace

void CMassDeployBasePage::InitJob(MassDeployJob& job, int row, int type) const
{
    job.type = type;
    job.row = row;
    job.handle = 0;
    job.result = 0;
    job.loginFailed = 0;
    job.overwriteNetwork = m_overwriteNetwork;
    job.SetState(MassDeployJob::kPending);
    job.log.clear();
    job.path.clear();
    std::memset(job.buffer, 0, sizeof job.buffer);
    // The connect time-out has a floor of ten seconds: a search time-out of 3 gives 10000 ms, one
    // of 15 gives 15000 ms.
    job.timeoutMs = static_cast<uint32_t>(std::max(10000, GetSearchTimeout() * 1000));
    job.device = DeviceOfRow(row);
    // This points into the device and is no copy, so the device must outlive the job. The address
    // below is a copy, which lets a worker change it without touching the record; ReportJobResult
    // compares the two later.
    job.record = job.device ? &job.device->GetRecord() : nullptr;
    if (job.record)
        CopyFixedText(job.address, job.record->IP);
}

void CMassDeployBasePage::QueueJob(std::unique_ptr<MassDeployJob> job)
{
    m_jobs.QueueJob(std::move(job));
}

// Judged by length alone: "C:" has two characters and brings up the prompt, "C:/" has three and
// passes. Whether the folder exists is not checked here.
bool CMassDeployBasePage::AskForMissingFolder()
{
    // Fewer characters than a drive and its separator name no folder yet.
    if (m_folder.size() >= 3)
        return true;
    Prompt(IDS_SELECT_FOLDER, LoadStr(IDS_SELECT_FOLDER), PromptKind::Ok, this);
    return false;
}

void CMassDeployBasePage::AddRowUnlessK3100(CDevice* device)
{
    // The count is taken before the row is appended, so numbering starts at 0 and skipped devices
    // leave no gap, unlike the device-list index in LoadDevices.
    if (!IsK3100Device(*device))
        AddStandardRow(device, QString::number(m_list->GetItemCount()));
}

bool CMassDeployBasePage::OutputPath(MassDeployJob& job, QString& refusal) const
{
    const MODULE_LIST& record = *job.record;
    // Both texts come from outside (a search answer, a model file) and become part of a path.
    const QString ip = FieldText(record.IP);
    if (!IsValidIPAddress(ip)) {
        refusal = QStringLiteral("The IP address \"%1\" cannot name an output file.").arg(ip);
        return false;
    }
    QString name = GetModelName(record.ModHwId);
    // A slash in a model name would start a subfolder, so "A/B" becomes "A_B" in the file name.
    name.replace(u'/', u'_');
    name += QStringLiteral("_%1_%2").arg(ip, MacText(record.MAC));
    if (job.type == MassFunction_GetConfig)
        name += QStringLiteral(".cfg");
    else if (job.type == MassFunction_Certificate)
        name += QStringLiteral(".crt");
    else
        name += QDateTime::fromMSecsSinceEpoch(Clock().NowUnixMs()).toString(QStringLiteral("_yyyy-MM-dd_HH-mm-ss"))
                + QStringLiteral(".txt");
    const QString path = m_folder + u'/' + name;
    // Last check on the finished path: its directory must equal the chosen folder. job.path is set
    // only after this, so a refused job keeps the empty path from InitJob.
    if (QFileInfo(path).absoluteDir() != QDir(m_folder)) {
        refusal = QStringLiteral("The output file \"%1\" would not lie in the output folder.").arg(name);
        return false;
    }
    job.path = path;
    return true;
}

void CMassDeployBasePage::BuildJobs(int type)
{
    const int resultColumn = ColumnOfHeader(IDS_RESULT);
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        if (!m_list->GetCheck(row) || !DeviceOfRow(row))
            continue;
        auto job = std::make_unique<MassDeployJob>();
        InitJob(*job, row, type);
        // Dropped after InitJob because the device is read from the job; the unqueued job is freed
        // when the pointer goes out of scope.
        if (IsK3100Device(*job->device))
            continue;
        const bool named = type == MassFunction_GetConfig || type == MassFunction_SystemLog || type == MassFunction_Certificate;
        QString refusal;
        // A row whose file cannot be named is marked and logged here and gets no job, so the other
        // ticked rows still run. BeginRun must come before this, as it empties the result cells.
        if (named && NamesOutputFiles() && !OutputPath(*job, refusal)) {
            if (resultColumn >= 0)
                m_list->SetItemText(row, resultColumn, QStringLiteral("Failed"));
            if (m_log)
                m_log->AddLog(QStringLiteral("No.%1 %2\r\n").arg(row).arg(refusal));
            continue;
        }
        QueueJob(std::move(job));
    }
}

// Also called from the progress thread, so the running list must not change until
// ShowBatchProgress has joined that thread. Cancelled jobs count as ended.
bool CMassDeployBasePage::BatchEnded() const
{
    for (const std::unique_ptr<MassDeployJob>& job : m_jobs.Running())
        if (job->State() == MassDeployJob::kPending)
            return false;
    return true;
}

void CMassDeployBasePage::StartWorkers(std::vector<std::thread>& threads, std::atomic<int>& running)
{
    std::vector<MassDeployJob*> pending;
    for (const std::unique_ptr<MassDeployJob>& job : m_jobs.Running())
        if (job->State() == MassDeployJob::kPending) {
            // Comes before any thread starts and before ShowBatchProgress reads the page time-out,
            // so a page may still change the job or raise the time-out here.
            PrepareJob(*job);
            pending.push_back(job.get());
        }
    if (pending.empty())
        return;
    // The jobs start in batch order; a worker that ends takes the next job not yet started.
    auto next = std::make_shared<std::atomic<size_t>>(0);
    const size_t count = std::min<size_t>(pending.size(), kMaxWorkers);
    // Set before the first thread exists; a worker that ended early would otherwise count down
    // first and have its step overwritten.
    running = static_cast<int>(count);
    for (size_t i = 0; i < count; ++i) {
        // The counter is shared and fetch_add hands out each index once. With 100 pending jobs, 64
        // workers take indexes 0 to 63, and index 64 goes to whichever asks next. The running
        // count is captured by reference, so the caller must join the threads before it goes out
        // of scope.
        threads.emplace_back([this, pending, next, &running] {
            for (size_t index = next->fetch_add(1); index < pending.size(); index = next->fetch_add(1)) {
                JobWorker(*pending[index]);
                // Set only after the worker body has returned, since the user-interface thread
                // reads the job's results once the state is no longer pending.
                pending[index]->SetState(MassDeployJob::kDone);
            }
            running.fetch_sub(1);
        });
    }
}

void CMassDeployBasePage::ShowBatchProgress()
{
    // The window takes reports from its construction on, so none of the ticker's is missed.
    CToolProgressBarDlg window(CToolProgressBarDlg::kModeDeployment, this);
    // The span becomes one-second steps, with part seconds dropped: 5000 ms gives 5 steps, 7500 ms
    // gives 7. The ticker can end sooner once no job of the batch is pending.
    const int steps = m_pageTimeoutMs / 1000;
    std::thread ticker([this, steps] {
        StepProgress(steps, 1000, [this] { return m_batchOver.load() != 0 || BatchEnded(); });
    });
    window.exec();
    // The ticker's last act is the report of 100 that closed the window.
    ticker.join();
}

void CMassDeployBasePage::ReportJobResult(MassDeployJob& job, const RunColumns& columns)
{
    // The progress window can close when its time is up while a worker is still busy. The wait
    // keeps the window handling events but lets no input through, so the rows stay as they are.
    while (job.State() == MassDeployJob::kPending)
        WaitWithEventsNoInput(kResultPollMs);
    const int row = job.row;
    // A cancelled job has no outcome, so its log, lock cell and record are left alone.
    if (job.State() == MassDeployJob::kCancelled) {
        m_list->SetItemText(row, columns.result, QStringLiteral("Cancel"));
        return;
    }
    if (m_log && !job.log.isEmpty())
        m_log->AddLog(job.log);
    m_list->SetItemText(row, columns.lock, LoadStr(job.loginFailed ? IDS_LOCKED : IDS_UNLOCKED));
    CDevice& device = *job.device;
    const QString model = ModelNameOf(*job.record);
    if (job.result == 0) {
        m_list->SetItemText(row, columns.result, QStringLiteral("Success"));
        switch (job.type) {
        case MassFunction_UpdateConfig:
            // A device that took its file's address: the record follows only now.
            if (job.overwriteNetwork) {
                SetRecordAddress(device, job.address);
                m_list->SetItemText(row, columns.ip, FieldText(job.record->IP));
            }
            break;
        case MassFunction_ChangeIP:
            // For this job type the path holds the new address as text. Fifteen characters is the
            // longest dotted IPv4 form, so anything longer is not written to the record.
            if (job.path.size() <= 15)
                SetRecordAddress(device, job.path.toLatin1().constData());
            break;
        case MassFunction_FactoryDefault: {
            const char* address =
                IsiQ8810Model(model) || IsK3100Model(model) ? "192.168.127.254" : "192.168.127.253";
            SetRecordAddress(device, address);
            m_list->SetItemText(row, columns.ip, QString::fromLatin1(address));
            break;
        }
        case MassFunction_ChangeName: {
            char (&name)[60] = device.GetSearchRecord()->record.ServerName;
            // The name is cut to 31 bytes and the 60-byte field is zeroed first, so no rest of a
            // longer old name remains and the text ends in a zero.
            QByteArray narrow = ToNarrow(job.path).left(31);
            std::memset(name, 0, sizeof name);
            std::memcpy(name, narrow.constData(), static_cast<size_t>(narrow.size()));
            break;
        }
        default:
            break;
        }
        if (m_deviceForm)
            m_deviceForm->RefreshDeviceLabels();
        return;
    }
    m_list->SetItemText(row, columns.result, QStringLiteral("Failed"));
    // An edge controller that restarted at its new address is there, whether or not it answered.
    if (job.type == MassFunction_ChangeIP && std::strncmp(job.address, job.record->IP, sizeof job.address) != 0) {
        SetRecordAddress(device, job.address);
        if (m_deviceForm)
            m_deviceForm->RefreshDeviceLabels();
    }
    if (job.type == MassFunction_UpdateFirmware && IsiQ8810Model(model) && job.result == kFirmwareServiceConflict)
        Prompt(0, QString::fromLatin1(kFirmwareCompatibility), PromptKind::Error, this);
    // After a failed import the record takes oldIp. InitJob does not fill that field, so the code
    // that prepares or runs such a job has to.
    if (job.type == MassFunction_UpdateConfig && job.overwriteNetwork)
        SetRecordAddress(device, job.oldIp);
}

void CMassDeployBasePage::BeginRun(const RunColumns& columns)
{
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        m_list->SetItemText(row, columns.result, QString());
    m_list->clearSelection();
    m_list->viewport()->update();
    m_jobs.Clear();
    m_cancelRequested = false;
}

int CMassDeployBasePage::RunJobs(int type, const RunColumns& columns, const QString& finalLine)
{
    BeginRun(columns);
    // Set anew for each run, with a floor of five seconds, so a value raised by PrepareJob in an
    // earlier run does not carry over. Within one run a raised value stays for the later batches.
    m_pageTimeoutMs = std::max(5000, GetSearchTimeout() * 1000);
    return RunBatches(type, columns, finalLine);
}

int CMassDeployBasePage::RunBatches(int type, const RunColumns& columns, const QString& finalLine)
{
    // Jobs are built before the library starts, so rows refused for their file name are marked
    // even when the start fails.
    BuildJobs(type);

    const int init = Korvu_Init();
    if (init != 0) {
        if (m_log)
            m_log->AddLog(GetKorvuReturnText(init, LoadStr(IDS_KORVU_INIT)));
        // With no library the run ends here: the jobs are freed, the code goes back to the caller
        // and the final line is not logged.
        m_jobs.Clear();
        return init;
    }
    while (!m_jobs.Empty()) {
        std::vector<std::thread> workers;
        std::atomic<int> running{0};
        StartWorkers(workers, running);
        // A batch without pending jobs starts no thread and shows no window, but its jobs are
        // still reported below.
        if (!workers.empty()) {
            m_batchOver = 0;
            ShowBatchProgress();
        }
        for (const std::unique_ptr<MassDeployJob>& job : m_jobs.Running()) {
            ReportJobResult(*job, columns);
            // A device behind a gateway is reached through the gateway, so the gateway's address
            // is the key here; other devices use the job's address, which may have changed during
            // the job.
            Dalvo_TableDel(job->device->IsFromGateway() ? job->device->GetGatewayIP() : job->address);
            DisConnectDevice(*job, m_log);
        }
        // A worker may still be on its way out after its last state; its jobs go only after it.
        while (running.load() > 0)
            WaitWithEventsNoInput(kThreadPollMs);
        for (std::thread& worker : workers)
            worker.join();
        m_batchOver = -1;
        // The cancel request is looked at only between batches, so jobs already running finish and
        // are reported before the waiting ones are cancelled. The threads are joined by now, so
        // the job lists may change.
        if (m_cancelRequested)
            m_jobs.CancelWaitingJobs();
        else
            m_jobs.NextBatch();
    }
    if (m_log)
        m_log->AddLog(finalLine);
    return 0;
}
