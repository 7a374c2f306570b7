// Data logging inside whole configurations: the VOPC profile collects the tag-push selection of
// every slot, a configuration with profiles on the main unit and a module comes back whole from
// its XML, and the shipped models give their data-logging limits.

#include "DataLogTestSupport.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "XMLNode.h"
#include "XMLParser.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceVOPCProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/VOPCProfile.h"

namespace {

const QString kGroup = QStringLiteral("DataLog/ProfileGroup");

// Gives the tests a main unit in slot 0 and one module in slot 1. The aliases are set on exactly
// the channels that SelectVOPCTags picks, so the change text can be checked by name.
class DataLogConfigTest : public DataLogTest {
protected:
    void SetUp() override
    {
        // Both models are registered first, because AddDeviceConfigSlot below asks for the module
        // by its model name.
        AddDataLogModel(DataLogModel::Main());
        AddDataLogModel(DataLogModel::Module(QStringLiteral("DL-MOD")));
        m_config = MakeConfig();
        m_config->AddDeviceConfigSlot(QStringLiteral("DL-MOD"), 1, false, 1);
        AddSerialTags(m_config, 8);
        IOOf(m_config)->GetChannel(0)->SetAlias(QStringLiteral("Door"));
        IOOf(m_config)->GetChannel(3)->SetAlias(QStringLiteral("Flow"));
        IOOf(m_config, 1)->GetChannel(4)->SetAlias(QStringLiteral("Level"));
    }

    // Tag-push choices: main unit channels 0 and 3 and serial entry 2 of port 0, module channel 4.
    void SelectVOPCTags()
    {
        CDeviceVOPCProperty* main = VOPCOf(m_config);
        main->GetModuleSetting()->ModuleEnable = 1;
        for (uint32_t i = 0; i < main->GetTagCount(); ++i) {
            CTagSetting* tag = main->GetTag(i);
            // The serial half tests the index alone, not the port. Here one entry matches, in port
            // 0, as the expected list in the first test shows.
            if ((!tag->IsSerial && (tag->ChannelOrPort == 0 || tag->ChannelOrPort == 3)) ||
                (tag->IsSerial && tag->TypeOrIndex == 2)) {
                // Description and percentage are set to values of their own, so a collected tag
                // that lost them would show.
                tag->selected = 1;
                tag->Desc = QStringLiteral("pushed");
                tag->Percentage = 20;
            }
        }
        // The module's tag is selected and otherwise left alone, so it is collected with the
        // values it already had, "Desc" and 50.
        CDeviceVOPCProperty* module = VOPCOf(m_config, 1);
        for (uint32_t i = 0; i < module->GetTagCount(); ++i) {
            if (module->GetTag(i)->ChannelOrPort == 4 && !module->GetTag(i)->IsSerial)
                module->GetTag(i)->selected = 1;
        }
    }

    // Loads the XML into a new configuration, hands that back through loaded and returns its XML.
    // The new configuration starts without the module and the serial entries, so both must come
    // from the document. The parse check is an EXPECT because gtest's ASSERT macros need a
    // function returning void.
    QByteArray RoundTrip(const QByteArray& xml, CDeviceConfig*& loaded)
    {
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = nullptr;
        EXPECT_EQ(parser->Parse(xml, &root), 0);
        loaded = MakeConfig();
        loaded->LoadXML(root, 0, 1);
        // The node tree came from this parser, so the parser is released after LoadXML has read
        // it.
        CXMLParser_Release(parser);
        return loaded->MakeXML();
    }

    CDeviceConfig* m_config = nullptr;
};

TEST_F(DataLogConfigTest, VOPCProfileCollectsTheSelectionOfEverySlot)
{
    SelectVOPCTags();
    // The size is set on the data-logging property, and CollectTags carries it into the profile,
    // which starts at 1024.
    DataLogOf(m_config)->SetVOPCProfileSize(333);
    CVOPCProfile profile(m_config);
    EXPECT_EQ(profile.CollectTags(), 0);
    EXPECT_EQ(profile.TotalSizeMB, 333);
    QStringList tags;
    for (const auto& t : profile.Tags)
        tags.append(QStringLiteral("%1:%2:%3:%4:%5:%6").arg(t->slot).arg(t->IsSerial).arg(t->ChannelOrPort)
                        .arg(t->TypeOrIndex).arg(t->Desc).arg(t->Percentage));
    // The fields are slot, serial flag, channel or port, type or index, description and
    // percentage. The order is the main unit's channels, its serial entry, then the module.
    EXPECT_EQ(tags, (QStringList{"0:0:0:0:pushed:20", "0:0:3:6:pushed:20", "0:1:0:2:pushed:20", "1:0:4:6:Desc:50"}));
    // The serial entry's port 0 also names channel 0, whose alias follows the entry's index.
    EXPECT_EQ(profile.MakeChangeText(), QStringLiteral("0Door3Flow2Door4Level"));
    profile.CollectTags();
    EXPECT_EQ(profile.Tags.size(), 4u) << "collected afresh, not twice";

    // The local profile is not passed to Save. The property collects the tags itself, and equal
    // change codes show that both arrive at the same text. The code takes the place of a date in
    // ReleaseDate.
    const QByteArray doc = Save(*DataLogOf(m_config));
    EXPECT_EQ(AttrsAt(doc, kGroup + "/ProfileVOPC").value(5), QStringLiteral("ReleaseDate=") + profile.MakeChangeCode());
    EXPECT_EQ(AttrsAt(doc, kGroup + "/ProfileVOPC/TagGroup"), QStringList{"TagCount=4"});
    // Tag#3 is the fourth tag, counted from zero, which is the module's.
    EXPECT_EQ(AttrsAt(doc, kGroup + "/ProfileVOPC/TagGroup/Tag#3").value(0), QStringLiteral("Slot=1"));
}

TEST_F(DataLogConfigTest, ConfigurationComesBackWhole)
{
    SelectVOPCTags();
    CDeviceDataLoggingProperty* dataLog = DataLogOf(m_config);
    // Names are upper case and distinct because loading changes any others, and the second XML
    // would then differ from the first.
    CDataLogProfile* a = AddProfile(*dataLog, QStringLiteral("PLANT6"), 5);
    a->TotalSizeMB = 20;
    a->MaxRecordsPerFile = 1000;
    a->ReleaseDate = QStringLiteral("20261210101010");
    AddIOTag(*a, m_config, 0, 3)->Percentage = 15;
    AddIOTag(*a, m_config, 1, 4)->Interval = 30;
    AddSerialTag(*a, 0, 7)->EnableInterval = 1;
    AddProfile(*dataLog, QStringLiteral("EMPTY6"), 6);
    dataLog->GetFtpServer(0)->URL = QStringLiteral("10.9.8.7");
    dataLog->GetFtpServer(0)->Username = QStringLiteral("ftp");
    dataLog->GetFtpServer(0)->Password = QStringLiteral("word");
    dataLog->GetFtpAccount(0)->Enable = 1;
    dataLog->SetTSType(1);

    const QByteArray first = m_config->MakeXML();
    // Two empty documents would also compare equal below.
    ASSERT_FALSE(first.isEmpty());
    CDeviceConfig* loaded = nullptr;
    const QByteArray second = RoundTrip(first, loaded);
    EXPECT_EQ(second, first);
    // Equal XML does not reveal a value that was never written, so some values are read from the
    // loaded objects as well.
    CDeviceDataLoggingProperty* back = DataLogOf(loaded);
    ASSERT_EQ(back->GetProfileCount(), 2);
    EXPECT_EQ(back->GetProfile(0)->Tags.size(), 3u);
    EXPECT_EQ(back->GetProfile(0)->Tags[1]->slot, 1);
    EXPECT_EQ(back->GetProfile(0)->Tags[1]->Interval, 30);
    EXPECT_EQ(back->GetFtpServer(0)->Password, QStringLiteral("word"));
    EXPECT_EQ(back->GetTagCount(), kDataLogChannels + 8) << "the pool is built from the loaded serial tags";
}

TEST(DataLogShippedModelsTest, EveryModelWithDataLoggingGivesItsLimits)
{
    SetProgramFolder(QString());
    ASSERT_GT(LoadModelProfiles(), 0);
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    int withDataLogging = 0;
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        CDeviceConfigSlot* slot = group.AddDeviceConfig(profile->Name)->GetSlot(0);
        auto* dataLog = dynamic_cast<CDeviceDataLoggingProperty*>(slot->GetPropertyByType(kPropDataLogging));
        // Models without data logging are passed over; the count checked after the loop keeps the
        // test from passing with nothing examined.
        if (!dataLog)
            continue;
        ++withDataLogging;
        const std::string name = profile->Name.toStdString();
        EXPECT_GT(dataLog->GetProfileMaxCounter(), 0) << name;
        EXPECT_GT(dataLog->GetVOPCRecordsPerFile(), 0) << name;
        EXPECT_EQ(dataLog->GetFtpServerCount(), 2) << name;
    }
    EXPECT_GT(withDataLogging, 0);
    FreeModelProfiles();
}

} // namespace
