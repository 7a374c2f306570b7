#pragma once
// The profile that makes the device buffer the tag-push (VOPC) tags while the network is down.
// Never kept: the data-logging property makes one while it saves a configuration whose tag push
// is enabled, writes it and frees it.

#include "DataLogProfile.h"

#include <QString>

class CDeviceConfig;
class CXMLNode;

class CVOPCProfile : public CDataLogProfile {
public:
    // The stored name, which the device and saved files know it by.
    static const QString& ProfileName();
    static constexpr int kUniqueID = 60000;

    explicit CVOPCProfile(CDeviceConfig* config);

    // Appends the selected tag-push tags of every slot and takes the buffer size of the main
    // unit's data-logging property as TotalSizeMB. 0.
    int CollectTags();
    // A 16-bit code of the tag selection, so the device notices a change: CRC-16/MODBUS of the
    // narrow text of each tag's index and channel alias, as "%X%X" of the low then the high byte.
    QString MakeChangeCode() const;
    // The text the code is made from.
    QString MakeChangeText() const;
    // CollectTags, then the "ProfileVOPC" element with its "TagGroup" under profileGroup. 0.
    int SaveXML(CXMLNode* profileGroup, int recordsPerFile, int storage);

    CDeviceConfig* GetOwnerConfig() const { return m_config; }

private:
    CDeviceConfig* m_config = nullptr;
};
