#pragma once
// The GVX tab of the search dialog: keeps the gateway servers of Gateway.ini in an editable
// list, downloads the list of devices behind a chosen gateway, and adds the ticked devices to
// the Device Library as devices reached through that gateway.

#include "SearchTabPage.h"
#include "ToolConnection.h"

#include "GatewaySettings.h"

#include <memory>
#include <vector>

class CGateway;
class CInCellListCtrl;
class CListCtrlEx;
class QLineEdit;
class QPushButton;

class CToolGatewayDlg : public CSearchTabPage {
    Q_OBJECT
public:
    enum {
        IDD = 5033,
        IDC_GATEWAY_LIST = 1281,
        IDC_CELL_EDIT = 2038,
        IDC_CONNECT = 1282,
        IDC_DEVICE_LIST = 5651,
        IDC_SUBMIT = 1291,
        IDC_CANCEL = 1292,
    };
    enum {
        IDS_PORT = 5479,
        IDS_TICK = 5480,
        IDS_NUMBER = 5481,
        IDS_DEVICE_NAME = 5482,
        IDS_MODEL_NAME = 5483,
        IDS_MAC = 5485,
        IDS_RESULT = 5491,
        IDS_IP_ADDRESS = 5500,
        IDS_UNIQUE_ID = 5952,
        IDS_ADD_FINISHED = 3225,
        IDS_RANGE = 5350,
    };
    // Columns of the gateway list.
    enum { kColNumber = 0, kColName = 1, kColAddress = 2, kColPort = 3, kColResult = 4 };
    static constexpr int kNameLimit = 60;
    static constexpr int kAddressLimit = 15;
    static constexpr int kPortLimit = 5;
    static constexpr int kConnectTimeoutMs = 10000;
    static constexpr uint8_t kDeviceListKind = 11;
    static inline const QString kDeviceListFile = QStringLiteral("OVDEVTMP.xml");

    // As the base class.
    CToolGatewayDlg(IDeviceTreeLink* panel, ILogSink* log, QDialog* searchDialog, QWidget* parent = nullptr);
    ~CToolGatewayDlg() override;

    int GatewayCount() const { return static_cast<int>(m_gateways.size()); }
    const GatewayRow& Row(int index) const { return *m_rows[static_cast<size_t>(index)]; }
    CGateway* Gateway(int index) const;
    int SelectedRow() const { return m_selectedRow; }
    int Handle() const { return m_connection.Handle(); }

    // Handlers.
    void OnGatewayCellClicked(int row, int column);
    // Ends the open cell edit as leaving it does.
    void OnCellEditDone();
    void OnGatewaySelected(int row, int column);
    void OnDeviceItemChanged(int row, int column, unsigned changed);
    void OnConnect();
    void OnSubmit();

    CInCellListCtrl* GatewayList() const { return m_gatewayList; }
    CListCtrlEx* DeviceList() const { return m_deviceList; }
    QLineEdit* CellEdit() const;
    QPushButton* ConnectButton() const { return m_connect; }
    QPushButton* SubmitButton() const { return m_submit; }

    // The text of the gateway list's Result cell after a download.
    static QString ResultText(int status);

private:
    void FillGatewayRow(int index);
    void FillDeviceList(int index);
    bool OpenConnection(const GatewayRow& row);
    int DownloadDeviceList(CGateway* gateway);
    void OnCellEditEnded(int row, int column, const QString& text);
    void ApplyCellText(GatewayRow& row, int column, const QString& text);

    // The rows are held apart so the gateways' pointers to them stay valid.
    std::vector<std::unique_ptr<GatewayRow>> m_rows;
    std::vector<std::unique_ptr<CGateway>> m_gateways;
    CInCellListCtrl* m_gatewayList = nullptr;
    CListCtrlEx* m_deviceList = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_selectedRow = -1;
    int m_selectedColumn = -1;
    bool m_fillingGateways = false;
    bool m_fillingDevices = false;
    // Declared last, so the connection closes before the gateways go.
    CToolConnection m_connection;
};
