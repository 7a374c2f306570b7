/*
 * Lets the user play the inputs of a rule set: the rows are built from the data center's values,
 * the unit's status entries and the page's servers, and the list shows those that fit the chosen
 * type and module. Store values are written as soon as they are changed, while status toggles and
 * server requests wait in m_pending for a tick. A tick shows the engine's clock, calls the page's
 * OnRunOnce and then applies what is pending, so the next run is the first that can see it.
 * Changes in the store come back through OnDataCenterChange. The list has rows only after
 * SetDeviceConfig.
 */
#include "TFSimulatorOperator.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "LineEditTextSource.h"
#include "MessageText.h"
#include "PaneAccessors.h"
#include "ProgramSettings.h"
#include "SettingForm.h"
#include "StringTable.h"
#include "TFCgiServerItem.h"
#include "TFItemTexts.h"
#include "TFRemoteActionItem.h"
#include "TFSimulatorRing.h"
#include "TFSlotLookups.h"
#include "AppResources.h"
#include "ScrollBarAdapter.h"
#include "ScrollHelper.h"
#include "TFproperty.h"
#include "TapflowScheduler.h"
#include "Validators.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cfloat>
#include <cstring>
#include <ctime>

namespace {

constexpr int kTimerMs = 1000;
// The template's size in pixels, and the gap below the window on the desktop.
constexpr int kDisplayWidth = 945;
constexpr int kDisplayHeight = 490;
constexpr int kDesktopMargin = 10;
constexpr int kMainModuleCaptionId = 8002;
// Each line of the input list carries a raw pointer to its row under this role, so rows may be
// freed only if the list is refilled before its lines are used again.
constexpr int kRowRole = Qt::UserRole + 1;
// Cellular modes below this value offer SMS and get the cellular caption: mode 19 is shown as a
// cellular link, mode 20 as a WLAN link.
constexpr int kWifiModeFrom = 20;
// Store types the input list offers, in list order.
constexpr int kRowTypes[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 35, 43, 44};
constexpr int kDcSystem = 10;
constexpr int kDcRemoteActionServer = 11;
constexpr int kStatusModbusHost = 13;
constexpr int kStatusLink = 22;
constexpr int kCgiQueue = 0;
constexpr int kSmsQueue = 1;
constexpr uint8_t kQueueRecordFlags = 5;

struct TypeEntry {
    int item;
    int textId;
    const char* text;
};
// The first number becomes the combo's item data and is what TypeShows switches on. The order of
// the entries is only the display order, which is why 18 and 19 can stand before 14.
const TypeEntry kTypeEntries[] = {
    {20, 65060, "All"},         {0, 65061, "System"},  {1, 65062, "DI"},           {2, 65063, "Counter"},
    {3, 65064, "DO"},           {4, 65065, "Relay"},   {5, 60026, "Relay Count (Current)"},
    {6, 60111, "Relay Count (Total)"},                 {7, 65066, "AI"},           {9, 65068, "RTD"},
    {10, 65069, "TC"},          {11, 65070, "VC"},     {12, 65071, "IR"},          {13, 65072, "FIR"},
    {18, 65140, "BIR"},         {19, 65141, "DWIR"},   {14, 65073, "Serial Tag"},  {15, 65075, "CGI Command"},
    {16, 65076, "Remote action"},
};

QString Text(int id, const char* fallback)
{
    // An empty answer from the string table counts as no text, so the caption is never blank as
    // long as the fallback isn't.
    const QString text = LoadStr(id);
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// The type name of a store type in a row caption.
QString TypeName(int type)
{
    // BuildRows asks only for types up to 7 and kRowTypes has no 5, so each type it asks for has a
    // case here; a type added there below 8 needs one too.
    switch (type) {
    case 0: return Text(2030, "DI");
    case 1: return Text(2031, "DO");
    case 2: return Text(2032, "DIO");
    case 3: return Text(2061, "Relay");
    case 4: return Text(2033, "AI");
    case 6: return Text(2035, "RTD");
    case 7: return Text(2036, "TC");
    default: return {};
    }
}

QString SubtypeName(int type, int subtype)
{
    // The buffer starts zeroed, so a call that writes nothing gives an empty name.
    char name[DATACENTER_SUBTYPE_NAME_MAX + 1] = {};
    DataCenter_GetSubtypeName(type, subtype, name);
    return QString::fromLatin1(name);
}

bool IsOnOff(const TFSimulatorInputRow& row)
{
    // Decides between a toggle and the value edit. A type 1 value with subtype 0 toggles, while a
    // type 0 value with subtype 1, a counter in the type filter, is edited as a number.
    return row.rowKind == TFSimulatorInputRow::kStoreObject && row.type <= 3 &&
           (row.value.subtype == 0 || row.value.subtype == 2);
}

bool IsTrueFalseTag(const TFSimulatorInputRow& row)
{
    // Type 9 values toggle only when they are stored as a byte; with another data type they go to
    // the value edit.
    return row.rowKind == TFSimulatorInputRow::kStoreObject && row.type == 9 && row.value.dataType == DATACENTER_DT_UINT8;
}

bool CellularWithSms(const CDeviceConfigSlot* main)
{
    // The SMS entry of the type combo and the SMS server rows both depend on this test, so the two
    // appear together. Without a main slot the answer is false.
    return main && main->IsCellularEnabled() && main->GetCellularMode() < kWifiModeFrom;
}

} // namespace

// Builds and connects the controls, but leaves the rows and both combos empty and the timer
// stopped: SetDeviceConfig fills the first, OnRun starts the second.
TFSimulatorOperator::TFSimulatorOperator(CTFproperty* owner, QWidget* parent) : QDialog(parent), m_owner(owner)
{
    setWindowTitle(Text(1022, "Tapflow Plus Simulator").trimmed());
    const QString folder = GetLogFolder() + QStringLiteral("/TFSimulator");
    QDir().mkpath(folder);
    m_csvPath = folder + QStringLiteral("/TFSimulator.csv");
    m_iniPath = folder + QStringLiteral("/TFSimulator.ini");

    // The controls stand on a white page of the template's size, scrolled when the window is
    // smaller.
    m_content = new QWidget(this);
    m_content->setAutoFillBackground(true);
    QPalette white = m_content->palette();
    const QBrush shared = GetWhiteBrush();
    // A brush without a style would paint nothing, so plain white takes its place.
    white.setBrush(QPalette::Window, shared.style() == Qt::NoBrush ? QBrush(Qt::white) : shared);
    m_content->setPalette(white);
    m_content->setGeometry(0, 0, kDisplayWidth, kDisplayHeight);
    setAutoFillBackground(true);
    setPalette(white);

    auto* input = new QGroupBox(QStringLiteral("Input Parameter"), m_content);
    m_type = new QComboBox(input);
    m_module = new QComboBox(input);
    m_inputs = new QTreeWidget(input);
    m_inputs->setRootIsDecorated(false);
    m_inputs->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_inputs->setColumnCount(3);
    // A child of the viewport rather than of the list, so cell rectangles, which are in viewport
    // coordinates, place it without conversion.
    m_edit = new QLineEdit(m_inputs->viewport());
    m_edit->setObjectName(QStringLiteral("Edit2038"));
    m_edit->hide();
    auto* inputLayout = new QGridLayout(input);
    inputLayout->addWidget(new QLabel(QStringLiteral("Type"), input), 0, 0);
    inputLayout->addWidget(m_type, 0, 1);
    inputLayout->addWidget(new QLabel(QStringLiteral("Module"), input), 0, 2);
    inputLayout->addWidget(m_module, 0, 3);
    inputLayout->addWidget(m_inputs, 1, 0, 1, 4);

    auto* clock = new QGroupBox(QStringLiteral("Time for Simulator"), m_content);
    m_date = new QDateEdit(clock);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_time = new QTimeEdit(clock);
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    const QDateTime now = QDateTime::currentDateTime();
    m_date->setDate(now.date());
    m_time->setTime(now.time());
    m_run = new QPushButton(Text(608, "Run"), clock);
    m_stop = new QPushButton(QStringLiteral("Stop"), clock);
    // Auto-default buttons in a dialog can be pressed by an Enter typed in another control; Run
    // and Stop must not react to the Enter that ends an edit.
    m_run->setAutoDefault(false);
    m_stop->setAutoDefault(false);
    auto* clockLayout = new QGridLayout(clock);
    clockLayout->addWidget(new QLabel(QStringLiteral("Date"), clock), 0, 0);
    clockLayout->addWidget(m_date, 0, 1);
    clockLayout->addWidget(new QLabel(QStringLiteral("Time"), clock), 1, 0);
    clockLayout->addWidget(m_time, 1, 1);
    clockLayout->addWidget(m_run, 2, 0);
    clockLayout->addWidget(m_stop, 2, 1);
    clockLayout->setRowStretch(3, 1);
    // The template's hidden buttons: the timer's cycle step and "Clear".
    m_step = new QPushButton(Text(608, "Run"), m_content);
    m_step->hide();
    m_clear = new QPushButton(QStringLiteral("Clear"), m_content);
    m_clear->hide();

    auto* logBox = new QGroupBox(QStringLiteral("Log"), m_content);
    m_log = new QTreeWidget(logBox);
    m_log->setRootIsDecorated(false);
    m_log->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_log->setHeaderLabels({Text(1007, "Date"), Text(1009, "Time"), Text(610, "Trigger"), Text(1010, "Event")});
    m_log->setColumnWidth(0, 100);
    m_log->setColumnWidth(1, 100);
    m_log->setColumnWidth(2, 350);
    m_log->setColumnWidth(3, 350);
    m_log->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* logLayout = new QVBoxLayout(logBox);
    logLayout->addWidget(m_log);

    auto* top = new QHBoxLayout;
    top->addWidget(input, 3);
    top->addWidget(clock, 1);
    auto* layout = new QVBoxLayout(m_content);
    layout->addLayout(top, 1);
    layout->addWidget(logBox, 1);

    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_bars = new CScrollBarAdapter(this, m_content, m_hBar, m_vBar, this);
    // resizeEvent uses the helper and both bars without a check, so they are made and connected
    // before the first resize.
    m_scroll = std::make_unique<CScrollHelper>();
    m_scroll->AttachWnd(m_bars);
    m_bars->ForwardTo(m_scroll.get());
    resize(kDisplayWidth, kDisplayHeight);
    m_scroll->SetDisplaySize(kDisplayWidth, kDisplayHeight);
    // Placed after the resize, because the position is worked out from the frame's size.
    PlaceOnDesktop();

    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTick(); });
    connect(m_step, &QPushButton::clicked, this, [this] { OnTick(); });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (CTFproperty* page = RulePage())
            page->OnClear();
    });
    connect(m_run, &QPushButton::clicked, this, [this] { OnRun(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { OnStop(); });
    // The activated signal comes from the user's choice only, so FillCombos can clear and select
    // without a refill for each step; SetDeviceConfig calls FillInputList itself.
    connect(m_type, &QComboBox::activated, this, [this] { FillInputList(); });
    connect(m_module, &QComboBox::activated, this, [this] { FillInputList(); });
    connect(m_inputs, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* line, int column) { OnInputClick(line, column); });
    connect(m_edit, &QLineEdit::editingFinished, this, [this] { ApplyValueEdit(); });
    connect(m_log, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The outer menu only owns its submenu, which is what pops up. exec returns when the popup
        // closes, and both menus then go with this scope.
        QMenu menu(this);
        QMenu* output = menu.addMenu(QStringLiteral("Output"));
        output->addAction(QStringLiteral("Clear"), this, [this] { ClearLog(); });
        output->exec(m_log->viewport()->mapToGlobal(at));
    });
}

// Only the rule page's reset destroys the window, and the property's end; neither stops first.
TFSimulatorOperator::~TFSimulatorOperator()
{
    // The helper lets go of the adapter while that still lives: the helper is a member and goes
    // right after this body, the adapter is a child object and goes later with the base class.
    m_scroll->DetachWnd();
}

void TFSimulatorOperator::PlaceOnDesktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred across the desktop, its bottom edge a little above the desktop's.
    const QRect desktop = screen->availableGeometry();
    const QSize frame = frameGeometry().size();
    // QRect's bottom is the last row inside, so 1 is added to reach the edge. On a desktop area of
    // 1920 by 1040 at the origin, a frame of 945 by 490 goes to x = 975 / 2 = 487 and y = 1040 -
    // 10 - 490 = 540.
    move(desktop.left() + (desktop.width() - frame.width()) / 2, desktop.bottom() + 1 - kDesktopMargin - frame.height());
}

void TFSimulatorOperator::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The helper goes first, as LayOutBars reads which bars are hidden.
    m_scroll->OnSize();
    LayOutBars();
}

void TFSimulatorOperator::LayOutBars()
{
    // Along the right and bottom edges; the helper decides whether they show.
    const int barWidth = m_vBar->sizeHint().width();
    const int barHeight = m_hBar->sizeHint().height();
    // A bar that shows shortens the other one by its thickness, which keeps the corner free.
    // isHidden is asked because isVisible is false for every child until the dialog itself is
    // shown.
    const int right = m_vBar->isHidden() ? 0 : barWidth;
    const int bottom = m_hBar->isHidden() ? 0 : barHeight;
    m_vBar->setGeometry(width() - barWidth, 0, barWidth, height() - bottom);
    m_hBar->setGeometry(0, height() - barHeight, width() - right, barHeight);
    m_vBar->raise();
    m_hBar->raise();
}

void TFSimulatorOperator::wheelEvent(QWheelEvent* event)
{
    if (m_scroll->OnMouseWheel(event->angleDelta().y()))
        event->accept();
    else
        QDialog::wheelEvent(event);
}

CTFproperty* TFSimulatorOperator::RulePage() const
{
    // Looked up on each call, so it follows the current configuration: the rule property of slot 0
    // comes first, and the owner stands in when the configuration, the slot or a property of that
    // class is absent. Callers still check the answer for null.
    CDeviceConfigSlot* main = m_config ? m_config->GetSlot(0) : nullptr;
    auto* page = main ? dynamic_cast<CTFproperty*>(main->GetPropertyByType(kPropTapflow)) : nullptr;
    return page ? page : m_owner;
}

void TFSimulatorOperator::SetDeviceConfig(CDeviceConfig* config)
{
    m_config = config;
    // These lists and the edited row point into m_rows, so they are dropped before BuildRows frees
    // the rows. The edited row is cleared before the edit hides, so an editingFinished caused by
    // the hiding applies nothing.
    m_pending.clear();
    m_previous.clear();
    m_editedRow = nullptr;
    m_editedLine = nullptr;
    m_edit->hide();
    BuildRows();
    // The list filters by the current data of both combos, so they are filled first. FillInputList
    // also replaces the old lines, whose row pointers BuildRows has just made stale.
    FillCombos();
    FillInputList();
}

void TFSimulatorOperator::Show()
{
    show();
    raise();
}

// ---- rows, combos and the input list

void TFSimulatorOperator::BuildRows()
{
    m_rows.clear();
    const int slotCount = DataCenter_GetSlotCount();
    // The store's calls take the slot as a byte, so the loop ends at 255 and the cast below can't
    // wrap.
    for (int s = 0; s < slotCount && s < 256; ++s) {
        const uint8_t slot = static_cast<uint8_t>(s);
        const CDeviceConfigSlot* configSlot = m_config ? m_config->GetSlot(s) : nullptr;
        const CDeviceIOProperty* io = configSlot ? dynamic_cast<const CDeviceIOProperty*>(configSlot->GetPropertyByType(kPropIO)) : nullptr;
        for (int type : kRowTypes) {
            DataCenterInfo info{};
            // A type the slot can't report or has no values of gives no rows, and the read below
            // is never made with an empty vector.
            if (DataCenter_GetInfo(slot, type, &info) != 0 || info.count == 0)
                continue;
            std::vector<DataCenterValue> values(info.count);
            if (DataCenter_GetValues(slot, type, 0, info.count, values.data()) != 0)
                continue;
            int runStart = 0;
            for (int i = 0; i < info.count; ++i) {
                DataCenterValue& v = values[static_cast<size_t>(i)];
                // Marks where a run of equal subtypes begins, for the type 8 captions. With
                // subtypes 0, 0, 1, 1 the second run starts at index 2, so index 3 is captioned
                // 01.
                if (i == 0 || v.subtype != values[static_cast<size_t>(i - 1)].subtype)
                    runStart = i;
                // Text that comes with a string value is released by this code, and before the
                // next test, so a skipped value doesn't keep its text.
                if (v.dataType == DATACENTER_DT_STRING)
                    DataCenter_FreeTexts(&v, 1);
                // Pulse outputs get no row. Captions use the store index, so a skipped value
                // leaves a gap in the numbers and doesn't shift those after it.
                if (TFIsPulseOutput(type, v.subtype))
                    continue;
                auto row = std::make_unique<TFSimulatorInputRow>();
                row->slot = slot;
                row->type = type;
                row->index = static_cast<uint16_t>(i);
                row->value = v;
                const QString subtype = SubtypeName(type, v.subtype);
                // Up to type 7 the type names the row and the subtype follows in brackets, so
                // index 3 of type 0 starts with DI-03. Higher types have no type name here and go
                // by their subtype's name.
                if (type <= 7)
                    row->caption = QStringLiteral("%1-%2 (%3)").arg(TypeName(type)).arg(i, 2, 10, QLatin1Char('0')).arg(subtype);
                else
                    row->caption = QStringLiteral("%1-%2").arg(subtype).arg(type == 8 ? i - runStart : i, 2, 10, QLatin1Char('0'));
                if (io && type <= 8) {
                    // Stays -1 for a type without channels, which skips the alias lookup.
                    int kind = -1;
                    int at = i;
                    switch (type) {
                    case 0: kind = kIoKindDI; break;
                    case 1: kind = kIoKindDO; break;
                    case 2: kind = kIoKindDIO; break;
                    case 3: kind = kIoKindRelay; break;
                    case 4: kind = kIoKindAI; break;
                    case 6: kind = kIoKindRTD; break;
                    case 7: kind = kIoKindTC; break;
                    case 8: {
                        // Type 8 keeps four groups of channels one after another, while
                        // FindChannel counts within a group, so the sizes of the groups before are
                        // subtracted. With 2 IR, 3 FIR and 4 BIR channels, index 6 is BIR channel
                        // 6 - 2 - 3 = 1, and index 9 is DWIR channel 0.
                        const int ir = io->GetIRCount();
                        const int fir = io->GetFIRCount();
                        const int bir = io->GetBIRCount();
                        if (i < ir) {
                            kind = kIoKindIR;
                        } else if (i < ir + fir) {
                            kind = kIoKindFIR;
                            at = i - ir;
                        } else if (i < ir + fir + bir) {
                            kind = kIoKindBIR;
                            at = i - ir - fir;
                        } else {
                            kind = kIoKindDWIR;
                            at = i - ir - fir - bir;
                        }
                        break;
                    }
                    default: break;
                    }
                    if (const CIOChannelSetting* channel = kind >= 0 ? io->FindChannel(kind, at) : nullptr)
                        row->alias = channel->GetAlias();
                }
                row->editKind = (type <= 2 && v.subtype == 0) || (type == 2 && v.subtype == 2) ? TFSimulatorInputRow::kOnOff
                                                                                               : TFSimulatorInputRow::kNumeric;
                m_rows.push_back(std::move(row));
            }
        }
    }
    // In a status row, type holds a selector and not a store type: 1 is the host timeout, and
    // ApplyPending takes another value as the link. statusIndex is the store index by which
    // OnDataCenterChange finds the row.
    auto status = [this](const QString& caption, int selector, int index) {
        auto row = std::make_unique<TFSimulatorInputRow>();
        row->rowKind = TFSimulatorInputRow::kStatus;
        row->editKind = TFSimulatorInputRow::kPress;
        row->caption = caption;
        row->type = selector;
        row->statusIndex = index;
        m_rows.push_back(std::move(row));
    };
    status(Text(60099, "Modbus host connection timeout"), 1, kStatusModbusHost);
    const CDeviceConfigSlot* main = m_config ? m_config->GetSlot(0) : nullptr;
    if (main && main->IsCellularEnabled())
        status(main->GetCellularMode() < kWifiModeFrom ? Text(65130, "Cellular link up") : Text(65127, "WLAN link up"), 2,
               kStatusLink);
    CTFproperty* page = RulePage();
    if (!page)
        return;
    // Returns the new row so that the caller can attach its server. The vector holds pointers to
    // the rows, so this one stays valid when the vector grows.
    auto server = [this](int kind, const QString& name) {
        auto row = std::make_unique<TFSimulatorInputRow>();
        row->rowKind = kind;
        row->editKind = TFSimulatorInputRow::kPress;
        row->caption = TFDropLast(name, 1);
        m_rows.push_back(std::move(row));
        return m_rows.back().get();
    };
    // The rows only borrow the servers from the page's lists, so a server has to outlive its row:
    // ApplyPending reads its name or id at a tick.
    for (const auto& cgi : page->GetCgiServerList()->list)
        server(TFSimulatorInputRow::kCgiServer, cgi->name)->commandServer = cgi.get();
    for (const auto& remote : page->GetRemoteActionServerList()->list)
        server(TFSimulatorInputRow::kRemoteActionServer, remote->name)->actionServer = remote.get();
    if (CellularWithSms(main)) {
        for (const auto& sms : page->GetSmsServerList()->list)
            server(TFSimulatorInputRow::kSmsServer, sms->name)->commandServer = sms.get();
    }
}

QString TFSimulatorOperator::ModuleCaption(int slot) const
{
    const CDeviceConfigSlot* s = m_config ? m_config->GetSlot(slot) : nullptr;
    if (!s)
        return {};
    if (slot != 0)
        return TFSlotCaption(s);
    // Only slot 0 shows the model and the server name. A slot without the general information
    // property gets an empty server name, and an unknown slot an empty caption further up.
    const auto* info = dynamic_cast<const CDeviceGeneralInfoProperty*>(s->GetPropertyByType(kPropGeneralInfo));
    return FormatStringId(kMainModuleCaptionId, "[Slot 00 Model: %s] - %s", qUtf8Printable(s->GetModelName()),
                          qUtf8Printable(info ? info->GetServerName() : QString()));
}

void TFSimulatorOperator::FillCombos()
{
    m_type->clear();
    for (const TypeEntry& entry : kTypeEntries)
        m_type->addItem(Text(entry.textId, entry.text), entry.item);
    if (CellularWithSms(m_config ? m_config->GetSlot(0) : nullptr))
        m_type->addItem(Text(65101, "SMS (Server)"), kTypeSmsServer);
    m_type->setCurrentIndex(0);
    m_module->clear();
    // Slots are walked by position, but the combo keeps each slot's own index, because TypeShows
    // compares it with the slot stored in the rows.
    for (int i = 0; m_config && i < m_config->GetSlotCount(); ++i) {
        const CDeviceConfigSlot* slot = m_config->GetSlotAt(i);
        if (slot)
            m_module->addItem(ModuleCaption(slot->GetSlotIndex()), slot->GetSlotIndex());
    }
    m_module->setCurrentIndex(0);
}

bool TFSimulatorOperator::TypeShows(int typeItem, const TFSimulatorInputRow& row) const
{
    // An empty module combo gives an invalid variant, which reads as 0, so without a configuration
    // the rows of slot 0 are the ones that show.
    const int module = m_module->currentData().toInt();
    switch (typeItem) {
    // Status and server rows belong to the main unit.
    case kTypeAll: return row.slot == module;
    case kTypeSystem: return row.rowKind == TFSimulatorInputRow::kStatus;
    case kTypeCgi: return row.rowKind == TFSimulatorInputRow::kCgiServer;
    case kTypeRemoteAction: return row.rowKind == TFSimulatorInputRow::kRemoteActionServer;
    case kTypeSmsServer: return row.rowKind == TFSimulatorInputRow::kSmsServer;
    default: break;
    }
    if (row.rowKind != TFSimulatorInputRow::kStoreObject || row.slot != module)
        return false;
    const int t = row.type;
    const int sub = row.value.subtype;
    // Store type 2 is divided by subtype: 0 is listed with the inputs of type 0, 1 with their
    // counters and 2 with the outputs of type 1. A type 2 value with subtype 2 thus shows under
    // item 3 and not under item 1.
    switch (typeItem) {
    case 1: return (t == 0 || t == 2) && sub == 0;
    case 2: return (t == 0 || t == 2) && sub == 1;
    case 3: return (t == 1 && sub == 0) || (t == 2 && sub == 2);
    case 4: return t == 3 && sub == 0;
    case 5: return t == 43;
    case 6: return t == 44;
    case 7: return t == 4;
    case 9: return t == 6;
    case 10: return t == 7;
    case 11: return t == 35;
    case 12: return t == 8 && sub == 0;
    case 13: return t == 8 && sub == 1;
    case 18: return t == 8 && sub == 2;
    case 19: return t == 8 && sub == 3;
    case 14: return t == 9;
    default: return false;
    }
}

QString TFSimulatorOperator::ValueText(const TFSimulatorInputRow& row) const
{
    const DataCenterValue& v = row.value;
    if (row.rowKind == TFSimulatorInputRow::kStatus)
        return v.value.u8 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // A server row keeps no value of its own; its TRUE exists only as the text of its line while a
    // request is under way.
    if (row.rowKind != TFSimulatorInputRow::kStoreObject)
        return QStringLiteral("FALSE");
    if (IsOnOff(row))
        return v.value.u8 ? QStringLiteral("ON") : QStringLiteral("OFF");
    if (IsTrueFalseTag(row))
        return v.value.u8 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    switch (v.dataType) {
    case DATACENTER_DT_UINT8: return QString::number(v.value.u8);
    case DATACENTER_DT_UINT16: return QString::number(v.value.u16);
    case DATACENTER_DT_INT32: return QString::number(v.value.i32);
    case DATACENTER_DT_UINT32: return QString::number(v.value.u32);
    // Floats get six decimals, so 1.5 is shown as 1.500000.
    case DATACENTER_DT_FLOAT: return QString::asprintf("%f", double(v.value.f32));
    default: return QString::number(v.value.u32);
    }
}

void TFSimulatorOperator::FillInputList()
{
    // The edit stands over a line that clear is about to delete, so it is hidden and its line
    // forgotten first.
    m_edit->hide();
    m_editedRow = nullptr;
    m_editedLine = nullptr;
    m_inputs->clear();
    const int typeItem = m_type->currentData().toInt();
    // These four types list only status or server rows, whose long captions need another heading
    // and a wider middle column.
    const bool content = typeItem == kTypeSystem || typeItem == kTypeCgi || typeItem == kTypeRemoteAction ||
                         typeItem == kTypeSmsServer;
    m_inputs->setHeaderLabels({Text(65074, "Module"), content ? Text(65078, "Content") : Text(65052, "Variable"),
                               Text(65053, "Value")});
    m_inputs->setColumnWidth(0, 240);
    m_inputs->setColumnWidth(1, content ? 300 : 150);
    m_inputs->setColumnWidth(2, content ? 100 : 150);
    for (const auto& row : m_rows) {
        if (!TypeShows(typeItem, *row))
            continue;
        auto* line = new QTreeWidgetItem(m_inputs);
        line->setText(0, ModuleCaption(row->slot));
        line->setText(1, row->rowKind == TFSimulatorInputRow::kStoreObject && !row->alias.isEmpty()
                             ? QStringLiteral("%1 (%2)").arg(row->caption, row->alias)
                             : row->caption);
        line->setText(2, ValueText(*row));
        // The way back from a line to its row, used by OnInputClick for a click and by LineOf for
        // a refresh.
        line->setData(0, kRowRole, QVariant::fromValue(static_cast<void*>(row.get())));
    }
}

QTreeWidgetItem* TFSimulatorOperator::LineOf(const TFSimulatorInputRow* row) const
{
    // Rows that the current filter leaves out have no line, so null is an ordinary answer and
    // callers then have nothing to update.
    for (int i = 0; i < m_inputs->topLevelItemCount(); ++i) {
        QTreeWidgetItem* line = m_inputs->topLevelItem(i);
        if (line->data(0, kRowRole).value<void*>() == row)
            return line;
    }
    return nullptr;
}

void TFSimulatorOperator::ShowValue(const TFSimulatorInputRow& row)
{
    if (QTreeWidgetItem* line = LineOf(&row))
        line->setText(2, ValueText(row));
}

// ---- the user's inputs

void TFSimulatorOperator::OnInputClick(QTreeWidgetItem* line, int column)
{
    // Only the value column reacts to a click.
    if (!line || column != 2)
        return;
    auto* row = static_cast<TFSimulatorInputRow*>(line->data(0, kRowRole).value<void*>());
    if (!row)
        return;
    switch (row->rowKind) {
    case TFSimulatorInputRow::kCgiServer:
    case TFSimulatorInputRow::kRemoteActionServer:
    case TFSimulatorInputRow::kSmsServer: {
        // A request waits for the next tick once, however often it is clicked meanwhile.
        if (line->text(2) == QStringLiteral("TRUE"))
            return;
        line->setText(2, QStringLiteral("TRUE"));
        m_pending.push_back(row);
        const QString label = row->rowKind == TFSimulatorInputRow::kCgiServer            ? QStringLiteral("CGI Server:")
                              : row->rowKind == TFSimulatorInputRow::kRemoteActionServer ? QStringLiteral("Remote Action Server:")
                                                                                         : QStringLiteral("SMS Server:");
        AddLogLine(1, label + row->caption + QStringLiteral("  SET TO \"TRUE\""));
        return;
    }
    case TFSimulatorInputRow::kStatus: {
        const bool on = line->text(2) != QStringLiteral("TRUE");
        line->setText(2, on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        // All four bytes are cleared before the low one is set, because ApplyPending copies the
        // whole value. Each click queues the row again, and every queued entry reads the row's
        // latest state: on and then off before one tick writes off twice.
        row->value.value.u32 = 0;
        row->value.value.u8 = on ? 1 : 0;
        m_pending.push_back(row);
        return;
    }
    default: break;
    }
    if (IsOnOff(*row) || IsTrueFalseTag(*row)) {
        const QString onText = IsOnOff(*row) ? QStringLiteral("ON") : QStringLiteral("TRUE");
        const bool on = line->text(2) != onText;
        // Kept before the change, since WriteValue needs the old value if the store refuses the
        // new one.
        const DataCenterValue before = row->value;
        row->value.value.u8 = on ? 1 : 0;
        line->setText(2, ValueText(*row));
        WriteValue(*row, before);
        return;
    }
    m_editedRow = row;
    m_editedLine = line;
    const QRect cell = m_inputs->visualItemRect(line).adjusted(0, 0, 0, 0);
    // visualItemRect covers the whole line, so only its top and height are used and the column's
    // position comes from the header. The edit reaches one pixel over the cell above and below: a
    // line at 40 with height 20 gets an edit at 39 with height 22.
    const int x = m_inputs->header()->sectionViewportPosition(2);
    m_edit->setGeometry(x + 1, cell.top() - 1, m_inputs->columnWidth(2) - 2, cell.height() + 2);
    m_edit->setText(line->text(2));
    m_edit->selectAll();
    m_edit->show();
    m_edit->setFocus();
}

void TFSimulatorOperator::ApplyValueEdit()
{
    // One edit can end twice, by Enter and then by the loss of focus. The call that comes after
    // the edit is hidden or its row dropped stops here.
    if (!m_edit->isVisible() || !m_editedRow || !m_editedLine)
        return;
    m_edit->hide();
    // Taken over and cleared before the checks, so a nested call finds no row to apply.
    TFSimulatorInputRow* row = m_editedRow;
    QTreeWidgetItem* line = m_editedLine;
    m_editedRow = nullptr;
    m_editedLine = nullptr;
    if (row->rowKind != TFSimulatorInputRow::kStoreObject)
        return;
    const CLineEditTextSource source(m_edit);
    // A data type without a case below, such as a string, keeps this result and is therefore not
    // written.
    int checked = E_FAIL;
    switch (row->value.dataType) {
    // Bytes that reach the edit take 0 or 1 only, though the type could hold more.
    case DATACENTER_DT_UINT8: checked = ValidateUIntEditEx(&source, 0, 1, this); break;
    case DATACENTER_DT_UINT16: checked = ValidateUIntEdit(&source, 0, 65535); break;
    case DATACENTER_DT_UINT32: checked = ValidateUIntEdit(&source, 0, 4294967295u); break;
    // The lowest int is written as a difference because 2147483648 doesn't fit an int, so its
    // negation would have a wider type.
    case DATACENTER_DT_INT32: checked = ValidateIntEdit(&source, -2147483647 - 1, 2147483647); break;
    case DATACENTER_DT_FLOAT: checked = ValidateDoubleEdit(&source, -3.4028234663852886e38, 3.4028234663852886e38); break;
    default: break;
    }
    if (checked != S_OK)
        return;
    const QString text = m_edit->text().trimmed();
    // The text stays as typed, so a float entered as 1.5 reads that way until ShowValue formats
    // the row again.
    line->setText(2, text);
    const int typeItem = m_type->currentData().toInt();
    if (typeItem == kTypeSystem || typeItem == kTypeCgi || typeItem == kTypeRemoteAction || typeItem == kTypeSmsServer)
        return;
    const DataCenterValue before = row->value;
    DataCenterValue& v = row->value;
    switch (v.dataType) {
    case DATACENTER_DT_UINT8: v.value.u8 = static_cast<uint8_t>(text.toInt()); break;
    case DATACENTER_DT_UINT16: v.value.u16 = static_cast<uint16_t>(text.toInt()); break;
    case DATACENTER_DT_INT32: v.value.i32 = text.toInt(); break;
    // toInt gives 0 for anything above 2147483647; going through 64 bits keeps an entry such as
    // 4000000000.
    case DATACENTER_DT_UINT32: v.value.u32 = static_cast<uint32_t>(text.toLongLong()); break;
    case DATACENTER_DT_FLOAT: v.value.f32 = text.toFloat(); break;
    default: break;
    }
    WriteValue(*row, before);
}

void TFSimulatorOperator::WriteValue(TFSimulatorInputRow& row, const DataCenterValue& before)
{
    // A successful write leaves the row and its line as the caller set them.
    if (DataCenter_SetValues(row.slot, row.type, row.index, 1, &row.value) == 0)
        return;
    // A refused write: the cell shows what the store holds (what the row held when the store
    // cannot say), not the user's value.
    DataCenterValue stored{};
    if (DataCenter_GetValues(row.slot, row.type, row.index, 1, &stored) == 0 && stored.dataType != DATACENTER_DT_STRING)
        row.value = stored;
    else
        row.value = before;
    ShowValue(row);
}

// ---- Run, Pause, Stop and the tick

void TFSimulatorOperator::SetTitle(const QString& suffix)
{
    setWindowTitle(Text(1022, "Tapflow Plus Simulator").trimmed() + QStringLiteral(" (") + suffix + u')');
}

void TFSimulatorOperator::OnRun()
{
    CTFproperty* page = RulePage();
    // One button serves both ways. A pause only stops the timer: the date and time stay disabled
    // and keep the last time shown, so the next Run sets the engine's clock from them and goes on
    // from there.
    if (m_mode == kRun) {
        m_timer->stop();
        m_run->setText(Text(608, "Run"));
        SetTitle(QStringLiteral("Pause mode"));
        m_mode = kPause;
        return;
    }
    m_timer->stop();
    const QDate date = m_date->date();
    const QTime time = m_time->time();
    struct tm local{};
    // A tm counts years from 1900, months and days of the year from 0, and Sunday as 0 where Qt
    // has 7. For Friday 2024/03/01 that gives year 124, month 2, weekday 5 and day of the year 60.
    local.tm_year = date.year() - 1900;
    local.tm_mon = date.month() - 1;
    local.tm_mday = date.day();
    local.tm_hour = time.hour();
    local.tm_min = time.minute();
    local.tm_sec = time.second();
    local.tm_wday = date.dayOfWeek() % 7;
    local.tm_yday = date.dayOfYear() - 1;
    // The library decides whether daylight saving applies to the picked time.
    local.tm_isdst = -1;
    // Set before the timer starts, since each tick writes the engine's clock back into the date
    // and time fields.
    TF_SetTime(&local);
    m_timer->start();
    m_run->setText(Text(611, "Pause"));
    m_date->setEnabled(false);
    m_time->setEnabled(false);
    if (page)
        page->SetShowSimulationState(1);
    SetTitle(QStringLiteral("Run mode"));
    m_mode = kRun;
}

void TFSimulatorOperator::OnStop()
{
    if (m_mode == kStop)
        return;
    // Stopped first, so no tick comes while the engine is reset and loaded again.
    m_timer->stop();
    CTFproperty* page = RulePage();
    if (page) {
        // The rest of this method still works on the dialog, so closeSimulator is passed as 0.
        page->ResetEngine(0);
        page->ReloadEngine();
    }
    // Zeroes what the rows hold without writing to the store; the refill after it then shows OFF,
    // FALSE or 0. Server rows have no value to clear.
    for (const auto& row : m_rows) {
        if (row->rowKind == TFSimulatorInputRow::kStoreObject || row->rowKind == TFSimulatorInputRow::kStatus) {
            row->value.value.u32 = 0;
        }
    }
    FillInputList();
    m_run->setText(Text(608, "Run"));
    m_date->setEnabled(true);
    m_time->setEnabled(true);
    m_mode = kStop;
    if (page)
        page->SetShowSimulationState(0);
    SetTitle(QStringLiteral("Stop mode"));
}

void TFSimulatorOperator::ShowEngineClock()
{
    struct tm now{};
    TF_GetTime(&now);
    // Turns the offsets of OnRun back: year 124 and month 2 become 2024 and 3.
    m_date->setDate(QDate(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday));
    m_time->setTime(QTime(now.tm_hour, now.tm_min, now.tm_sec));
}

void TFSimulatorOperator::OnTick()
{
    ShowEngineClock();
    // The pending inputs are applied even when there is no page to run.
    if (CTFproperty* page = RulePage())
        page->OnRunOnce();
    ApplyPending();
}

void TFSimulatorOperator::ApplyPending()
{
    // A server request reads TRUE until the tick after the one that passed it on: clicked before
    // tick 5, it is sent in tick 5 and its line goes back to FALSE in tick 6. Status rows are left
    // out because they hold their state until the next click.
    for (TFSimulatorInputRow* row : m_previous) {
        if (row->rowKind != TFSimulatorInputRow::kStatus)
            if (QTreeWidgetItem* line = LineOf(row))
                line->setText(2, QStringLiteral("FALSE"));
    }
    for (TFSimulatorInputRow* row : m_pending) {
        switch (row->rowKind) {
        case TFSimulatorInputRow::kCgiServer:
        case TFSimulatorInputRow::kSmsServer: {
            if (!row->commandServer)
                break;
            // The condition waits for the server setting's stored name, as the rule names it.
            const QByteArray name = row->commandServer->name.toUtf8();
            DataCenterValue record{};
            record.subtype = 0;
            record.flags = kQueueRecordFlags;
            record.dataType = DATACENTER_DT_STRING;
            // The record points into name, whose bytes live only to the end of this block; the
            // cast is needed because the field isn't const.
            record.value.text = const_cast<char*>(name.constData());
            DataCenter_QueuePush(row->rowKind == TFSimulatorInputRow::kCgiServer ? kCgiQueue : kSmsQueue, &record);
            break;
        }
        case TFSimulatorInputRow::kRemoteActionServer: {
            if (!row->actionServer)
                break;
            // Read first, so that the write below keeps the entry's subtype, flags and data type
            // and changes only the value to zero. The store type is 11 plus the server's
            // objectType, so an objectType of 1 addresses type 12, with the server's id as the
            // index.
            DataCenterValue zero{};
            DataCenter_GetValues(0, kDcRemoteActionServer + row->actionServer->objectType,
                                 static_cast<uint16_t>(row->actionServer->id), 1, &zero);
            zero.value.u32 = 0;
            DataCenter_SetValues(0, kDcRemoteActionServer + row->actionServer->objectType,
                                 static_cast<uint16_t>(row->actionServer->id), 1, &zero);
            break;
        }
        case TFSimulatorInputRow::kStatus: {
            const uint16_t index = static_cast<uint16_t>(row->type == 1 ? kStatusModbusHost : kStatusLink);
            DataCenterValue current{};
            if (DataCenter_GetValues(0, kDcSystem, index, 1, &current) != 0)
                break;
            // Only the value bytes are replaced; the data type and flags stay as the store gave
            // them. If the read fails, nothing is written.
            std::memcpy(current.value.bytes, row->value.value.bytes, sizeof current.value.bytes);
            DataCenter_SetValues(0, kDcSystem, index, 1, &current);
            break;
        }
        default: break;
        }
    }
    // Kept for one more tick, which resets the server lines. The pointers stay good until
    // SetDeviceConfig, which empties both lists before the rows go.
    m_previous = m_pending;
    m_pending.clear();
}

// ---- the log

void TFSimulatorOperator::AddLogLine(int column, const QString& text)
{
    // Lines carry the engine's simulated time, not the computer's.
    struct tm now{};
    TF_GetTime(&now);
    const QString date = QString::asprintf("%d/%02d/%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    const QString time = QString::asprintf("%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
    // Makes room before adding, so the list never ends up longer than kMaxLogLines. Taking an item
    // out of the tree hands over its ownership, hence the delete.
    while (m_log->topLevelItemCount() > kMaxLogLines - 1)
        delete m_log->takeTopLevelItem(0);
    auto* line = new QTreeWidgetItem(m_log);
    line->setText(0, date);
    line->setText(1, time);
    // Column 1 means the trigger and any other value the event. The record in the file is divided
    // the same way, with the other field left empty.
    line->setText(column == 1 ? 2 : 3, text);
    m_log->scrollToItem(line);
    WriteRecord(date, time, column == 1 ? text : QString(), column == 1 ? QString() : text);
}

void TFSimulatorOperator::WriteRecord(const QString& date, const QString& time, const QString& trigger,
                                      const QString& event)
{
    // An unopenable file leaves the line in the list only.
    CTFSimulatorRing(m_csvPath, m_iniPath).Append(date, time, trigger, event);
}

void TFSimulatorOperator::ClearLog()
{
    // Empties the list only; the records already written to the file stay.
    m_log->clear();
}

void TFSimulatorOperator::OnDataCenterChange(int event, const DataCenterChange& change)
{
    if (event != 1)
        return;
    // The range includes its last index. The counter is an int, so a range that ends at 65535
    // still ends the loop.
    for (int index = change.first; index <= change.last; ++index) {
        TFSimulatorInputRow* found = nullptr;
        for (const auto& row : m_rows) {
            // Changes of the system type are matched by statusIndex alone, because type holds a
            // selector in status rows. All other changes need the same slot, type and index.
            const bool match = change.type == kDcSystem
                                   ? row->rowKind == TFSimulatorInputRow::kStatus && row->statusIndex == index
                                   : row->rowKind == TFSimulatorInputRow::kStoreObject && row->slot == change.slot &&
                                         row->type == change.type && row->index == index;
            if (match) {
                found = row.get();
                break;
            }
        }
        // Not every value has a row; pulse outputs, for one, were left out by BuildRows.
        if (!found)
            continue;
        DataCenterValue value{};
        if (DataCenter_GetValues(change.slot, change.type, static_cast<uint16_t>(index), 1, &value) != 0)
            continue;
        // The text has to be released even though it isn't shown, and the row keeps what it had.
        if (value.dataType == DATACENTER_DT_STRING) {
            DataCenter_FreeTexts(&value, 1);
            continue;
        }
        found->value = value;
        ShowValue(*found);
    }
}

// ---- the window

void TFSimulatorOperator::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Closing goes back to the rule editor, whose tab resets the engine and destroys this window
    // once this handler has returned.
    CSettingForm* form = GetSettingForm();
    if (!form)
        return;
    QTabBar* tabs = form->TabBar();
    // The tab is found by its data rather than its position, so the order of the tabs doesn't
    // matter.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabData(i).toInt() != CSettingForm::kRuleEditorTab)
            continue;
        // Selecting the tab that is already current would emit no change signal, so in that case
        // the form's handler is called directly.
        if (tabs->currentIndex() == i)
            form->OnTabSelChange();
        else
            tabs->setCurrentIndex(i);
        return;
    }
}

void TFSimulatorOperator::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape do not close the simulator.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        // Enter moves the focus to the dialog itself and so out of the field being edited, while
        // Escape leaves it where it is.
        if (event->key() != Qt::Key_Escape)
            setFocus();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
