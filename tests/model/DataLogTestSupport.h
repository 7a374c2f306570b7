#pragma once
// Model files and the fixture the data-logging tests share: a main unit with channels of the
// on/off and analog kinds, one serial port, tag push and data logging, and the document forms of
// the data-logging property.

#include "DeviceConfigGroup.h"
#include "ModelTestSupport.h"
#include "properties/DeviceDataLoggingProperty.h"

#include <QByteArray>
#include <QString>

class CDeviceConfig;
class CDeviceIOProperty;
class CDeviceSerialSettingProperty;
class CDeviceVOPCProperty;

// Channels (flat index: kind): 0 DI, 1 DI, 2 DO, 3 AI, 4 AI, 5 AO.
inline constexpr int kDataLogChannels = 6;

struct DataLogModel {
    QString key = QStringLiteral("DL-MAIN");
    bool z3100 = false;
    bool expansion = false;
    int serialTags = 8;      // SerialTagCount of the one port; 0: no serial port kind
    QString dataLogLines;    // the [DataLogging] section's lines; empty: no section

    // The main unit DL-MAIN.
    static DataLogModel Main(bool z3100 = false, const QString& dataLogLines = QString())
    {
        DataLogModel m;
        m.z3100 = z3100;
        m.dataLogLines = dataLogLines;
        return m;
    }
    // An expansion module with the same channels and no serial port.
    static DataLogModel Module(const QString& key)
    {
        DataLogModel m;
        m.key = key;
        m.expansion = true;
        m.serialTags = 0;
        return m;
    }
};

// The element at the path below the document's root, segments "Name" or "Name#k" (the k-th
// sibling of that name, from 0): its attributes as "name=value" in document order, or its child
// elements' names; {"missing"} when the path leads nowhere.
QStringList AttrsAt(const QByteArray& document, const QString& path);
QStringList ChildNamesAt(const QByteArray& document, const QString& path);

class DataLogTest : public ModelTest {
protected:
    void AddDataLogModel(const DataLogModel& model);
    // A configuration of the group whose main unit is the model.
    CDeviceConfig* MakeConfig(const QString& key = QStringLiteral("DL-MAIN"));

    static CDeviceDataLoggingProperty* DataLogOf(CDeviceConfig* config, int slot = 0);
    static CDeviceIOProperty* IOOf(CDeviceConfig* config, int slot = 0);
    static CDeviceSerialSettingProperty* SerialOf(CDeviceConfig* config, int slot = 0);
    static CDeviceVOPCProperty* VOPCOf(CDeviceConfig* config, int slot = 0);

    // Gives port 0 that many one-entry serial tags named T0, T1, ...
    static void AddSerialTags(CDeviceConfig* config, int count);
    // A user profile with the stored name and number, appended to the property.
    static CDataLogProfile* AddProfile(CDeviceDataLoggingProperty& property, const QString& name, int uniqueId);
    // A chosen I/O tag of the profile on that slot's channel, with its type as recorded.
    static DataLoggingTag* AddIOTag(CDataLogProfile& profile, CDeviceConfig* config, int slot, int channel);
    static DataLoggingTag* AddSerialTag(CDataLogProfile& profile, int port, int entry);

    // The document SaveXML writes under a "ServiceConfiguration" root.
    static QByteArray Save(CDeviceDataLoggingProperty& property);
    // Parses the document and hands its root to LoadXML, which finds its elements below it.
    static void Load(CDeviceDataLoggingProperty& property, const QByteArray& document);

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
};
