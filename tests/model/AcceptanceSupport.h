#pragma once
// Whole projects through every stored form: the acceptance models of tests/data/acceptance (a
// main unit listing every property kind, two expansion modules, a K3100-series unit), every
// setting of a configuration moved away from its model defaults through the properties' own
// operations, and the project save and open sequences run with the real zip tool.

#include "ModelTestSupport.h"
#include "ProjectArchive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class CDeviceConfig;
class CDeviceConfigGroup;

inline constexpr char kAcceptanceMain[] = "ACC-MAIN";
inline constexpr char kAcceptanceModuleA[] = "ACC-XA";
inline constexpr char kAcceptanceModuleB[] = "ACC-XB";
inline constexpr char kAcceptanceK3100[] = "ACC-K3110";

// One configuration member as the archive holds it, container header removed.
struct ProjectMember {
    ConfigMemberKind kind = ConfigMemberKind::Xml;
    QByteArray content;
};

// What opening a project gave: the archive's result, the log lines and the plain members read.
struct OpenedProject {
    CProjectArchive::OpenResult result;
    QStringList log;
    std::vector<ProjectMember> members;
};

class AcceptanceTest : public ModelTest {
protected:
    AcceptanceTest();
    ~AcceptanceTest() override;

    // The main unit with both expansion modules behind it.
    static CDeviceConfig* AddFullConfig(CDeviceConfigGroup& group);
    // The project tree's group 0 ("Group 1"), made afresh.
    static CDeviceConfigGroup* FreshProjectGroup();

    // The project save sequence over the project tree; false (with the reason recorded as a test
    // failure) when it did not complete.
    bool SaveProject(const QString& projectPath);
    // The open sequence: the tree is released and rebuilt from the project file, each ".cfg"
    // member through its configuration XML (model found by its product id, GUID kept), each
    // ".txt" member through its device text (model found by its banner), then the second pass
    // over the XML members.
    OpenedProject OpenProject(const QString& projectPath);

    // Skips the calling test when the zip tool is not installed.
    static bool ZipToolPresent();
};

// Every setting of every kind of the configuration away from its model defaults, through the
// properties' own operations (setters, records changed in place, loads of stored forms).
void SetAwayFromDefaults(CDeviceConfig& config);

// The document with one attribute's value replaced by "*" wherever it occurs.
QByteArray MaskAttribute(QByteArray xml, const QByteArray& attribute);
// The device text with the value of every line starting with the key replaced by "*".
QByteArray MaskTextLine(QByteArray text, const QByteArray& key);

// The printed form of every element directly below DeviceConfiguration/Slot_0, below
// ServiceConfiguration and of every expansion "Slot_<k>", by path ("Slot_0/NetworkSetting").
std::vector<std::pair<QString, QByteArray>> StoredSettingAreas(const QByteArray& xml);
// The first lines in which the two texts differ, numbered, for a failure message ("" when equal).
std::string LineDifferences(const QByteArray& expected, const QByteArray& actual);

// The lines of one section of a device text (from its header up to the next header).
QByteArray TextSection(const QByteArray& text, const QByteArray& header);
