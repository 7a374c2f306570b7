/*
 * Edits a list of gateways, fetches the device list of the selected one and puts ticked devices
 * into the program's device tree. The constructor reads the saved gateway rows; in-cell edits
 * change those rows, and selecting a row shows the entries its gateway holds. Connect opens a
 * connection, downloads a list file on a worker and refills the device list. Ticks are written
 * back to the entries, so Submit works from m_rows and m_gateways, which pair by index, and not
 * from the widgets. Two filling flags keep changes made by the code from being taken for the
 * user's.
 */
#include "ToolGatewayDlg.h"

#include "DeviceSession.h"
#include "DeviceTreeLink.h"
#include "ModalWork.h"
#include "ToolProgressBarDlg.h"
#include "ToolDialogHelpers.h"

#include "AddressChecks.h"
#include "DeviceMgr.h"
#include "Folders.h"
#include "Gateway.h"
#include "Korvu.h"
#include "KorvuReturnText.h"
#include "InCellListCtrl.h"
#include "ListCtrlEx.h"
#include "LogSink.h"
#include "MessageText.h"
#include "NarrowText.h"
#include "Prompter.h"
#include "TransferProgress.h"

#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

namespace {

constexpr int kMinPort = 1;
constexpr int kMaxPort = 65535;
const QColor kGrey(0x96, 0x96, 0x96);
const QColor kWhite(Qt::white);
// The edit lies over its cell moved two pixels up and left, two pixels wider and taller.
const QMargins kEditPlacement(2, 2, 0, 0);

// With the built-in format the text reads "Port" Range: 1-65535.
QString PortRangeText()
{
    return FormatStringId(CToolGatewayDlg::IDS_RANGE, "\"%s\" Range: %d-%d.", "Port", kMinPort, kMaxPort);
}

bool IsPortInRange(int port)
{
    return port >= kMinPort && port <= kMaxPort;
}

template <typename List>
List* MakeList(QWidget* parent, int id, unsigned extraStyle)
{
    auto* list = new List(parent);
    list->setObjectName(QString::number(id));
    list->SetExtendedStyle(CListCtrl::LVS_EX_DOUBLEBUFFER | CListCtrl::LVS_EX_FLATSB | CListCtrl::LVS_EX_FULLROWSELECT
                           | CListCtrl::LVS_EX_GRIDLINES | extraStyle);
    return list;
}

} // namespace

// The saved rows are put in before the signals are connected, so filling the table runs none of
// the handlers connected at the end. Submit starts disabled because the device list is still
// empty; OnConnect decides about it again.
CToolGatewayDlg::CToolGatewayDlg(IDeviceTreeLink* panel, ILogSink* log, QDialog* searchDialog, QWidget* parent)
    : CSearchTabPage(panel, log, searchDialog, parent), m_connection(log)
{
    setObjectName(QStringLiteral("CToolGatewayDlg"));
    auto* gatewayLabel = new QLabel(QStringLiteral("Cellular Data Access List"), this);
    auto* deviceLabel = new QLabel(QStringLiteral("Device List"), this);

    m_gatewayList = MakeList<CInCellListCtrl>(this, IDC_GATEWAY_LIST, 0);
    m_gatewayList->InsertColumn(kColNumber, ToolText(IDS_NUMBER, "No."), CListCtrl::LVCFMT_LEFT, 30);
    m_gatewayList->InsertColumn(kColName, ToolText(IDS_DEVICE_NAME, "Device Name"), CListCtrl::LVCFMT_LEFT, 150);
    m_gatewayList->InsertColumn(kColAddress, ToolText(IDS_IP_ADDRESS, "IP Address"), CListCtrl::LVCFMT_LEFT, 130);
    m_gatewayList->InsertColumn(kColPort, ToolText(IDS_PORT, "Port"), CListCtrl::LVCFMT_LEFT, 80);
    m_gatewayList->InsertColumn(kColResult, ToolText(IDS_RESULT, "Result"), CListCtrl::LVCFMT_LEFT, 80);
    m_gatewayList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gatewayList->CellEdit()->setObjectName(QString::number(IDC_CELL_EDIT));
    m_gatewayList->SetHotCells([this](int row, int column) {
        return row < GatewayCount() && column >= kColName && column <= kColPort;
    });

    m_deviceList = MakeList<CListCtrlEx>(this, IDC_DEVICE_LIST, CListCtrl::LVS_EX_CHECKBOXES);
    m_deviceList->InsertColumn(0, ToolText(IDS_TICK, "Add"), CListCtrl::LVCFMT_LEFT, 25);
    m_deviceList->InsertColumn(1, ToolText(IDS_NUMBER, "No."), CListCtrl::LVCFMT_LEFT, 45);
    m_deviceList->InsertColumn(2, ToolText(IDS_MODEL_NAME, "Model Name"), CListCtrl::LVCFMT_LEFT, 80);
    m_deviceList->InsertColumn(3, ToolText(IDS_MAC, "MAC Address"), CListCtrl::LVCFMT_LEFT, 130);
    m_deviceList->InsertColumn(4, ToolText(IDS_UNIQUE_ID, "Unique ID"), CListCtrl::LVCFMT_LEFT, 130);
    m_deviceList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_deviceList->SetColumnSort(3, CListCtrlEx::SORT_TOGGLE, CListCtrlEx::SORT_TEXT_NOCASE);
    m_deviceList->Init();

    m_connect = new QPushButton(QStringLiteral("Connect"), this);
    m_connect->setObjectName(QString::number(IDC_CONNECT));
    m_submit = new QPushButton(QStringLiteral("Submit"), this);
    m_submit->setObjectName(QString::number(IDC_SUBMIT));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QString::number(IDC_CANCEL));

    auto* layout = new QGridLayout(this);
    layout->addWidget(gatewayLabel, 0, 0, 1, 3);
    layout->addWidget(m_gatewayList, 1, 0, 1, 3);
    layout->addWidget(m_connect, 2, 2);
    layout->addWidget(deviceLabel, 3, 0, 1, 3);
    layout->addWidget(m_deviceList, 4, 0, 1, 3);
    layout->addWidget(m_submit, 5, 1);
    layout->addWidget(m_cancel, 5, 2);
    layout->setColumnStretch(0, 1);

    m_fillingGateways = true;
    for (const GatewayRow& row : ReadGatewayRows()) {
        m_rows.push_back(std::make_unique<GatewayRow>(row));
        // The gateway is built on a pointer to its row. The row is a heap object of its own, so
        // its address does not change when m_rows grows.
        m_gateways.push_back(std::make_unique<CGateway>(m_rows.back().get()));
        const int index = static_cast<int>(m_rows.size()) - 1;
        m_gatewayList->InsertItem(index, QString::number(index));
        FillGatewayRow(index);
        m_gatewayList->SetCellColors(index, kColNumber, kWhite, kGrey);
        m_gatewayList->SetCellColors(index, kColResult, kWhite, kGrey);
    }
    // With no current cell left, the user's first click on a row counts as a change and reaches
    // OnGatewaySelected.
    m_gatewayList->setCurrentCell(-1, -1);
    m_fillingGateways = false;

    m_connect->setEnabled(false);
    m_submit->setEnabled(m_deviceList->GetItemCount() > 0);

    connect(m_gatewayList, &CInCellListCtrl::CellClicked, this, &CToolGatewayDlg::OnGatewayCellClicked);
    connect(m_gatewayList, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { OnGatewaySelected(row, column); });
    connect(m_deviceList, &CListCtrl::ItemChanged, this, &CToolGatewayDlg::OnDeviceItemChanged);
    connect(m_gatewayList, &CInCellListCtrl::CellEditEnded, this, &CToolGatewayDlg::OnCellEditEnded);
    connect(m_connect, &QPushButton::clicked, this, &CToolGatewayDlg::OnConnect);
    connect(m_submit, &QPushButton::clicked, this, &CToolGatewayDlg::OnSubmit);
    connect(m_cancel, &QPushButton::clicked, this, &CToolGatewayDlg::OnCancel);
}

// The gateways go first because they were given pointers to the objects in m_rows.
CToolGatewayDlg::~CToolGatewayDlg()
{
    m_gateways.clear();
    m_rows.clear();
}

CGateway* CToolGatewayDlg::Gateway(int index) const
{
    if (index < 0 || index >= GatewayCount())
        return nullptr;
    return m_gateways[static_cast<size_t>(index)].get();
}

QString CToolGatewayDlg::ResultText(int status)
{
    return status == 0 ? QStringLiteral("Success") : QStringLiteral("Failed");
}

// Writes the stored values over the cells, which after a refused edit brings the old value back.
void CToolGatewayDlg::FillGatewayRow(int index)
{
    const GatewayRow& row = *m_rows[static_cast<size_t>(index)];
    m_gatewayList->SetItemText(index, kColName, row.name);
    m_gatewayList->SetItemText(index, kColAddress, row.address);
    m_gatewayList->SetItemText(index, kColPort, QString::number(row.port));
}

// ---- in-cell editing -----------------------------------------------------------------------

void CToolGatewayDlg::OnGatewayCellClicked(int row, int column)
{
    if (row < 0 || row >= GatewayCount() || column < kColName || column > kColPort)
        return;
    // Indexed by column, so the order has to follow kColName to kColPort; the leading 0 belongs to
    // the number column, which the check above has already turned away.
    const int limits[] = {0, kNameLimit, kAddressLimit, kPortLimit};
    m_gatewayList->BeginCellEdit(row, column, limits[column], kEditPlacement);
}

QLineEdit* CToolGatewayDlg::CellEdit() const
{
    return m_gatewayList->CellEdit();
}

// Takes one edited cell into its row. An empty or refused text leaves the row as it was; a refused
// address or port also shows a box.
void CToolGatewayDlg::ApplyCellText(GatewayRow& row, int column, const QString& text)
{
    if (text.isEmpty())
        return;
    switch (column) {
    case kColName:
        row.name = text;
        break;
    case kColAddress:
        if (!IsValidIPAddress(text)) {
            Prompt(CDeviceSession::IDS_INVALID_IP, ToolText(CDeviceSession::IDS_INVALID_IP, "Invalid IP Address."), PromptKind::Ok, this);
            return;
        }
        row.address = FromNarrow(ToNarrow(text)).left(kGatewayAddressMaxLength);
        break;
    case kColPort: {
        // The connection can reach only ports 1 to 65535; a larger number would reach another.
        bool ok = false;
        // toInt clears ok for letters and for numbers too large for an int. 70000 converts but
        // fails the range check, and so does 0; the old port then stays.
        const int port = text.toInt(&ok, 10);
        if (!ok || !IsPortInRange(port)) {
            Prompt(IDS_RANGE, PortRangeText(), PromptKind::Ok, this);
            return;
        }
        row.port = port;
        break;
    }
    default:
        break;
    }
}

void CToolGatewayDlg::OnCellEditDone()
{
    m_gatewayList->EndCellEdit();
}

void CToolGatewayDlg::OnCellEditEnded(int row, int column, const QString& text)
{
    if (row < 0 || row >= GatewayCount())
        return;
    ApplyCellText(*m_rows[static_cast<size_t>(row)], column, text);
    FillGatewayRow(row);
}

// ---- the device list of a gateway ----------------------------------------------------------

void CToolGatewayDlg::OnGatewaySelected(int row, int column)
{
    // The table reports row -1 when it loses its current cell; the last selection then stays in
    // force.
    if (m_fillingGateways || row < 0 || row >= GatewayCount())
        return;
    m_selectedRow = row;
    m_selectedColumn = column;
    FillDeviceList(row);
    m_connect->setEnabled(true);
}

// Rebuilds the rows from the gateway's entries. m_fillingDevices stays set for the whole rebuild,
// so that item changes caused by the filling are not written back to the entries by
// OnDeviceItemChanged.
void CToolGatewayDlg::FillDeviceList(int index)
{
    m_fillingDevices = true;
    m_deviceList->DeleteAllItems();
    const CGateway* gateway = Gateway(index);
    if (gateway && m_rows[static_cast<size_t>(index)]->address != QLatin1String("0.0.0.0")) {
        for (int i = 0; i < gateway->GetDeviceCount(); ++i) {
            const GatewayDeviceEntry* entry = gateway->GetDevice(i);
            CListCtrl::LVITEM item;
            item.mask = CListCtrl::LVIF_PARAM | CListCtrl::LVIF_STATE;
            item.iItem = i;
            // The entry's position travels with the row as item data; OnDeviceItemChanged needs it
            // after a sort by MAC address.
            item.lParam = static_cast<quintptr>(i);
            item.state = entry->checked ? CListCtrl::LVIS_CHECKED : CListCtrl::LVIS_UNCHECKED;
            item.stateMask = CListCtrl::LVIS_STATEIMAGEMASK;
            const int row = m_deviceList->InsertItem(item);
            if (row < 0)
                continue;
            m_deviceList->SetCheck(row, entry->checked != 0);
            m_deviceList->SetItemText(row, 1, QString::number(i));
            m_deviceList->SetItemText(row, 2, CGateway::GetModelDisplayName(entry->productId));
            const uint8_t* mac = entry->mac;
            // Two upper-case hex digits for a byte: 0, 26, 43, 60, 77, 94 becomes
            // 00-1A-2B-3C-4D-5E.
            m_deviceList->SetItemText(row, 3, QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1],
                                                                mac[2], mac[3], mac[4], mac[5]));
            m_deviceList->SetItemText(row, 4, QString::number(entry->uniqueId));
            for (int column = 1; column <= 4; ++column)
                m_deviceList->SetCellColors(row, column, kWhite, kGrey);
        }
    }
    m_fillingDevices = false;
}

// Keeps the tick in the entry, so it outlasts the row: choosing another gateway and coming back
// shows it again, and OnSubmit reads it there.
void CToolGatewayDlg::OnDeviceItemChanged(int row, int, unsigned changed)
{
    if (m_fillingDevices || !(changed & CListCtrl::LVIF_STATE))
        return;
    // The row keeps its entry's position, since a sort moves the rows.
    const CGateway* gateway = Gateway(m_selectedRow);
    // Entry 3 sorted up to row 0 still carries 3 here, so the tick goes to entry 3.
    GatewayDeviceEntry* entry = gateway ? gateway->GetDevice(static_cast<int>(m_deviceList->GetItemData(row))) : nullptr;
    if (entry)
        entry->checked = m_deviceList->GetCheck(row) ? 1 : 0;
}

// ---- connect and download ------------------------------------------------------------------

bool CToolGatewayDlg::OpenConnection(const GatewayRow& row)
{
    // StopKorvu does nothing while a handle is set, so an earlier connection has to be closed
    // first.
    m_connection.Close();
    m_connection.StopKorvu();
    const QString address = row.address.trimmed();
    // The address and port are checked before the library is started, so these two returns leave
    // no start to undo; they log their text without showing a box.
    if (!IsValidIPAddress(address)) {
        Log(ToolText(CDeviceSession::IDS_INVALID_IP, "Invalid IP Address."));
        return false;
    }
    if (!IsPortInRange(row.port)) {
        Log(PortRangeText());
        return false;
    }
    if (m_connection.StartKorvu(this) != 0)
        return false;
    const QByteArray ip = ToNarrow(address);
    int handle = 0;
    // The new handle stays in a local until the connect has succeeded, so a failed attempt puts
    // nothing into m_connection that would keep StopKorvu from undoing the start.
    const int connected = Korvu_Connect(ip.constData(), row.port, kConnectTimeoutMs, &handle);
    const QString connectLine = GetKorvuReturnText(connected, ToolText(CDeviceSession::IDS_KORVU_CONNECT, "Korvu_Connect"));
    Log(connectLine);
    if (connected != 0) {
        Prompt(CDeviceSession::IDS_KORVU_CONNECT, connectLine, PromptKind::Ok, this);
        m_connection.StopKorvu();
        return false;
    }
    m_connection.SetHandle(handle);
    return true;
}

// Runs on the worker that OnConnect starts. Returns the download's status, or -1 when there is no
// temporary folder; the gateway's entries are loaded only after a status of 0.
int CToolGatewayDlg::DownloadDeviceList(CGateway* gateway)
{
    // Only the fixed name in the private temporary folder: nothing of the gateway's list names a path.
    const QString folder = UserTempFolder();
    int status = -1;
    if (!folder.isEmpty()) {
        const QString path = folder + u'/' + kDeviceListFile;
        // A file left by an earlier download goes first, so that another gateway's list is not
        // taken for this one.
        QFile::remove(path);
        status = Korvu_DownloadFile_Ex(m_connection.Handle(), reinterpret_cast<const char16_t*>(path.utf16()), "",
                                       kDeviceListKind, ProgressCallback);
        if (status == 0)
            gateway->LoadDeviceList(path);
    }
    // Progress is set to 100 of 100 on both ways through, also without a folder or after a failed
    // download.
    TransferProgress done{0, 100};
    ProgressCallback(&done, sizeof done);
    return status;
}

void CToolGatewayDlg::OnConnect()
{
    const int index = m_selectedRow;
    CGateway* gateway = Gateway(index);
    if (!gateway)
        return;
    // The old entries go before the connection is tried, and their ticks with them.
    gateway->ClearDevices();
    if (OpenConnection(*m_rows[static_cast<size_t>(index)])) {
        int status = -1;
        // The worker fills the gateway's entries; the lists are touched only after it has ended.
        RunModalWork(CToolProgressBarDlg::kModeFileTransfer, {[this, gateway, &status] { status = DownloadDeviceList(gateway); }});
        m_gatewayList->SetItemText(index, kColResult, ResultText(status));
    }
    // Also after a failure: the rows of the cleared entries must not stay.
    FillDeviceList(index);
    m_connection.StopKorvu();
    m_submit->setEnabled(m_deviceList->GetItemCount() > 0);
}

// ---- submit --------------------------------------------------------------------------------

void CToolGatewayDlg::OnSubmit()
{
    std::vector<GatewayRow> rows;
    for (const std::unique_ptr<GatewayRow>& row : m_rows)
        rows.push_back(*row);
    // A failed save is reported but does not end the Submit: the ticked devices are still handled
    // below.
    if (!WriteGatewayRows(rows))
        Prompt(0, QStringLiteral("The gateway list could not be saved."), PromptKind::Ok, this);

    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    // Goes through the gateways in the list, not just the selected one, so ticks set under several
    // gateways are taken in one Submit.
    for (const std::unique_ptr<CGateway>& gateway : m_gateways) {
        const GatewayRow* row = gateway->GetGatewayInfo();
        for (GatewayDeviceEntry* entry : gateway->CopyDevices()) {
            if (!entry->checked)
                continue;
            const QString label = CGateway::GetDeviceLabel(row, *entry);
            // Looks for a device that already came through a gateway and has the same MAC address,
            // and stops at the first. A device with that MAC that did not come through a gateway
            // does not match, so the entry is then handed to the panel as a new one.
            CDevice* known = nullptr;
            for (int i = 0; i < devices->GetCount() && !known; ++i) {
                CDevice* device = devices->GetAt(i);
                if (device && device->IsFromGateway()
                    && std::memcmp(device->GetRecord().MAC, entry->mac, sizeof entry->mac) == 0)
                    known = device;
            }
            if (known) {
                // Its own search record stays; only the way to it changes.
                const QByteArray address = ToNarrow(row->address);
                known->SetGatewayIP(address.constData(), static_cast<int>(address.size()));
                known->SetGatewayName(row->name);
                known->SetGatewayPort(row->port);
                known->SetGatewayUniqueID(entry->uniqueId);
                // Without a panel, known devices still get their new gateway data, while unknown
                // entries are passed over.
                if (m_panel)
                    m_panel->SetDeviceItemText(known, label);
            } else if (m_panel) {
                m_panel->AddGatewayDevicesToTree(gateway.get(), entry);
            }
        }
    }
    RefreshAfterAdding();
    Log(ToolText(IDS_ADD_FINISHED, "Add device finished."));
}

