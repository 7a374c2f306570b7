#pragma once
// Shared pieces of the network-property tests: model files with the class keys ([General]
// CellularEnable and CellularMode) the common model helper does not write, and the property's
// XML form saved to and loaded from bytes.

#include "ModelTestSupport.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QByteArray>
#include <QString>

#include <memory>

class NetworkTest : public ModelTest {
protected:
    // A main-unit model with the network kind only (or the kinds given); general lines go into
    // [General], sections are appended as they stand.
    void WriteModel(const QString& key, const QString& general, const QString& sections = QString(),
                    const QStringList& settings = {QStringLiteral("NetworkSetting")});
    void WriteWiredModel(const QString& key, const QString& sections = QString());
    void WriteCellularModel(const QString& key, const QString& sections = QString(), int mode = 3);
    void WriteWifiModel(const QString& key, const QString& sections = QString(), int mode = 21);

    // A property of the model, built as the slot factory builds it but without a configuration.
    static std::unique_ptr<CDeviceNetworkSettingProperty> Make(const QString& key);

    // The "DeviceConfiguration" document the property writes under its "Slot_0" element, with LF
    // line ends and without the declaration.
    static QByteArray Save(CDeviceNetworkSettingProperty& property);
    // Loads a "DeviceConfiguration" document (or a fragment to go inside "Slot_0") into it.
    static void Load(CDeviceNetworkSettingProperty& property, const QByteArray& xml);
    static QByteArray InSlot(const QByteArray& networkSettingInner);
};

// The [WIFI] section of a small Wi-Fi model: eight options per list, the item data of option i
// of list K being "K-i"; the key numbers' item data are "1" to "4". The selections keep their
// defaults unless extra lines give them.
QString WifiSection(const QString& extraLines = QString());
