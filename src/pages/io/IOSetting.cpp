/*
 * Builds a page with a module list, a type list, the watchdog controls and one child page per
 * channel type. BuildPage creates the selection host before the child pages, because
 * AddChannelPage registers each page with it through a load and a show callback. LoadPage then
 * gives the host the configuration, and the host's PageShown signal leads to OnPageShown, which
 * adapts the shared controls to the type. Watchdog edits go through ChangeWatchdog, which reads,
 * changes and writes back all three values.
 */
#include "IOSetting.h"

#include "DigitsOnly.h"

#include "AISettingPage.h"
#include "AOSettingPage.h"
#include "ChannelSettingDlg.h"
#include "CounterSettingPage.h"
#include "CounterSettingPage_N7600_201.h"
#include "CounterSettingPage_Z3100.h"
#include "DISettingDlg.h"
#include "DOSettingPage.h"
#include "PulseSettingPage.h"
#include "RTDSettingPage.h"
#include "RelayPulseSettingPage.h"
#include "RelaySettingPage.h"
#include "SYSSettingPage.h"
#include "TCSettingPage.h"
#include "VCSettingPage.h"

#include "FieldBinder.h"
#include "MyComboBox.h"
#include "SelectionHost.h"
#include "TypeList.h"

#include "ConfigVersion.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "NumericText.h"
#include "PlainTextSource.h"
#include "StringTable.h"
#include "Validators.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <array>

namespace {

// One flag can stand against several entries: DI against the DI and counter entries, DO and Relay
// each against a plain and a pulse entry. The channel mode entry carries 0 and so depends on no
// single kind. Keep the array size equal to the number of rows: a size too large compiles and
// leaves default rules at the end.
constexpr std::array<TypeListRule, 13> kTypeRules = {{
    {CIOSetting::kChannelModeEntry, 0},
    {CIOSetting::kDIEntry, KindFlag::DI},
    {CIOSetting::kCounterEntry, KindFlag::DI},
    {CIOSetting::kDOEntry, KindFlag::DO},
    {CIOSetting::kPulseEntry, KindFlag::DO},
    {CIOSetting::kRelayEntry, KindFlag::Relay},
    {CIOSetting::kRelayPulseEntry, KindFlag::Relay},
    {CIOSetting::kAIEntry, KindFlag::AI},
    {CIOSetting::kAOEntry, KindFlag::AO},
    {CIOSetting::kRTDEntry, KindFlag::RTD},
    {CIOSetting::kTCEntry, KindFlag::TC},
    {CIOSetting::kVCEntry, KindFlag::VC},
    {CIOSetting::kSystemEntry, KindFlag::System},
}};

const QColor kFrameColour(209, 230, 231);
constexpr int kMargin = 10;
constexpr int kApplyRightMargin = 20;
// Where the page area starts when there is no watchdog check box to start below.
constexpr int kDefaultPageTop = 123;

} // namespace

CIOSetting::CIOSetting(CDeviceConfig* config, QWidget* parent) : CConfigPage(config, parent) {}

CIOSetting::~CIOSetting() = default;

std::vector<int> CIOSetting::TypeEntriesFor(uint32_t kindFlags)
{
    return BuildTypeList(kindFlags, kTypeRules);
}

bool CIOSetting::ShowsApplyToAll(int typeId)
{
    // These are the two pages whose ApplyToAll copies nothing, so the button would have no effect
    // there.
    return typeId != kChannelModeEntry && typeId != kSystemEntry;
}

bool CIOSetting::EnablesWatchdog(int typeId)
{
    // The output types. The answer only enables or disables the controls; the stored watchdog
    // values stay as they are.
    return typeId == kDOEntry || typeId == kAOEntry || typeId == kPulseEntry || typeId == kRelayEntry
           || typeId == kRelayPulseEntry;
}

const char* CIOSetting::CounterPageClass(const CDeviceConfig* config)
{
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    // The model in slot 0 is tested first, so a Z3100 head decides the page whatever the
    // configuration's version is.
    if (head && head->IsZ3100Model())
        return "CCounterSettingPage_Z3100";
    // Exactly -1 selects the plain page; any other result falls through to the N7600_201 page.
    if (CompareConfigVersion(config, QStringLiteral("2.0.5")) == -1)
        return "CCounterSettingPage";
    return "CCounterSettingPage_N7600_201";
}

bool CIOSetting::BuildPage()
{
    auto* moduleLabel = new QLabel(QStringLiteral("Select Module"), this);
    moduleLabel->setGeometry(kMargin, 12, 90, 20);
    m_modules = new CMyComboBox(this);
    m_modules->setObjectName(QStringLiteral("SelectModule"));
    m_modules->setGeometry(105, 10, 420, 24);
    m_typeLabel = new QLabel(QStringLiteral("Select Type"), this);
    m_typeLabel->setGeometry(kMargin + 8, 62, 85, 20);
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("SelectType"));
    m_types->setGeometry(105, 60, 250, 24);
    m_apply = new QPushButton(QStringLiteral("Apply to All"), this);
    m_apply->setObjectName(QStringLiteral("ApplyToAll"));
    m_apply->resize(110, 26);
    m_watchdog = new QCheckBox(QStringLiteral("Enable Communication Watchdog for Safe Mode "), this);
    m_watchdog->setGeometry(kMargin + 8, 92, 330, 22);
    m_timeout = new QLineEdit(this);
    m_timeout->setObjectName(QStringLiteral("WatchdogTimeout"));
    SetDigitsOnly(m_timeout, true);
    m_timeout->setGeometry(352, 92, 60, 22);
    m_seconds = new QLabel(QStringLiteral("sec(s)"), this);
    m_seconds->setGeometry(418, 94, 45, 20);
    m_autoClear = new QCheckBox(QStringLiteral("Enable Auto Clear Safe Mode"), this);
    m_autoClear->setGeometry(475, 92, 230, 22);

    BindButtonOnClick(
        m_watchdog, [this] { return StoredWatchdog().enabled != 0; },
        [this](bool checked) { return ChangeWatchdog([checked](WatchdogValues& v) { v.enabled = checked ? 1 : 0; }); });
    BindButtonOnClick(
        m_autoClear, [this] { return StoredWatchdog().autoClear != 0; },
        [this](bool checked) { return ChangeWatchdog([checked](WatchdogValues& v) { v.autoClear = checked ? 1 : 0; }); });
    BindEditOnLeave(
        m_timeout, [this] { return QString::number(StoredWatchdog().seconds); },
        [this](const QString& text) {
            const CPlainTextSource source(text);
            // The range is checked before anything is written, so a refused timeout leaves the
            // stored values untouched.
            if (ValidateUIntEdit(&source, kTimeoutMinimum, kTimeoutMaximum) != S_OK)
                return false;
            // Capturing the text by reference works because ChangeWatchdog runs the function
            // before it returns.
            return ChangeWatchdog([&text](WatchdogValues& v) { v.seconds = LeadingInt(text); });
        });

    // The callback asks for the configuration at each call instead of capturing it, so it follows
    // a later change of configuration.
    m_selection = new CSelectionHost(m_modules, m_types, [this](CDeviceConfigSlot* slot) {
        return TypeEntriesFor(CollectIoKindFlags(DeviceConfig(), slot));
    });
    connect(m_selection, &CSelectionHost::PageShown, this, [this](int typeId) { OnPageShown(typeId); });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // The page is looked up at the click, and is null when the selected type has no page.
        if (CIOBasePage* page = GetCurrentPage())
            page->ApplyToAll();
    });

    // Made in this order; one counter page, the variant of the configuration.
    m_channelModePage = new CChannelSettingDlg();
    AddChannelPage(kChannelModeEntry, m_channelModePage);
    // The counter variant is chosen once, from the configuration present while the page is built;
    // LoadPage does not choose again.
    const QString counter = QString::fromLatin1(CounterPageClass(DeviceConfig()));
    if (counter == QLatin1String("CCounterSettingPage_Z3100"))
        AddChannelPage(kCounterEntry, new CCounterSettingPage_Z3100());
    else if (counter == QLatin1String("CCounterSettingPage"))
        AddChannelPage(kCounterEntry, new CCounterSettingPage());
    else
        AddChannelPage(kCounterEntry, new CCounterSettingPage_N7600_201());
    AddChannelPage(kDIEntry, new CDISettingDlg());
    AddChannelPage(kDOEntry, new CDOSettingPage());
    AddChannelPage(kPulseEntry, new CPulseSettingPage());
    AddChannelPage(kRelayEntry, new CRelaySettingPage());
    AddChannelPage(kRelayPulseEntry, new CRelayPulseSettingPage());
    AddChannelPage(kAIEntry, new CAISettingPage());
    AddChannelPage(kAOEntry, new CAOSettingPage());
    AddChannelPage(kRTDEntry, new CRTDSettingPage());
    AddChannelPage(kTCEntry, new CTCSettingPage());
    AddChannelPage(kVCEntry, new CVCSettingPage());
    AddChannelPage(kSystemEntry, new CSYSSettingPage());
    // Comes after the last AddChannelPage, so that every page is in m_pages and gets its area.
    LayOut();
    return true;
}

CIOSetting::WatchdogValues CIOSetting::StoredWatchdog() const
{
    // Without a configuration the struct's initial values are returned.
    WatchdogValues values;
    if (DeviceConfig())
        DeviceConfig()->GetConnectionWatchdog(values.enabled, values.seconds, values.autoClear);
    return values;
}

bool CIOSetting::ChangeWatchdog(const std::function<void(WatchdogValues& values)>& change)
{
    // The three are stored together: each control changes its own and writes the others back.
    if (!DeviceConfig())
        return false;
    // Read afresh for each change: with 1, 30 seconds and 0 stored, ticking auto clear writes 1,
    // 30 and 1.
    WatchdogValues values = StoredWatchdog();
    change(values);
    DeviceConfig()->SetConnectionWatchdog(values.enabled, values.seconds, values.autoClear);
    return true;
}

void CIOSetting::AddChannelPage(int typeId, CIOBasePage* page)
{
    page->Create(CIOBasePage::kTemplateId, this);
    // Pages start hidden; the show callback given to the host makes one visible.
    page->hide();
    m_pages[typeId] = page;
    // A null slot passed on to Load lists the channels of every slot. The callbacks hold the bare
    // page pointer, so the page must live as long as the host may call them.
    m_selection->AddPage({typeId, [this, page](CDeviceConfigSlot* slot) { page->Load(DeviceConfig(), slot); },
                          [page](bool shown) { page->setVisible(shown); }});
}

void CIOSetting::LoadPage()
{
    CConfigPage::LoadPage();
    // BuildPage must have run by now, since m_selection is used without a test.
    m_selection->SetDeviceConfig(DeviceConfig());
}

CIOBasePage* CIOSetting::PageOf(int typeId) const
{
    // Uses find because the subscript operator would add a null page for an unknown type, which
    // LayOut would then dereference.
    const auto found = m_pages.find(typeId);
    return found == m_pages.end() ? nullptr : found->second;
}

CIOBasePage* CIOSetting::GetCurrentPage() const
{
    // The type list is tested because it does not exist before BuildPage.
    return m_types ? PageOf(SelectedTypeId(m_types)) : nullptr;
}

void CIOSetting::OnPageShown(int typeId)
{
    m_apply->setVisible(ShowsApplyToAll(typeId));
    const bool watchdog = EnablesWatchdog(typeId);
    // The watchdog controls are greyed rather than hidden, so the stored values stay readable on
    // every type.
    for (QWidget* control : std::initializer_list<QWidget*>{m_watchdog, m_timeout, m_seconds, m_autoClear})
        control->setEnabled(watchdog);
    update();
}

void CIOSetting::LayOut()
{
    // A resize can arrive before BuildPage has made the controls. The type list is created before
    // the button, so this one test covers both.
    if (!m_apply)
        return;
    m_apply->move(width() - kApplyRightMargin - m_apply->width(), m_types->y() - 1);
    // QRect::bottom is the last row inside the rectangle, hence the + 1: a box at 92 with height
    // 22 ends at 113, and the pages start at 124.
    const int top = m_watchdog ? m_watchdog->geometry().bottom() + 1 + kMargin : kDefaultPageTop;
    // At 800 by 600 the area is 780 wide and 466 high; the lower bound of 0 keeps a tiny window
    // from giving negative sizes.
    const QRect area(kMargin, top, std::max(0, width() - 2 * kMargin), std::max(0, height() - top - kMargin));
    // Hidden pages are sized too, so a page already fits when it is shown and paintEvent can
    // measure one that is hidden.
    for (const auto& [typeId, page] : m_pages)
        page->setGeometry(area);
}

void CIOSetting::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    LayOut();
}

void CIOSetting::paintEvent(QPaintEvent* event)
{
    // The base paints first, so the frame is drawn over its result.
    CConfigPage::paintEvent(event);
    if (!m_channelModePage || !m_typeLabel)
        return;
    QPainter painter(this);
    painter.setPen(kFrameColour);
    // The label stands at (18, 62), so the frame starts at (12, 53).
    const QPoint topLeft = m_typeLabel->geometry().topLeft() - QPoint(6, 9);
    // LayOut gives all pages the same area, so the channel mode page serves as the measure
    // whichever page is showing.
    const QPoint bottomRight = m_channelModePage->geometry().bottomRight() + QPoint(1, 1);
    painter.drawRect(QRect(topLeft, bottomRight));
}
