/*
 * Builds the model files and configurations that the data-logging tests run on, and turns saved
 * documents into string lists that can be compared. A test first writes a model with
 * AddDataLogModel, then makes a configuration from the same key with MakeConfig, and reaches its
 * properties through lookups that share KindOf. Profiles and tags are handed to their owners, and
 * the test keeps raw pointers to them. AttrsAt and ChildNamesAt both look into a document through
 * ReadAt.
 */
#include "DataLogTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "ModelProfiles.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/DeviceVOPCProperty.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {

// Gives null for a null config, an empty slot, a missing property or one of another class, so a
// test can assert on the result.
template <typename Kind>
Kind* KindOf(CDeviceConfig* config, int slot, int type)
{
    CDeviceConfigSlot* s = config ? config->GetSlot(slot) : nullptr;
    return s ? dynamic_cast<Kind*>(s->GetPropertyByType(type)) : nullptr;
}

// Walks the path; null when a step is missing.
const tinyxml2::XMLElement* ElementAt(const tinyxml2::XMLDocument& doc, const QString& path)
{
    const tinyxml2::XMLElement* element = doc.RootElement();
    // Empty parts are skipped, so a leading slash adds no step and a path without steps gives the
    // root itself.
    for (const QString& step : path.split(u'/', Qt::SkipEmptyParts)) {
        if (!element)
            return nullptr;
        const QStringList parts = step.split(u'#');
        const QByteArray name = parts[0].toUtf8();
        // "FTPClientInfo#1" gives skip 1, so the loop below moves from the first element of that
        // name to the second. Without "#" the first one is taken.
        int skip = parts.size() > 1 ? parts[1].toInt() : 0;
        element = element->FirstChildElement(name.constData());
        for (; element && skip > 0; --skip)
            element = element->NextSiblingElement(name.constData());
    }
    return element;
}

} // namespace

// What the reader gives of the element at the path, or the reason there is none.
template <typename Read>
QStringList ReadAt(const QByteArray& document, const QString& path, Read read)
{
    // The elements belong to this local document, so the reader has to copy what it needs into its
    // result before the function returns.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(document.constData(), static_cast<size_t>(document.size())) != tinyxml2::XML_SUCCESS)
        return {QStringLiteral("unparsable")};
    const tinyxml2::XMLElement* element = ElementAt(doc, path);
    if (!element)
        return {QStringLiteral("missing")};
    return read(*element);
}

QStringList AttrsAt(const QByteArray& document, const QString& path)
{
    return ReadAt(document, path, [](const tinyxml2::XMLElement& element) {
        QStringList out;
        // An element without attributes gives an empty list, which a test can tell from
        // {"missing"}.
        for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a; a = a->Next())
            out.append(QStringLiteral("%1=%2").arg(QString::fromUtf8(a->Name()), QString::fromUtf8(a->Value())));
        return out;
    });
}

QStringList ChildNamesAt(const QByteArray& document, const QString& path)
{
    return ReadAt(document, path, [](const tinyxml2::XMLElement& element) {
        QStringList out;
        for (const tinyxml2::XMLElement* c = element.FirstChildElement(); c; c = c->NextSiblingElement())
            out.append(QString::fromUtf8(c->Name()));
        return out;
    });
}

void DataLogTest::AddDataLogModel(const DataLogModel& model)
{
    // The list fills the [Setting] section further down: four kinds with a serial port, three
    // without. The [SerialPort] section is tied to the same condition, so the two agree.
    QStringList settings{QStringLiteral("IO Setting")};
    if (model.serialTags > 0)
        settings.append(QStringLiteral("Serial Port"));
    settings.append({QStringLiteral("VOPC"), QStringLiteral("DataLogging")});
    QString text = QStringLiteral("[General]\nModel=%1\nHWID=0x7101\nWTHWID=0x7101f\nCHWID=\nCWTHWID=0x7101c\n"
                                  "BrainModel=%2\nExpansionModel=%3\nConfigVersion=2.1.0\nIsK3100Device=0\n"
                                  "IsZ3100Device=%4\nP2PEnable=0\nT&FEnable=1\n")
                       .arg(model.key)
                       .arg(model.expansion ? 0 : 1)
                       .arg(model.expansion ? 1 : 0)
                       .arg(model.z3100 ? 1 : 0);
    text += QStringLiteral("\n[Setting]\nSettingCount=%1\n").arg(settings.size());
    // The keys count from 1 while k counts from 0, so the first entry becomes Setting1.
    for (int k = 0; k < settings.size(); ++k)
        text += QStringLiteral("Setting%1=%2\n").arg(k + 1).arg(settings[k]);
    // These channel numbers are codes of the model file, not the values GetType gives: channel 3
    // is written as 1 here, and the pool test expects type 2 for it.
    text += QStringLiteral("\n[IOSetting]\nChannelCount=6\nChannel1=0\nChannel2=0\nChannel3=1\nChannel4=4\n"
                           "Channel5=4\nChannel6=5\nDIFilter=1000\n");
    text += QStringLiteral("\n[AIInputRange]\nCount=2\nInputRange1=6\nInputRange2=5\n");
    if (model.serialTags > 0)
        text += QStringLiteral("\n[SerialPort]\nPortCount=1\nSerialTagCount=%1\n").arg(model.serialTags);
    // The lines are appended as they are, so the caller supplies the line breaks between them.
    if (!model.dataLogLines.isEmpty())
        text += QStringLiteral("\n[DataLogging]\n") + model.dataLogLines;
    // The file has to be written before the profiles are loaded, or the new model would not be
    // among them.
    m_folders.WriteFile(QStringLiteral("program/Model/%1.ini").arg(model.key), text.toUtf8());
    LoadModelProfiles();
}

CDeviceConfig* DataLogTest::MakeConfig(const QString& key)
{
    // Each call adds a configuration, so a test can make a second one of the same model and
    // compare the two.
    return m_group.AddDeviceConfig(key);
}

CDeviceDataLoggingProperty* DataLogTest::DataLogOf(CDeviceConfig* config, int slot)
{
    return KindOf<CDeviceDataLoggingProperty>(config, slot, kPropDataLogging);
}

CDeviceIOProperty* DataLogTest::IOOf(CDeviceConfig* config, int slot)
{
    return KindOf<CDeviceIOProperty>(config, slot, kPropIO);
}

CDeviceSerialSettingProperty* DataLogTest::SerialOf(CDeviceConfig* config, int slot)
{
    return KindOf<CDeviceSerialSettingProperty>(config, slot, kPropSerial);
}

CDeviceVOPCProperty* DataLogTest::VOPCOf(CDeviceConfig* config, int slot)
{
    return KindOf<CDeviceVOPCProperty>(config, slot, kPropVOPC);
}

void DataLogTest::AddSerialTags(CDeviceConfig* config, int count)
{
    // The unit needs a serial port, as the lookups are used unchecked. Numbering restarts at T0 on
    // each call.
    CSerialTagList& list = SerialOf(config)->GetPort(0)->GetTagList();
    for (int i = 0; i < count; ++i) {
        auto tag = std::make_unique<CSerialTagSetting>();
        tag->TagName = QStringLiteral("T%1").arg(i);
        list.Append(std::move(tag));
    }
}

CDataLogProfile* DataLogTest::AddProfile(CDeviceDataLoggingProperty& property, const QString& name, int uniqueId)
{
    auto profile = std::make_unique<CDataLogProfile>();
    profile->Name = name;
    profile->UniqueID = uniqueId;
    // The pointer is taken before the move, which leaves the unique_ptr empty. It stays usable
    // while the property keeps the profile.
    CDataLogProfile* raw = profile.get();
    property.AddProfile(std::move(profile));
    return raw;
}

DataLoggingTag* DataLogTest::AddIOTag(CDataLogProfile& profile, CDeviceConfig* config, int slot, int channel)
{
    auto tag = std::make_unique<DataLoggingTag>();
    tag->selected = 1;
    tag->slot = slot;
    tag->ChannelOrPort = channel;
    // The type is copied now, so a later type change can be compared with what the tag recorded.
    // The slot must exist and have the channel.
    tag->TypeOrIndex = IOOf(config, slot)->GetChannel(static_cast<uint32_t>(channel))->GetType();
    profile.Tags.push_back(std::move(tag));
    return profile.Tags.back().get();
}

DataLoggingTag* DataLogTest::AddSerialTag(CDataLogProfile& profile, int port, int entry)
{
    // The slot keeps its default, which TagsOf shows as 0; a test that needs another sets it
    // through the returned pointer.
    auto tag = std::make_unique<DataLoggingTag>();
    tag->selected = 1;
    tag->IsSerial = 1;
    tag->ChannelOrPort = port;
    tag->TypeOrIndex = entry;
    profile.Tags.push_back(std::move(tag));
    return profile.Tags.back().get();
}

QByteArray DataLogTest::Save(CDeviceDataLoggingProperty& property)
{
    return SavePropertyXml(property);
}

void DataLogTest::Load(CDeviceDataLoggingProperty& property, const QByteArray& document)
{
    // The property is not reset first: values the document has no element for stay as they were.
    LoadPropertyXml(property, document);
}
