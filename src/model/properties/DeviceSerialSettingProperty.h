#pragma once
// The serial ports of a main unit with their functions and Modbus tags ("SerialFunctionSetting"
// under "ServiceConfiguration"), and the tags' registration in the rule engine's data store.
// Other settings refer to a tag entry by (port, position in the port's list) or by its flat
// index over all ports, which is also its object index in the store. It refers to nothing
// else, so the dependency operations keep the interface's empty ones.

#include "DeviceConfigProperty.h"
#include "SerialPortSetting.h"

#include <memory>
#include <vector>

class CDeviceSerialSettingProperty : public CDeviceConfigProperty {
public:
    // The data-store object kind of serial tag entries.
    static constexpr int kDataCenterKind = 9;

    CDeviceSerialSettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropSerial, 1, config, slot)
    {
    }

    // [SerialPort] PortCount default-valued ports and the per-port entry limit SerialTagCount.
    int InitFromModelIni(const QString& modelKey) override;
    // element: the ServiceConfiguration element. Ports beyond the model's count are ignored.
    int LoadXML(CXMLNode* element) override;
    int SaveXML(CXMLNode* element) override;

    int GetPortCount() const { return static_cast<int>(m_ports.size()); }
    // Null outside [0, count).
    CSerialPortSetting* GetPort(int index) const;
    // The most entries one port's tag list may hold.
    int GetMaxSerialTagCount() const { return m_maxSerialTagCount; }
    // Entries of all ports together.
    int GetTotalTagCount() const;

    // kind := 9; index := the entries of the ports before port, plus entry.
    void GetDataCenterParameter(int port, int entry, int& kind, int& index) const;
    // The inverse (kind is not looked at); the outputs stay as they were when the flat index
    // lies outside every port's entries.
    void MapSerialTagIndex(int kind, int flatIndex, int& port, int& entry) const;
    // The first port serving as Modbus TCP gateway; a unit may have only one.
    bool FindGatewayPort(int& index) const;

    // Creates one store object per entry, in flat order, for the owner slot: 0 or the store's
    // failure code (DATACENTER_ERR_RANGE when the entries exceed the store's 16-bit count).
    int RegisterWithDataCenter();
    // The slot's registration step; the same as RegisterWithDataCenter.
    virtual int RegisterDataCenterObjects();

private:
    std::vector<std::unique_ptr<CSerialPortSetting>> m_ports;
    int m_maxSerialTagCount = 0;
};
