// Reading a configuration file needs no window: the reader makes the configuration in the
// project's first group from configuration XML or a device text, with the group's name rules,
// or refuses the file with its message and leaves nothing behind.

#include "ConfigFileReader.h"
#include "ShellTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "GroupMgr.h"
#include "HeadProperties.h"
#include "ResultCodes.h"
#include "properties/DeviceGeneralInfoProperty.h"

namespace {

constexpr int kUnsupportedId = 1492;
// The group gives a copy of a used name a new one, and says so.
constexpr int kNewNameId = 5122;

struct ReadCase {
    const char* name;
    const char* model; // a configuration of this model written to the file, else the text below
    const char* text;
    bool xml;          // the XML reader, else the device text reader
    int result;
    int promptId;      // the one message shown, 0 for none
};

class ConfigFileReaderTest : public ShellTest, public ::testing::WithParamInterface<ReadCase> {
protected:
    ConfigFileReaderTest()
    {
        AddModel({QStringLiteral("N-SOLO"), {{"Model", "N-Solo"}, {"HWID", "0x7002"}}, {"GeneralInfo", "NetworkSetting"}});
        AddModel({QStringLiteral("K-TEXT"),
                  {{"Model", "K3100-T8"}, {"HWID", "0x3101"}, {"IsK3100Device", "1"}, {"ConfigVersion", "1.0"}},
                  {"GeneralInfo"}});
        CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group 1"));
    }
    CDeviceConfigGroup* Group() { return CGroupMgr::GetInstance()->GetGroup(0); }
};

TEST_P(ConfigFileReaderTest, MakesTheConfigurationOrLeavesNothing)
{
    const ReadCase& c = GetParam();
    QString path = m_folders.Path("in.cfg");
    if (c.model[0]) {
        // The source stays in the group with its name, so the copy must get another.
        CDeviceConfig* source = Group()->AddDeviceConfig(QString::fromLatin1(c.model));
        ASSERT_NE(GeneralInfoOf(source), nullptr);
        GeneralInfoOf(source)->SetServerName(QStringLiteral("Boiler"));
        ASSERT_EQ(source->SaveXML(path), 0);
    } else if (c.text[0]) {
        path = m_folders.WriteFile(QStringLiteral("in.cfg"), QByteArray(c.text));
    }
    const int before = Group()->GetCount();
    CDeviceConfig* made = nullptr;
    const CConfigFileReader reader;
    const int result = c.xml ? reader.ReadXmlFile(path, 0, &made) : reader.ReadTextFile(path, &made);

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Group()->GetCount(), before + (c.result == 0 ? 1 : 0));
    ASSERT_EQ(made != nullptr, c.result == 0);
    if (made) {
        EXPECT_EQ(made, Group()->GetAt(before));
        EXPECT_EQ(made->GetSlot(0)->GetModelString(), QString::fromLatin1(c.model));
        EXPECT_NE(made->GetServerName(), QStringLiteral("Boiler"));
        EXPECT_FALSE(made->GetServerName().isEmpty());
    }
    const std::vector<PromptRequest> prompts = m_prompter.Requests();
    EXPECT_EQ(prompts.size(), c.promptId ? 1u : 0u);
    if (!prompts.empty()) {
        EXPECT_EQ(prompts.front().stringId, c.promptId);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigFileReaderTest,
    ::testing::Values(
        ReadCase{"ConfigurationXml", "N-SOLO", "", true, 0, kNewNameId},
        ReadCase{"DeviceText", "K-TEXT", "", false, 0, kNewNameId},
        ReadCase{"XmlOfNoConfiguration", "", "<?xml version=\"1.0\"?><Project><Other/></Project>", true,
                 CConfigFileReader::kNotConfigXml, 0},
        ReadCase{"XmlOfAnUnknownModel", "",
                 "<?xml version=\"1.0\"?><Project><Product><SystemInformation ModHwId=\"0x7777\"/></Product></Project>",
                 true, CConfigFileReader::kUnsupportedModel, kUnsupportedId},
        ReadCase{"MissingXml", "", "", true, CConfigFileReader::kNotConfigXml, 0},
        ReadCase{"TextWithoutTheSeriesInitial", "", "Tessaro Remote Ethernet I/O Server Configuration\r\n", false,
                 CConfigFileReader::kNotConfigXml, 0},
        ReadCase{"TextOfAnUnknownModel", "", "Tessaro K9999 Remote Ethernet I/O Server Configuration\r\n", false,
                 CConfigFileReader::kUnsupportedModel, kUnsupportedId},
        ReadCase{"MissingText", "", "", false, E_FAIL, 0}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

} // namespace
