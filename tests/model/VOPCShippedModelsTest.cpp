// The shipped model files give every unit with tag push its two servers and a tag per channel and
// serial tag, and its tag selections survive the unit's own stored form.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextReader.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "ModelTestSupport.h"
#include "ProfileIni.h"
#include "XMLNode.h"
#include "XMLParser.h"
#include "properties/DeviceVOPCProperty.h"

#include <gtest/gtest.h>

namespace {

// Null comes back when slot 0 has no tag push, because a dynamic_cast of a null pointer is null,
// and the loops below use that to skip such units. The slot itself is not checked, so the
// configuration must already have slot 0.
CDeviceVOPCProperty* VOPCOf(CDeviceConfig* config)
{
    return dynamic_cast<CDeviceVOPCProperty*>(config->GetSlot(0)->GetPropertyByType(kPropVOPC));
}

// Every third tag chosen, with a sending rule of its own.
void Choose(CDeviceVOPCProperty& vopc)
{
    vopc.GetModuleSetting()->ModuleEnable = 1;
    vopc.GetModuleSetting()->Heartbeat = 77;
    // Addresses are packed with the first octet in the top byte, so this is 10.0.0.7. Both server
    // records are used unchecked, so the unit must have two.
    vopc.GetServer(0)->IP = (10u << 24) | 7u;
    vopc.GetServer(1)->Port = 9911;
    for (uint32_t i = 0; i < vopc.GetTagCount(); i += 3) {
        CTagSetting* tag = vopc.GetTag(i);
        tag->selected = 1;
        tag->Percentage = 12;
        tag->EnableInterval = 1;
        tag->Interval = 30;
    }
}

// Returns the bytes from the opening tag up to, but without, the closing tag. The result is empty
// when either one is missing.
QByteArray VOPCElement(const QByteArray& document)
{
    const qsizetype from = document.indexOf("<VOPC");
    const qsizetype to = document.indexOf("</VOPC>");
    return from >= 0 && to > from ? document.mid(from, to - from) : QByteArray();
}

class VOPCShippedModelsTest : public ::testing::Test {
protected:
    // The members are built before this body runs and destroyed after the destructor's body, so
    // the profiles are loaded and freed while the folders, clock and group exist.
    VOPCShippedModelsTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
    }
    ~VOPCShippedModelsTest() override { FreeModelProfiles(); }

    CTestFolders m_folders;
    CFakeClock m_clock;
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
};

TEST_F(VOPCShippedModelsTest, EveryUnitWithTagPushHasTwoServersAndItsTags)
{
    int units = 0;
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        CDeviceConfig* config = m_group.AddDeviceConfig(profile->Name);
        CDeviceVOPCProperty* vopc = VOPCOf(config);
        if (!vopc)
            continue;
        ++units;
        const std::string name = profile->Name.toStdString();
        const QString path = config->GetSlot(0)->GetModelIniPath();
        // Ports times tags per port, with 0 for a missing key: 2 ports of 4 tags add 8 to the
        // channel count, and a unit without serial ports adds nothing.
        const int serialTags = IniReadInt(QStringLiteral("SerialPort"), QStringLiteral("PortCount"), 0, path) *
                               IniReadInt(QStringLiteral("SerialPort"), QStringLiteral("SerialTagCount"), 0, path);
        auto* io = dynamic_cast<CDeviceIOProperty*>(config->GetSlot(0)->GetPropertyByType(kPropIO));
        ASSERT_NE(io, nullptr) << name;
        EXPECT_EQ(vopc->GetServerCount(), 2u) << name;
        EXPECT_EQ(vopc->GetTagCount(), io->GetChannelCount() + static_cast<uint32_t>(serialTags)) << name;
        EXPECT_EQ(vopc->GetModuleSetting()->OPMode, profile->IsK3100Device ? kVOPCDualServers : kVOPCSingleServer)
            << name;
    }
    // Without this count the loop could skip every profile and still pass. It has to follow the
    // shipped model files when tag push is added to a unit or removed.
    EXPECT_EQ(units, 8);
}

TEST_F(VOPCShippedModelsTest, EveryUnitKeepsItsChoiceThroughItsStoredForm)
{
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        CDeviceConfig* config = m_group.AddDeviceConfig(profile->Name);
        CDeviceVOPCProperty* vopc = VOPCOf(config);
        if (!vopc)
            continue;
        const std::string name = profile->Name.toStdString();
        Choose(*vopc);
        CDeviceConfig* reopened = m_group.AddDeviceConfig(profile->Name);
        // K3100 units take the device text route, the others the XML route below.
        if (profile->IsK3100Device) {
            const QString path = m_folders.Path(profile->Name + QStringLiteral(".txt"));
            ASSERT_EQ(config->GetSlot(0)->SaveTextExport(path), 0) << name;
            ASSERT_EQ(reopened->LoadTextExport(path), 0) << name;
            EXPECT_EQ(ExportSectionText(*VOPCOf(reopened)), ExportSectionText(*vopc)) << name;
            continue;
        }
        const QByteArray xml = config->MakeXML();
        // Two empty strings would compare equal at the end, so the element must be there first.
        ASSERT_FALSE(VOPCElement(xml).isEmpty()) << name;
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = nullptr;
        ASSERT_EQ(parser->Parse(xml, &root), 0) << name;
        reopened->LoadXML(root, 0, 1);
        // The node tree is read before its parser is released.
        CXMLParser_Release(parser);
        EXPECT_EQ(VOPCElement(reopened->MakeXML()).toStdString(), VOPCElement(xml).toStdString()) << name;
    }
}

} // namespace
