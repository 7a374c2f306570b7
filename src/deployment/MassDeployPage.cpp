/*
 * Hosts the operation pages and the controls they share. The chosen entry of the operation list
 * decides which page receives each control's value, and RefreshOperationPage() is the one place
 * that shows a page and the controls belonging to it. Settings flow down to the page through its
 * setters, while the pages switch the buttons on and off through the container interface. The
 * constructor makes the controls first, then the pages, then the first refresh, and that order has
 * to stay. Date and time pass through two picker values that are combined before the page is told.
 */
#include "MassDeployPage.h"

#include "MassDeployBasePage.h"
#include "MassDeployChangeIPPage.h"
#include "MassDeployChangeServerNamePage.h"
#include "MassDeployExportCAPage.h"
#include "MassDeployExportPage.h"
#include "MassDeployFwrUpdatePage.h"
#include "MassDeployImportPage.h"
#include "MassDeployLocatePage.h"
#include "MassDeployModifyAccountPage.h"
#include "MassDeployReset2DefaultPage.h"
#include "MassDeployRestartPage.h"
#include "MassDeployRetrieveSystemLogPage.h"
#include "MassDeployTimeSyncPage.h"

#include "Device.h"
#include "DeviceMgr.h"
#include "FileDialogs.h"
#include "ModelProfiles.h"
#include "MyComboBox.h"
#include "ProgramSettings.h"
#include "ProfileIni.h"
#include "StandardPaths.h"
#include "StringTable.h"

#include "Clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTimeZone>

#include <algorithm>
#include <iterator>

namespace {

// Every page the container holds, in the order it makes them.
constexpr int kPageOrder[] = {
    CMassDeployPage::IDS_UPDATE_CONFIG, CMassDeployPage::IDS_GET_CONFIG,   CMassDeployPage::IDS_UPDATE_FIRMWARE,
    CMassDeployPage::IDS_DATE_TIME,     CMassDeployPage::IDS_SYSTEM_LOG,   CMassDeployPage::IDS_RESTART,
    CMassDeployPage::IDS_FACTORY_DEFAULT, CMassDeployPage::IDS_CHANGE_IP,  CMassDeployPage::IDS_CHANGE_NAME,
    CMassDeployPage::IDS_ACCOUNT,       CMassDeployPage::IDS_LOCATE,       CMassDeployPage::IDS_CERTIFICATE,
};
// The operations the list offers, in its order; the account page is never among them.
constexpr int kOfferOrder[] = {
    CMassDeployPage::IDS_LOCATE,     CMassDeployPage::IDS_UPDATE_CONFIG, CMassDeployPage::IDS_GET_CONFIG,
    CMassDeployPage::IDS_UPDATE_FIRMWARE, CMassDeployPage::IDS_DATE_TIME, CMassDeployPage::IDS_SYSTEM_LOG,
    CMassDeployPage::IDS_RESTART,    CMassDeployPage::IDS_FACTORY_DEFAULT, CMassDeployPage::IDS_CHANGE_IP,
    CMassDeployPage::IDS_CHANGE_NAME, CMassDeployPage::IDS_CERTIFICATE,
};

// One stored folder serves the configuration, certificate and log operations alike, so a folder
// picked for one becomes the starting folder of the others.
const QString kGeneral = QStringLiteral("General");
const QString kDefaultPath = QStringLiteral("DefaultPath");
constexpr int kPathChars = 260;
const QColor kFrameColour(0xD1, 0xE6, 0xE7); // 0xE7E6D1 as the system writes colours

bool IsFolderOperation(int id)
{
    return id == CMassDeployPage::IDS_GET_CONFIG || id == CMassDeployPage::IDS_CERTIFICATE
           || id == CMassDeployPage::IDS_SYSTEM_LOG;
}

QString FolderLabelText(int id)
{
    switch (id) {
    case CMassDeployPage::IDS_CERTIFICATE: return QStringLiteral("Certificate File Folder:");
    case CMassDeployPage::IDS_SYSTEM_LOG: return QStringLiteral("System Log Folder:");
    // Reached for IDS_GET_CONFIG alone, because RefreshOperationPage() asks for a label only after
    // IsFolderOperation() has agreed.
    default: return QStringLiteral("Configuration File Folder:");
    }
}

template <typename W>
W* Named(W* widget, int id)
{
    // The decimal id becomes the object name, so the "Submit" button can be looked up as "1183".
    widget->setObjectName(QString::number(id));
    return widget;
}

bool ProfileMatchesAFoundDevice(const ModelProfile& profile)
{
    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    for (int i = 0; i < devices->GetCount(); ++i) {
        // The id is compared as text, without leading zeros: 26 becomes "0x1a", which matches a
        // profile's "0x1A" but not "0x001A". A match with one of the four id fields is enough.
        const QString id = QString::asprintf("0x%x", devices->GetAt(i)->GetRecord().ModHwId);
        for (const QString* text : {&profile.HWID, &profile.WTHWID, &profile.CHWID, &profile.CWTHWID})
            if (id.compare(*text, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

} // namespace

CMassDeployPage::CMassDeployPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CMassDeployPage"));
    // All controls must exist before the first AddOperationPage() call below, which refills this
    // list and places every control through resizeEvent().
    m_operations = Named(new QComboBox(this), IDC_OPERATION);
    m_folderLabel = Named(new QLabel(QStringLiteral("Configuration File Folder:"), this), IDC_FOLDER_LABEL);
    m_folder = Named(new QLineEdit(this), IDC_FOLDER);
    m_folder->setReadOnly(true);
    m_folderButton = Named(new QPushButton(QStringLiteral("..."), this), IDC_FOLDER_BUTTON);
    m_overwrite = Named(new QCheckBox(QStringLiteral("Overwrite Network Setting"), this), IDC_OVERWRITE);
    m_sync = Named(new QRadioButton(QStringLiteral("Sync with PC"), this), IDC_SYNC_WITH_PC);
    m_manual = Named(new QRadioButton(QStringLiteral("Manual Setting"), this), IDC_MANUAL);
    m_dateLabel = Named(new QLabel(QStringLiteral("Date:"), this), IDC_DATE_LABEL);
    m_date = Named(new QDateEdit(this), IDC_DATE);
    m_timeLabel = Named(new QLabel(QStringLiteral("Time:"), this), IDC_TIME_LABEL);
    m_time = Named(new QTimeEdit(this), IDC_TIME);
    m_utc = Named(new QLabel(QStringLiteral("(UTC:)"), this), IDC_UTC);
    m_modelFilter = Named(new CMyComboBox(this), IDC_MODEL_FILTER);
    m_applyToAll = Named(new QPushButton(QStringLiteral("Apply to All"), this), IDC_APPLY_TO_ALL);
    m_restore = Named(new QPushButton(QStringLiteral("Restore"), this), IDC_RESTORE);
    m_submit = Named(new QPushButton(QStringLiteral("Submit"), this), IDC_SUBMIT);
    m_date->setCalendarPopup(true);
    for (QPushButton* button : {m_folderButton, m_applyToAll, m_restore, m_submit})
        button->setAutoDefault(false);

    // activated() and clicked() report the user's action, not setCurrentIndex() or setChecked().
    // Code that changes a control itself must therefore call the handler too, as ChooseOperation()
    // does.
    connect(m_operations, &QComboBox::activated, this, [this] { OnOperationChosen(); });
    connect(m_folderButton, &QPushButton::clicked, this, [this] { OnFolderButton(); });
    connect(m_overwrite, &QCheckBox::clicked, this, [this] {
        if (CMassDeployBasePage* page = GetCurrentOperationPage())
            page->SetOverwriteNetwork(m_overwrite->isChecked() ? 1 : 0);
    });
    connect(m_sync, &QRadioButton::clicked, this, [this] { OnSyncWithPc(); });
    connect(m_manual, &QRadioButton::clicked, this, [this] { OnManualSetting(); });
    // Unlike the signals above, dateChanged() and timeChanged() also fire when code sets the
    // picker, which is why OnManualSetting() blocks them.
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        m_dateValue = m_date->dateTime();
        OnPickerChanged();
    });
    connect(m_time, &QTimeEdit::timeChanged, this, [this] {
        m_timeValue = m_time->dateTime();
        OnPickerChanged();
    });
    connect(m_modelFilter, &QComboBox::activated, this, [this] { OnModelFilterChosen(); });
    connect(m_applyToAll, &QPushButton::clicked, this, [this] {
        if (CMassDeployBasePage* page = GetCurrentOperationPage())
            page->ApplyToAll();
    });
    connect(m_restore, &QPushButton::clicked, this, [this] { RefreshOperationPage(); });
    connect(m_submit, &QPushButton::clicked, this, [this] { OnSubmit(); });

    // The order of these calls does not show in the list, which FillOperationList() builds from
    // kOfferOrder.
    AddOperationPage(IDS_UPDATE_CONFIG, new CMassDeployImportPage(&m_log));
    AddOperationPage(IDS_GET_CONFIG, new CMassDeployExportPage(&m_log));
    AddOperationPage(IDS_UPDATE_FIRMWARE, new CMassDeployFwrUpdatePage(&m_log));
    AddOperationPage(IDS_DATE_TIME, new CMassDeployTimeSyncPage(&m_log));
    AddOperationPage(IDS_SYSTEM_LOG, new CMassDeployRetrieveSystemLogPage(&m_log));
    AddOperationPage(IDS_RESTART, new CMassDeployRestartPage(&m_log));
    AddOperationPage(IDS_FACTORY_DEFAULT, new CMassDeployReset2DefaultPage(&m_log));
    AddOperationPage(IDS_CERTIFICATE, new CMassDeployExportCAPage(&m_log));
    AddOperationPage(IDS_CHANGE_IP, new CMassDeployChangeIPPage(&m_log));
    AddOperationPage(IDS_CHANGE_NAME, new CMassDeployChangeServerNamePage(&m_log));
    AddOperationPage(IDS_ACCOUNT, new CMassDeployModifyAccountPage(&m_log));
    AddOperationPage(IDS_LOCATE, new CMassDeployLocatePage(&m_log));

    m_applyToAll->setEnabled(false);
    m_submit->setEnabled(false);
    m_overwrite->setChecked(true);
    m_sync->setChecked(true);
    LayoutDateTimeRow();
    if (m_operations->count() > 0) {
        // Refilling the list keeps the chosen entry, so it is still on IDS_UPDATE_CONFIG, the
        // first page added, although IDS_LOCATE now stands above it. Index 0 moves the choice to
        // the top.
        m_operations->setCurrentIndex(0);
        if (CMassDeployBasePage* page = GetCurrentOperationPage())
            page->ResetRows();
    }
    RefreshOperationPage();
}

// The pages are child widgets, deleted by QWidget's destructor after m_log and m_pages are gone,
// so a page's destructor must use neither the log nor this container.
CMassDeployPage::~CMassDeployPage() = default;

void CMassDeployPage::AddOperationPage(int stringId, CMassDeployBasePage* page)
{
    page->Create(CMassDeployBasePage::IDD, this);
    page->SetContainer(this);
    // A new page stays hidden until RefreshOperationPage() shows it, even when it replaces the
    // page of the chosen operation.
    page->hide();
    auto at = std::find_if(m_pages.begin(), m_pages.end(), [stringId](const Operation& o) { return o.stringId == stringId; });
    if (at != m_pages.end()) {
        // The replaced page is deleted at once, so a pointer got earlier from OperationPage() must
        // not be used after this.
        delete at->page;
        at->page = page;
    } else {
        m_pages.push_back({stringId, page});
        std::sort(m_pages.begin(), m_pages.end(), [](const Operation& a, const Operation& b) {
            // An id missing from kPageOrder ranks 12, one past the last entry, and so sorts to the
            // end.
            auto rank = [](int id) { return std::find(std::begin(kPageOrder), std::end(kPageOrder), id) - std::begin(kPageOrder); };
            return rank(a.stringId) < rank(b.stringId);
        });
    }
    FillOperationList();
    resizeEvent(nullptr);
}

CMassDeployBasePage* CMassDeployPage::OperationPage(int stringId) const
{
    for (const Operation& operation : m_pages)
        if (operation.stringId == stringId)
            return operation.page;
    return nullptr;
}

CMassDeployBasePage* CMassDeployPage::GetCurrentOperationPage() const
{
    // With an empty list the data converts to 0, which is no operation's id, so the result is null
    // and the callers do nothing.
    return OperationPage(m_operations->currentData().toInt());
}

void CMassDeployPage::FillOperationList()
{
    // The choice is remembered by id, not by index, because an operation inserted above it shifts
    // the indexes. If the id is no longer offered, or nothing was chosen, the first entry is
    // taken.
    const int chosen = m_operations->currentData().toInt();
    m_operations->clear();
    for (int id : kOfferOrder)
        if (OperationPage(id))
            m_operations->addItem(LoadStr(id), id);
    const int index = m_operations->findData(chosen);
    m_operations->setCurrentIndex(index >= 0 ? index : 0);
}

void CMassDeployPage::ChooseOperation(int stringId)
{
    // An id that is not offered, such as IDS_ACCOUNT, leaves the choice and the shown page as they
    // are.
    const int index = m_operations->findData(stringId);
    if (index < 0)
        return;
    m_operations->setCurrentIndex(index);
    OnOperationChosen();
}

void CMassDeployPage::OnOperationChosen()
{
    if (CMassDeployBasePage* page = GetCurrentOperationPage())
        page->ResetRows();
    RefreshOperationPage();
}

// Also serves as the "Restore" action: refilling the rows throws away what was typed into them.
// Every page is hidden first, so at most one is visible afterwards.
void CMassDeployPage::RefreshOperationPage()
{
    const int chosen = m_operations->currentData().toInt();
    for (const Operation& operation : m_pages) {
        operation.page->hide();
        if (operation.stringId == chosen) {
            operation.page->ResetRows();
            // Showing the page refills its rows.
            operation.page->show();
            m_shownId = chosen;
        }
    }
    if (IsFolderOperation(chosen)) {
        m_folderLabel->setText(FolderLabelText(chosen));
        m_folder->clear();
        ShowFolderRow(true);
        // Comes after the page is shown, and hands it the stored folder so that the field and the
        // page agree.
        InitFolder();
    } else {
        ShowFolderRow(false);
    }
    if (chosen == IDS_DATE_TIME) {
        ShowDateTimeRow(true);
        m_overwrite->hide();
        m_restore->hide();
    } else {
        ShowDateTimeRow(false);
        m_overwrite->setVisible(chosen == IDS_UPDATE_CONFIG);
        const bool restore = chosen == IDS_CHANGE_IP || chosen == IDS_CHANGE_NAME;
        m_restore->setVisible(restore);
        // Set after the rows were refilled, when the cells show present values again and there is
        // nothing to restore. An edit that differs enables the button through EnableRestore().
        m_restore->setEnabled(false);
    }
    FillModelFilter();
}

void CMassDeployPage::SetCancelRequested(bool requested)
{
    // Goes to the page chosen in the list at the time of the call, like the other relayed
    // settings.
    if (CMassDeployBasePage* page = GetCurrentOperationPage())
        page->SetCancelRequested(requested);
}

void CMassDeployPage::EnableSubmit(bool enable)
{
    m_submit->setEnabled(enable);
}

void CMassDeployPage::EnableApplyToAll(bool enable)
{
    m_applyToAll->setEnabled(enable);
}

void CMassDeployPage::EnableRestore(bool enable)
{
    m_restore->setEnabled(enable);
}

void CMassDeployPage::ShowFolderRow(bool show)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_folderLabel, m_folder, m_folderButton})
        widget->setVisible(show);
}

void CMassDeployPage::ShowDateTimeRow(bool show)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_sync, m_manual, m_dateLabel, m_date, m_timeLabel, m_time, m_utc})
        widget->setVisible(show);
}

// ---- the output folder -------------------------------------------------------------------------

void CMassDeployPage::InitFolder()
{
    QString folder = IniReadString(kGeneral, kDefaultPath, QString(), GetProfileIniPath(), kPathChars);
    // With no stored folder the documents folder is used and written back, so OnFolderButton()
    // later starts browsing from the same place as the field shows.
    if (folder.isEmpty())
        folder = GetMyDocumentsPath();
    m_folder->setText(folder);
    WriteSettingValue(GetProfileIniPath(), kGeneral, kDefaultPath, folder);
    if (CMassDeployBasePage* page = GetCurrentOperationPage())
        page->SetFolder(folder);
}

void CMassDeployPage::OnFolderButton()
{
    if (!IsFolderOperation(m_shownId))
        return;
    const QString start = IniReadString(kGeneral, kDefaultPath, QString(), GetProfileIniPath(), kPathChars);
    const QString folder = BrowseForFolder(this, start);
    // An empty result changes nothing: the field, the stored setting and the page keep the earlier
    // folder.
    if (folder.isEmpty())
        return;
    m_folder->setText(folder);
    WriteSettingValue(GetProfileIniPath(), kGeneral, kDefaultPath, folder);
    if (CMassDeployBasePage* page = GetCurrentOperationPage())
        page->SetFolder(folder);
}

// ---- the model filter ----------------------------------------------------------------------------

void CMassDeployPage::FillModelFilter()
{
    m_modelFilter->clear();
    // Each entry carries its profile's address as a number. "All" carries 0, which
    // OnModelFilterChosen() turns into a null profile for LoadDevices().
    m_modelFilter->addItem(LoadStr(IDS_ALL), QVariant::fromValue<quintptr>(0));
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        // Only models present among the found devices are listed, so the filter has to be refilled
        // after the device list changes.
        if (profile->BrainModel != 0 && ProfileMatchesAFoundDevice(*profile))
            m_modelFilter->addItem(profile->Model, QVariant::fromValue(reinterpret_cast<quintptr>(profile)));
    }
    m_modelFilter->setCurrentIndex(0);
}

void CMassDeployPage::OnModelFilterChosen()
{
    // The number is cast straight back to a pointer, so the profiles must stay where they are for
    // as long as the filter holds its entries.
    const auto* profile = reinterpret_cast<const ModelProfile*>(m_modelFilter->currentData().value<quintptr>());
    if (CMassDeployBasePage* page = GetCurrentOperationPage())
        page->LoadDevices(profile);
}

// ---- the date and time -----------------------------------------------------------------------------

void CMassDeployPage::LayoutDateTimeRow()
{
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_sync->setChecked(true);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_dateLabel, m_date, m_timeLabel, m_time, m_utc})
        widget->setEnabled(false);
    m_utc->setText(QStringLiteral("(UTC:)"));
    // Takes over the pickers' starting values without telling a page. m_deployTime stays invalid
    // until TellDeployTime() first runs.
    m_dateValue = m_date->dateTime();
    m_timeValue = m_time->dateTime();
}

void CMassDeployPage::OnSyncWithPc()
{
    if (CMassDeployBasePage* page = GetCurrentOperationPage())
        page->SetSyncWithPC(true);
    // The pickers are greyed out but keep their values; OnManualSetting() overwrites them with the
    // present time when the user switches back.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_dateLabel, m_date, m_timeLabel, m_time, m_utc})
        widget->setEnabled(false);
    m_utc->setText(QStringLiteral("(UTC:)"));
}

void CMassDeployPage::OnManualSetting()
{
    if (CMassDeployBasePage* page = GetCurrentOperationPage())
        page->SetSyncWithPC(false);
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The clock is read once for both pickers, so the date and the time cannot fall on different
    // sides of midnight.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock().NowUnixMs()).toLocalTime();
    {
        // Without the blockers, setting the date would send the page a mix of the new date and the
        // old time before the time picker is set.
        const QSignalBlocker dateQuiet(m_date);
        const QSignalBlocker timeQuiet(m_time);
        m_date->setDate(now.date());
        m_time->setTime(now.time());
    }
    // The blocked signals would have stored these two values, so they are set by hand and the page
    // is told once.
    m_dateValue = now;
    m_timeValue = now;
    TellDeployTime();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_dateLabel, m_date, m_timeLabel, m_time, m_utc})
        widget->setEnabled(true);
}

void CMassDeployPage::OnPickerChanged()
{
    TellDeployTime();
}

void CMassDeployPage::TellDeployTime()
{
    // The combined time must be rebuilt first, because both getters below read m_deployTime.
    UpdateDeployTime();
    if (CMassDeployBasePage* page = GetCurrentOperationPage())
        page->SetDeployTime(GetDeployTimeUtc(), GetDeployTimeLocal());
}

void CMassDeployPage::UpdateDeployTime()
{
    const QTime time = m_timeValue.time();
    // The date comes from one picker and the time from the other, read in the PC's time zone.
    // Milliseconds are dropped, which matters after OnManualSetting() has stored the full clock
    // reading.
    m_deployTime = QDateTime(m_dateValue.date(), QTime(time.hour(), time.minute(), time.second()), Qt::LocalTime);
    const QDateTime utc = m_deployTime.toUTC();
    // The day can change with the zone: at UTC-5, 23:30:15 on the last day of a month is shown as
    // 04:30:15 on the first day of the next.
    m_utc->setText(QString::asprintf("(UTC: %02d/%02d/%d %02d:%02d:%02d)", utc.date().month(), utc.date().day(),
                                     utc.date().year(), utc.time().hour(), utc.time().minute(), utc.time().second()));
}

DeviceDateTime CMassDeployPage::GetDeployTimeUtc() const
{
    return DeployTimeOf(m_deployTime.toUTC());
}

DeviceDateTime CMassDeployPage::GetDeployTimeLocal() const
{
    return DeployTimeOf(m_deployTime.toLocalTime());
}

// ---- the window --------------------------------------------------------------------------------------

void CMassDeployPage::OnSubmit()
{
    if (CMassDeployBasePage* page = GetCurrentOperationPage())
        page->Run();
}

void CMassDeployPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimized window is
    // restored. Rebuilding then would lose the user's ticks and typed values.
    if (event->spontaneous())
        return;
    if (CMassDeployBasePage* page = GetCurrentOperationPage())
        page->ResetRows();
    RefreshOperationPage();
}

void CMassDeployPage::resizeEvent(QResizeEvent* event)
{
    // AddOperationPage() passes null to lay out the controls again without a real resize, and the
    // base handler needs a real event.
    if (event)
        QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    constexpr int kRowHeight = 20;
    m_operations->setGeometry(10, 15, std::max(200, m_operations->sizeHint().width()), kRowHeight);
    // The folder row, the overwrite box and the date and time row share the height 55, as
    // RefreshOperationPage() shows at most one of them. The folder field ends at labelRight + 504,
    // which leaves 4 pixels before its button.
    const int labelRight = 15 + m_folderLabel->sizeHint().width();
    m_folderLabel->setGeometry(15, 55, m_folderLabel->sizeHint().width(), kRowHeight);
    m_folder->setGeometry(labelRight + 4, 55, 500, kRowHeight);
    m_folderButton->setGeometry(labelRight + 508, 55, 24, kRowHeight);
    m_overwrite->setGeometry(15, 55, m_overwrite->sizeHint().width(), kRowHeight);

    int x = 25;
    // Places the date and time controls from left to right, each starting where the one before it
    // ended plus its gap.
    auto place = [&x](QWidget* widget, int y, int height, int gapAfter) {
        widget->setGeometry(x, y, widget->sizeHint().width(), height);
        x += widget->sizeHint().width() + gapAfter;
    };
    place(m_sync, 55, kRowHeight, 10);
    place(m_manual, 55, kRowHeight, 20);
    place(m_dateLabel, 57, 18, 2);
    place(m_date, 55, kRowHeight, 12);
    place(m_timeLabel, 57, 18, 2);
    place(m_time, 55, kRowHeight, 12);
    place(m_utc, 55, kRowHeight, 0);
    // The label starts as "(UTC:)" and later takes a full date and time without a new layout, so
    // at least 200 pixels are kept for it.
    m_utc->resize(std::max(m_utc->sizeHint().width(), 200), kRowHeight);

    const int filterWidth = std::max(160, m_modelFilter->sizeHint().width());
    m_modelFilter->setGeometry(10, 85, filterWidth, kRowHeight);
    // "Restore" takes the same width as "Apply to All". With a filter of 160 and buttons of 90,
    // the three start at 10, 190 and 300, each 20 pixels apart.
    const int buttonWidth = std::max(90, m_applyToAll->sizeHint().width());
    m_applyToAll->setGeometry(filterWidth + 30, 85, buttonWidth, kRowHeight);
    m_restore->setGeometry(filterWidth + buttonWidth + 50, 85, buttonWidth, kRowHeight);
    const int submitHeight = m_submit->sizeHint().height();
    m_submit->setGeometry(15, h - 10 - submitHeight, std::max(90, m_submit->sizeHint().width()), submitHeight);
    // All pages get the same rectangle, hidden ones included, so switching needs no layout. With a
    // height of 600 and a button of 25, a page runs from 115 to 555 and "Submit" starts at 565.
    // max() stops a small window from giving negative sizes.
    for (const Operation& operation : m_pages)
        operation.page->setGeometry(10, 115, std::max(0, w - 20), std::max(0, h - submitHeight - 135));
}

void CMassDeployPage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (m_pages.empty())
        return;
    const QRect list = m_operations->geometry();
    // Any page would do here, as they share one geometry.
    const QRect pages = m_pages.front().page->geometry();
    painter.setPen(kFrameColour);
    // The frame starts above the settings row and runs one pixel outside the page on the right and
    // at the bottom, because a child widget is painted over its parent and would cover a line
    // inside its own area.
    painter.drawRect(QRect(QPoint(list.left() - 3, list.bottom() + 15), QPoint(pages.right() + 1, pages.bottom() + 1)));
}
