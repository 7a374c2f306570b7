#pragma once
// Shared pieces of the configuration-model tests: model files written by the test into its own
// program folder, and properties that record every call into one log, so the order in which the
// configuration reaches kinds and slots can be checked.

#include "FakeClock.h"
#include "PropertyFactory.h"
#include "RecordingPrompter.h"
#include "TestFolders.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/DeviceSerialSettingProperty.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable texts in test failures.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QStringList& texts, std::ostream* out);

class CDeviceConfig;

// One model description: [General] keys and the [Setting] names.
struct TestModel {
    QString key;  // file base name
    QString model; // [General] Model
    QStringList settings;
    int p2p = 0;
    int tf = 0;
    int k3100 = 0;
    int expansion = 0;
    QString configVersion = QStringLiteral("2.1.0");
    QString hwid = QStringLiteral("0x7001");
    QString general; // further [General] lines ("Key=value\n" each)
    QString extra; // further lines, appended as they are
};
TestModel MakeModel(const QString& key, const QString& model, const QStringList& settings, int p2p = 0, int tf = 0);

// The calls every recording kind writes, "<tag>:<operation>(<arguments>)".
class CCallLog {
public:
    void Add(const QString& line) { m_lines.append(line); }
    const QStringList& Lines() const { return m_lines; }
    QStringList Take()
    {
        QStringList lines = m_lines;
        m_lines.clear();
        return lines;
    }
    // Lines holding the text.
    QStringList Filter(const QString& text) const { return m_lines.filter(text); }

private:
    QStringList m_lines;
};

// The common recording: tag "<type>@<slot>" unless given; in check mode each dependency
// operation appends "<tag>:uses" to the message list when reportUses is set.
class CRecorder {
public:
    CRecorder(CCallLog& log, const CDeviceConfigProperty& self) : m_log(log), m_self(self) {}
    QString Tag() const;
    void Record(const QString& what) const { m_log.Add(Tag() + u':' + what); }
    void Report(int checkOnly, QStringList& messages) const;
    bool reportUses = false;
    QString tag;

private:
    CCallLog& m_log;
    const CDeviceConfigProperty& m_self;
};

// Recording overrides for every operation of the interface, on top of any kind.
template <typename Base>
class CRecording : public Base {
public:
    template <typename... Args>
    CRecording(CCallLog& log, Args&&... args) : Base(std::forward<Args>(args)...), recorder(log, *this)
    {
    }
    int InitFromModelIni(const QString& key) override;
    int LoadXML(CXMLNode* element) override;
    int SaveXML(CXMLNode* element) override;
    int ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader) override;
    int ExportCfgSection(CDeviceTextWriter& file, int enable, int part) override;
    void OnChannelTypeChanged(int checkOnly, const ConfigGuid* guid, int slotIndex, int channelIndex, int newType,
                              QStringList& messages) override;
    void OnSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& messages) override;
    void OnSlotRemoved(int checkOnly, CDeviceConfig* config, int slotIndex, QStringList& messages) override;
    void OnSlotIndexChanged(CDeviceConfig* config, int oldIndex, int newIndex) override;
    void ShiftSerialTags(int port, int firstIndex, int delta) override;
    void OnScheduleDeleted(int checkOnly, int scheduleId, QStringList& messages) override;

    CRecorder recorder;
};

// Reads section lines up to the next "[" line, recording each line, and hands that line back.
int RecordSectionLines(const CRecorder& recorder, const QString& what, CDeviceTextReader& reader, QString& nextHeader);

class CRecordingIO final : public CRecording<CDeviceIOProperty> {
public:
    using CRecording::CRecording;
    int ImportAliasSection(CDeviceTextReader& reader, QString& nextHeader) override;
    int RegisterDataCenterObjects() override;
};

class CRecordingSerial final : public CRecording<CDeviceSerialSettingProperty> {
public:
    using CRecording::CRecording;
    int RegisterDataCenterObjects() override;
};

class CRecordingDataLog final : public CRecording<CDeviceDataLoggingProperty> {
public:
    using CRecording::CRecording;
    void InitvTag() override;
};

class CRecordingP2P final : public CRecording<CDeviceP2PPropertyEx> {
public:
    using CRecording::CRecording;
    void ClearRuleMarks() override;
};

// Any other kind: the interface itself with the kind's type and module flag.
class CRecordingPlain final : public CRecording<CDeviceConfigProperty> {
public:
    using CRecording::CRecording;
};

int ModuleFlagOf(int type);
// A recording object of the kind, as the factory would make it.
std::unique_ptr<CDeviceConfigProperty> MakeRecording(CCallLog& log, int type, CDeviceConfig* config, CDeviceConfigSlot* slot);

class ModelTest : public ::testing::Test {
protected:
    ModelTest();
    ~ModelTest() override;

    // Writes the model file into the test's Model folder and reloads the model table.
    void AddModel(const TestModel& model);
    void AddExpansionModel(const QString& key, const QString& model, const QStringList& settings, int p2p = 0);
    void AddK3100Model(const QString& key, const QString& model, const QStringList& settings);
    // From now on every slot is built from recording kinds.
    void RecordAllKinds() { SetPropertyCreator([this](int type, CDeviceConfig* c, CDeviceConfigSlot* s) {
        return MakeRecording(m_log, type, c, s);
    }); }

    CTestFolders m_folders;
    CRecordingPrompter m_prompter;
    CFakeClock m_clock;
    CCallLog m_log;
};

// The property's elements written under a fresh root of that name, printed by the XML layer.
QByteArray SavePropertyXml(CDeviceConfigProperty& property,
                           const QString& rootName = QStringLiteral("ServiceConfiguration"));
// Parses the document and hands its root to the property's LoadXML.
void LoadPropertyXml(CDeviceConfigProperty& property, const QByteArray& document);
// Reads a saved configuration file into the configuration as a project load does: the whole
// configuration (keeping its GUID), then its service part; false when the file does not parse.
bool LoadConfigXmlFile(CDeviceConfig& config, const QString& path);
// The property's device-text section (enable 1, part 0).
QByteArray ExportSectionText(CDeviceConfigProperty& property);
// Feeds the lines to the property's section reader; the header it hands back.
QString ImportSectionText(CDeviceConfigProperty& property, const QByteArray& text);
