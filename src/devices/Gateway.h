#pragma once
// The device list a gateway server keeps, read from the XML file downloaded from it.

#include "GatewayDeviceEntry.h"
#include "GatewaySettings.h"

#include <QString>

#include <memory>
#include <vector>

class CGateway {
public:
    static constexpr int kObjType = 7;

    // settings: the gateway tab's row for this gateway; not owned.
    explicit CGateway(const GatewayRow* settings);
    ~CGateway();
    CGateway(const CGateway&) = delete;
    CGateway& operator=(const CGateway&) = delete;

    int GetObjType() const { return kObjType; }
    const GatewayRow* GetGatewayInfo() const { return m_settings; }

    // Appends the devices of the file. A file without a root, or a device element lacking a
    // required attribute, shows "Error: Parsing Configuration file failed." once; the entries read
    // before stay. 0.
    int LoadDeviceList(const QString& path);
    int GetDeviceCount() const { return static_cast<int>(m_devices.size()); }
    // Null for an index outside the list.
    GatewayDeviceEntry* GetDevice(int index) const;
    int ClearDevices();
    // The same entries, still owned by the gateway.
    std::vector<GatewayDeviceEntry*> CopyDevices() const;

    static QString GetModelDisplayName(uint16_t productId) { return ModelDisplayName(productId); }
    // "%s-%s-%s": gateway name, model display name and IP text.
    static QString GetDeviceLabel(const GatewayRow* settings, const GatewayDeviceEntry& entry);

private:
    const GatewayRow* m_settings;
    std::vector<std::unique_ptr<GatewayDeviceEntry>> m_devices;
};
