#pragma once
// The setting page of one serial port of a configuration's main unit: the port's line settings,
// its operation mode, and the page of that mode (tunnel client, tunnel server, Modbus TCP
// gateway, Modbus serial tags) over the "Operation Mode" group. Every choice is written into the
// port record at once. Leaving the serial tag mode takes the port's tags, and whatever uses them,
// after the engineer confirmed what goes; only one port may be the gateway.

#include "ConfigPage.h"

#include <QString>

class CDeviceSerialSettingProperty;
class CSerialGatewayPage;
class CSerialPortSetting;
class CSerialTagPage;
class CSerialTunnelPage;
class CSerialTunnelServerPage;
class ILogSink;
class QComboBox;
class QGroupBox;

class CSerialSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 168;
    static inline const QString kOneGatewayText =
        QStringLiteral("Only one serial port can be configured as Modbus TCP Gateway mode.");

    // The line-setting lists in the order they are shown.
    enum LineList { kInterfaceList = 0, kBaudRateList, kStopBitsList, kFlowControlList, kDataBitsList, kParityList,
                    kLineListCount };

    // The mode pages are made with the page; their windows when the page's is.
    CSerialSetting();
    ~CSerialSetting() override;

    // Takes the configuration's main-unit serial property and the record of port 0 or 1 and fills
    // the page from it; another index leaves the page empty.
    void SetDeviceConfig(CDeviceConfig* config, int portIndex);
    // Where the lines of removed settings go; the log pane when none is set.
    void SetLogSink(ILogSink* log);

    CSerialPortSetting* Port() const { return m_port; }
    QComboBox* LineSettingList(LineList list) const { return m_lineLists[list]; }
    QComboBox* ModeList() const { return m_modeList; }
    CSerialTunnelPage* TunnelPage() const { return m_tunnel; }
    CSerialTunnelServerPage* TunnelServerPage() const { return m_tunnelServer; }
    CSerialGatewayPage* GatewayPage() const { return m_gateway; }
    CSerialTagPage* TagPage() const { return m_tags; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    // The mode chosen in the list: checked, stored and shown, or refused with the stored mode
    // shown again.
    void OnModeChosen(int mode);
    // Asks before the port's tags go and removes them with what uses them; false on Cancel.
    bool RemoveTagsConfirmed();
    // The list shows the stored mode and the stored mode's page is shown.
    void ShowStoredMode();
    void ShowModePage();

    CDeviceSerialSettingProperty* m_serial = nullptr;
    CSerialPortSetting* m_port = nullptr;
    int m_portIndex = -1;
    ILogSink* m_log = nullptr;

    CSerialTunnelPage* m_tunnel = nullptr;
    CSerialTunnelServerPage* m_tunnelServer = nullptr;
    CSerialGatewayPage* m_gateway = nullptr;
    CSerialTagPage* m_tags = nullptr;
    QComboBox* m_lineLists[kLineListCount] = {};
    QComboBox* m_modeList = nullptr;
    QGroupBox* m_modeGroup = nullptr;
};
