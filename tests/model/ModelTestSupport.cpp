/*
 * Builds the surroundings for configuration-model tests: it writes model files into a test folder,
 * and it supplies property objects that log calls instead of carrying them out. ModelTest writes
 * and loads the models, and once its recording creator is installed, MakeRecording chooses the
 * recording class for each property type. All recordings of a test append to one shared log, so
 * the order of calls across kinds and slots can be compared as a list of strings. The free
 * functions at the end drive a single property or configuration through XML or device text and
 * release the parser themselves.
 */
#include "ModelTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "ModelProfiles.h"
#include "XMLNode.h"
#include "XMLParser.h"

#include <cstdlib>
#include <ctime>

namespace {

// A missing element is logged as "null", so a test can check that a kind was called without one.
QString NameOf(CXMLNode* element)
{
    return element ? element->GetName() : QStringLiteral("null");
}

} // namespace

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << "{\n";
    for (const QString& text : texts)
        *out << "  \"" << text.toStdString() << "\"\n";
    *out << '}';
}

QString CRecorder::Tag() const
{
    if (!tag.isEmpty())
        return tag;
    // The slot is asked on every call and its index is not stored, so after a renumbering the tag
    // shows the new index. A property without a slot gets -1, as in "5@-1" for type 5.
    const CDeviceConfigSlot* slot = m_self.GetOwnerSlot();
    return QStringLiteral("%1@%2").arg(m_self.GetType()).arg(slot ? slot->GetSlotIndex() : -1);
}

void CRecorder::Report(int checkOnly, QStringList& messages) const
{
    // Messages belong to the check pass alone. A call with checkOnly 0 is still logged by the
    // caller but adds no message.
    if (checkOnly && reportUses)
        messages.append(Tag() + QStringLiteral(":uses"));
}

// The overrides in this template do not call Base, so nothing is read from the model file and the
// property keeps its constructed state. The 0 reports success to the caller.
template <typename Base>
int CRecording<Base>::InitFromModelIni(const QString& key)
{
    recorder.Record(QStringLiteral("Init(%1)").arg(key));
    return 0;
}

template <typename Base>
int CRecording<Base>::LoadXML(CXMLNode* element)
{
    recorder.Record(QStringLiteral("LoadXML(%1)").arg(NameOf(element)));
    return 0;
}

// Needs a real element, unlike LoadXML: the name lookup accepts null, but the marker is added to
// the element without a check.
template <typename Base>
int CRecording<Base>::SaveXML(CXMLNode* element)
{
    recorder.Record(QStringLiteral("SaveXML(%1)").arg(NameOf(element)));
    // A marker element shows where and in which order each kind wrote.
    element->AddChild(QStringLiteral("Kind%1").arg(this->GetType()));
    return 0;
}

template <typename Base>
int CRecording<Base>::ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader)
{
    return RecordSectionLines(recorder, QStringLiteral("Import"), reader, nextHeader);
}

template <typename Base>
int CRecording<Base>::ExportCfgSection(CDeviceTextWriter& file, int enable, int part)
{
    recorder.Record(QStringLiteral("Export(%1,%2)").arg(enable).arg(part));
    // The line starts with "[", so RecordSectionLines takes it for a header when such an export is
    // read back.
    file.WriteLine(QStringLiteral("[kind %1 part %2]").arg(this->GetType()).arg(part));
    return 0;
}

template <typename Base>
void CRecording<Base>::OnChannelTypeChanged(int checkOnly, const ConfigGuid* guid, int slotIndex, int channelIndex,
                                            int newType, QStringList& messages)
{
    // Only the presence of the GUID is logged, so expected lines need not know its value.
    recorder.Record(QStringLiteral("ChannelType(%1,%2,%3,%4,%5)")
                        .arg(checkOnly)
                        .arg(guid ? QStringLiteral("guid") : QStringLiteral("null"))
                        .arg(slotIndex)
                        .arg(channelIndex)
                        .arg(newType));
    recorder.Report(checkOnly, messages);
}

template <typename Base>
void CRecording<Base>::OnSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& messages)
{
    recorder.Record(QStringLiteral("SerialTagRemoved(%1,%2,%3)").arg(checkOnly).arg(port).arg(tagIndex));
    recorder.Report(checkOnly, messages);
}

template <typename Base>
void CRecording<Base>::OnSlotRemoved(int checkOnly, CDeviceConfig*, int slotIndex, QStringList& messages)
{
    recorder.Record(QStringLiteral("SlotRemoved(%1,%2)").arg(checkOnly).arg(slotIndex));
    recorder.Report(checkOnly, messages);
}

template <typename Base>
void CRecording<Base>::OnSlotIndexChanged(CDeviceConfig*, int oldIndex, int newIndex)
{
    // This entry has no operation name: a move from 2 to 3 is logged as the tag followed by
    // "2->3".
    recorder.Record(QStringLiteral("%1->%2").arg(oldIndex).arg(newIndex));
}

template <typename Base>
void CRecording<Base>::ShiftSerialTags(int port, int firstIndex, int delta)
{
    recorder.Record(QStringLiteral("Shift(%1,%2,%3)").arg(port).arg(firstIndex).arg(delta));
}

template <typename Base>
void CRecording<Base>::OnScheduleDeleted(int checkOnly, int scheduleId, QStringList& messages)
{
    recorder.Record(QStringLiteral("ScheduleDeleted(%1,%2)").arg(checkOnly).arg(scheduleId));
    recorder.Report(checkOnly, messages);
}

// The member bodies stand in this source file, so other test files can link only against the bases
// instantiated here. A recording class on a new base needs its own line, placed after the
// definitions above.
template class CRecording<CDeviceIOProperty>;
template class CRecording<CDeviceSerialSettingProperty>;
template class CRecording<CDeviceDataLoggingProperty>;
template class CRecording<CDeviceP2PPropertyEx>;
template class CRecording<CDeviceConfigProperty>;

// Writes one log entry for the whole section, with its lines joined by "|". The lines "a", "b" and
// "[4. X]" give "Import(a|b)" and hand back "[4. X]".
int RecordSectionLines(const CRecorder& recorder, const QString& what, CDeviceTextReader& reader, QString& nextHeader)
{
    QStringList lines;
    QString line;
    // Cleared first, so that an empty header afterwards means the text ended without another
    // section.
    nextHeader.clear();
    while (reader.ReadLine(line)) {
        if (line.startsWith(u'[')) {
            // The reader has already moved past this line, so the caller can learn of the next
            // section only through nextHeader.
            nextHeader = line;
            break;
        }
        lines.append(line);
    }
    recorder.Record(what + u'(' + lines.join(u'|') + u')');
    return 0;
}

int CRecordingIO::ImportAliasSection(CDeviceTextReader& reader, QString& nextHeader)
{
    return RecordSectionLines(recorder, QStringLiteral("Alias"), reader, nextHeader);
}

int CRecordingIO::RegisterDataCenterObjects()
{
    recorder.Record(QStringLiteral("Register"));
    return 0;
}

int CRecordingSerial::RegisterDataCenterObjects()
{
    recorder.Record(QStringLiteral("Register"));
    return 0;
}

void CRecordingDataLog::InitvTag()
{
    recorder.Record(QStringLiteral("InitvTag"));
}

void CRecordingP2P::ClearRuleMarks()
{
    recorder.Record(QStringLiteral("ClearMarks"));
}

// Fields without a parameter here, such as the version and hardware id, keep the defaults of
// TestModel.
TestModel MakeModel(const QString& key, const QString& model, const QStringList& settings, int p2p, int tf)
{
    TestModel m;
    m.key = key;
    m.model = model;
    m.settings = settings;
    m.p2p = p2p;
    m.tf = tf;
    return m;
}

int ModuleFlagOf(int type)
{
    return type == kPropGeneralInfo || type == kPropNetwork || type == kPropIO || type == kPropSecurity ? 0 : 1;
}

// The recordings keep a reference to the log, so the log must outlive them. Four kinds have a
// class of their own because they override further operations; the rest share the plain one, which
// is told its type and module flag.
std::unique_ptr<CDeviceConfigProperty> MakeRecording(CCallLog& log, int type, CDeviceConfig* config, CDeviceConfigSlot* slot)
{
    switch (type) {
    case kPropIO:
        return std::make_unique<CRecordingIO>(log, config, slot);
    case kPropSerial:
        return std::make_unique<CRecordingSerial>(log, config, slot);
    case kPropDataLogging:
        return std::make_unique<CRecordingDataLog>(log, config, slot);
    case kPropP2P:
        return std::make_unique<CRecordingP2P>(log, config, slot);
    default:
        return std::make_unique<CRecordingPlain>(log, type, ModuleFlagOf(type), config, slot);
    }
}

ModelTest::ModelTest()
{
    // Local times in files are then the fake clock's UTC times.
    qputenv("TZ", "UTC");
    // Makes the C library take over the TZ value just set; a zone it had read earlier could
    // otherwise stay in force.
    tzset();
}

ModelTest::~ModelTest()
{
    // The creator installed by RecordAllKinds captures this fixture, so it must be gone before the
    // fixture is. The profiles were read from this test's folder and are dropped with it.
    SetPropertyCreator({});
    FreeModelProfiles();
}

void ModelTest::AddModel(const TestModel& model)
{
    // The letters after %2 are plain text: id 0x7001 gives WTHWID=0x7001f and CWTHWID=0x7001c.
    // BrainModel is the opposite of the expansion flag.
    QString text = QStringLiteral("[General]\nModel=%1\nHWID=%2\nWTHWID=%2f\nCHWID=\nCWTHWID=%2c\nBrainModel=%3\n"
                                  "ExpansionModel=%4\nConfigVersion=%5\nIsK3100Device=%6\nP2PEnable=%7\nT&FEnable=%8\n")
                       .arg(model.model)
                       .arg(model.hwid)
                       .arg(model.expansion ? 0 : 1)
                       .arg(model.expansion)
                       .arg(model.configVersion)
                       .arg(model.k3100)
                       .arg(model.p2p)
                       .arg(model.tf);
    // Must come before the [Setting] header, or these lines would fall into the wrong section.
    text += model.general;
    text += QStringLiteral("\n[Setting]\nSettingCount=%1\n").arg(model.settings.size());
    // Keys count from 1: settings A and B give SettingCount=2, Setting1=A and Setting2=B.
    for (int k = 0; k < model.settings.size(); ++k)
        text += QStringLiteral("Setting%1=%2\n").arg(k + 1).arg(model.settings[k]);
    // Still inside [Setting] at this point, so extra text for another section has to bring its own
    // header.
    text += model.extra;
    m_folders.WriteFile(QStringLiteral("program/Model/%1.ini").arg(model.key), text.toUtf8());
    LoadModelProfiles();
}

void ModelTest::AddExpansionModel(const QString& key, const QString& model, const QStringList& settings, int p2p)
{
    TestModel m = MakeModel(key, model, settings, p2p);
    m.expansion = 1;
    AddModel(m);
}

void ModelTest::AddK3100Model(const QString& key, const QString& model, const QStringList& settings)
{
    TestModel m = MakeModel(key, model, settings);
    m.k3100 = 1;
    AddModel(m);
}

QByteArray SavePropertyXml(CDeviceConfigProperty& property, const QString& rootName)
{
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = parser->Create(rootName);
    property.SaveXML(root);
    QByteArray bytes;
    // Printing has to come before the release, as the tree was created by this parser.
    parser->Print(bytes);
    CXMLParser_Release(parser);
    return bytes;
}

void LoadPropertyXml(CDeviceConfigProperty& property, const QByteArray& document)
{
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    const int parsed = parser->Parse(document, &root);
    // A failed parse is reported without leaving the function, so the parser is still released;
    // root is used only after success.
    EXPECT_EQ(parsed, 0) << document.toStdString();
    if (parsed == 0)
        property.LoadXML(root);
    CXMLParser_Release(parser);
}

bool LoadConfigXmlFile(CDeviceConfig& config, const QString& path)
{
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    const bool parsed = parser->Load(path, &root) == 0;
    if (parsed) {
        config.LoadXML(root, 0, 1);
        config.LoadServiceConfiguration(root);
    }
    CXMLParser_Release(parser);
    return parsed;
}

QByteArray ExportSectionText(CDeviceConfigProperty& property)
{
    CDeviceTextWriter writer;
    property.ExportCfgSection(writer, 1, 0);
    return writer.Bytes();
}

QString ImportSectionText(CDeviceConfigProperty& property, const QByteArray& text)
{
    CDeviceTextReader reader(text);
    QString next;
    property.ImportCfgSection(reader, next);
    // Empty when the import reached the end of the text without finding another header.
    return next;
}
