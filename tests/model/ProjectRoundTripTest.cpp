// Whole projects through the configuration XML, the ".cfg" container and the real zip tool:
// what is saved comes back identical, for every property kind, for a K3100-series unit through
// its device text, and a damaged member costs only itself.

#include "AcceptanceSupport.h"

#include "CfgFile.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "GroupMgr.h"
#include "ProgramSettings.h"
#include "StringTable.h"
#include "SystemUtilities.h"
#include "ZipTool.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceVOPCProperty.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <set>

namespace {

// Fills a project, saves it, opens it again and compares the stored members byte for byte with
// what the model produced before saving. The clock moves one day between saving and opening, so
// anything written anew afterwards carries another date. A second save from the reopened model
// then shows that the model itself came back, once the dates are masked on both sides. The last
// test works on the unpacked archive instead, changing one byte of one member before opening.
constexpr int64_t kOneDayMs = 24LL * 3600 * 1000;

// "<profile>:<slot>" for every tag the user profiles of the saved document log.
QStringList LoggedTags(const QByteArray& xml)
{
    QStringList tags;
    tinyxml2::XMLDocument document;
    // Unreadable XML gives an empty list, so a test that looks for certain tags fails instead of
    // crashing.
    if (document.Parse(xml.constData(), static_cast<size_t>(xml.size())) != tinyxml2::XML_SUCCESS)
        return tags;
    const tinyxml2::XMLElement* group = document.RootElement()->FirstChildElement("Product");
    // Walks down one level per name. A missing level leaves null, which is carried through the
    // remaining steps and keeps the loop below from starting.
    for (const char* name : {"ServiceConfiguration", "DataLog", "ProfileGroup"})
        group = group ? group->FirstChildElement(name) : nullptr;
    // Takes each child whatever its name, since the element name is what tells the profiles apart
    // in the result, as in "Profile1:1".
    for (const auto* profile = group ? group->FirstChildElement() : nullptr; profile; profile = profile->NextSiblingElement()) {
        const tinyxml2::XMLElement* tagGroup = profile->FirstChildElement("TagGroup");
        for (const auto* tag = tagGroup ? tagGroup->FirstChildElement("Tag") : nullptr; tag; tag = tag->NextSiblingElement("Tag"))
            tags.append(QStringLiteral("%1:%2").arg(QString::fromUtf8(profile->Name()), QString::fromUtf8(tag->Attribute("Slot"))));
    }
    return tags;
}

// "kind:index=selected" of the main unit's tags of AO and DIO channels, the tag lines the
// device text used to write without reading them back.
QStringList AoAndDioTagChoices(CDeviceConfig& config)
{
    QStringList choices;
    CDeviceConfigSlot* main = config.GetSlot(0);
    auto* vopc = dynamic_cast<CDeviceVOPCProperty*>(main->GetPropertyByType(kPropVOPC));
    auto* io = dynamic_cast<CDeviceIOProperty*>(main->GetPropertyByType(kPropIO));
    // If either property is missing the loop does not start and the list stays empty, which the
    // caller's count check catches.
    for (uint32_t i = 0; vopc && io && i < vopc->GetTagCount(); ++i) {
        const CTagSetting& tag = *vopc->GetTag(i);
        // For a serial tag ChannelOrPort is a port, so it must not be looked up among the
        // channels.
        const CIOChannelSetting* channel = tag.IsSerial ? nullptr : io->GetChannel(static_cast<uint32_t>(tag.ChannelOrPort));
        if (channel && (channel->GetKind() == kIoKindAO || channel->GetKind() == kIoKindDIO))
            choices.append(QStringLiteral("%1:%2=%3").arg(channel->GetKind()).arg(channel->GetIndexInKind()).arg(tag.selected));
    }
    return choices;
}

class ProjectRoundTripTest : public AcceptanceTest {
protected:
    // A skip in SetUp keeps the test body from running, so a machine without the tool reports
    // skipped tests and not failures.
    void SetUp() override
    {
        if (!ZipToolPresent())
            GTEST_SKIP() << "the zip tool is not installed at " << GetZipToolPath().toStdString();
    }

    QString ProjectPath(const QString& name) const { return m_folders.Path(QStringLiteral("Database/") + name); }
};

TEST_F(ProjectRoundTripTest, EveryKindComesBackIdenticalThroughContainerAndArchive)
{
    CDeviceConfigGroup* group = FreshProjectGroup();
    CDeviceConfig* config = AddFullConfig(*group);
    CDeviceConfigSlot* main = config->GetSlot(0);
    // A set, so a kind listed twice counts once and 12 really means twelve different kinds.
    std::set<int> kinds;
    for (int p = 0; p < main->GetPropertyCount(); ++p)
        kinds.insert(main->GetPropertyByIndex(p)->GetType());
    ASSERT_EQ(kinds.size(), 12u) << "the main unit must list every property kind";
    SetAwayFromDefaults(*config);
    // Made before the project is saved and before the clock moves, so its date is the one that
    // goes into the file.
    const QByteArray saved = config->MakeXML();
    ASSERT_FALSE(saved.isEmpty());

    // Every stored area differs from the model defaults, so a setting dropped on the way back
    // cannot hide behind a default.
    CDeviceConfigGroup defaults(QStringLiteral("defaults"));
    const auto defaultAreas = StoredSettingAreas(AddFullConfig(defaults)->MakeXML());
    const auto savedAreas = StoredSettingAreas(saved);
    // Both lists are walked with one index, so unequal sizes must end the test here.
    ASSERT_EQ(savedAreas.size(), defaultAreas.size());
    ASSERT_GE(savedAreas.size(), 12u);
    for (size_t i = 0; i < savedAreas.size(); ++i) {
        EXPECT_EQ(savedAreas[i].first, defaultAreas[i].first);
        EXPECT_TRUE(savedAreas[i].second != defaultAreas[i].second) << savedAreas[i].first.toStdString() << " kept its defaults";
    }

    // The profiles log tags of the main unit and of the first module, whose pool is its own.
    const QStringList logged = LoggedTags(saved);
    // The part after the colon is the slot: 0 is the main unit and 1 the first module.
    EXPECT_TRUE(logged.contains(QStringLiteral("Profile0:0")) && logged.contains(QStringLiteral("Profile0:1")) &&
                logged.contains(QStringLiteral("Profile1:1")))
        << logged.join(u' ').toStdString();

    const QString project = ProjectPath(QStringLiteral("Plant.prj"));
    ASSERT_TRUE(SaveProject(project));
    // One day is 86,400,000 ms, which fits the 32-bit argument.
    m_clock.Advance(static_cast<uint32_t>(kOneDayMs));

    const OpenedProject first = OpenProject(project);
    ASSERT_EQ(first.result.status, CProjectArchive::OpenStatus::Opened);
    ASSERT_EQ(first.result.configurations, 1);
    EXPECT_EQ(first.result.damaged, 0);
    ASSERT_EQ(first.members.size(), 1u);
    EXPECT_EQ(first.members[0].kind, ConfigMemberKind::Xml);
    // Equal although the clock has moved, so this is the stored content and not XML made again
    // from the model. The comparison sits inside EXPECT_TRUE so that a failure prints the
    // differing lines and not two whole documents.
    EXPECT_TRUE(first.members[0].content == saved) << LineDifferences(saved, first.members[0].content);

    CDeviceConfigGroup* reopened = CGroupMgr::GetInstance()->GetGroup(0);
    ASSERT_EQ(reopened->GetCount(), 1);
    // The main unit and two modules.
    EXPECT_EQ(reopened->GetAt(0)->GetSlotCount(), 3);
    const QString again = ProjectPath(QStringLiteral("Plant again.prj"));
    ASSERT_TRUE(SaveProject(again));
    const OpenedProject second = OpenProject(again);
    ASSERT_EQ(second.members.size(), 1u);
    // If the second file were a mere copy of the first, the comparison below would prove nothing;
    // the changed date rules that out.
    EXPECT_TRUE(second.members[0].content != first.members[0].content) << "the release date moves with the clock";
    // The modules' embedded device texts carry their own time of writing.
    const QByteArray expected = MaskTextLine(MaskAttribute(first.members[0].content, "ReleaseDate"), "IOEXP_ConfigDate");
    const QByteArray actual = MaskTextLine(MaskAttribute(second.members[0].content, "ReleaseDate"), "IOEXP_ConfigDate");
    EXPECT_TRUE(actual == expected) << LineDifferences(expected, actual);
}

TEST_F(ProjectRoundTripTest, K3100SeriesUnitComesBackThroughItsDeviceText)
{
    CDeviceConfigGroup* group = FreshProjectGroup();
    CDeviceConfig* config = group->AddDeviceConfig(QString::fromLatin1(kAcceptanceK3100));
    SetAwayFromDefaults(*config);
    // This text of slot 0 is what the container holds for such a unit, in place of the XML.
    const QByteArray written = config->GetSlot(0)->MakeTextExport();
    CDeviceConfigGroup defaults(QStringLiteral("defaults"));
    const QByteArray defaultText = defaults.AddDeviceConfig(QString::fromLatin1(kAcceptanceK3100))->GetSlot(0)->MakeTextExport();
    for (const char* header : {"[1. Model]", "[2. I/O Configurations]", "[3. Modbus address table]", "[4. Network Settings]",
                               "[5. Alias Settings]", "[6. Vantro OPC Server Settings]", "[7. Peer to peer I/O Settings]", "[8. SNMP Settings]"}) {
        // An absent section would be equal on both sides or differ by accident, so it must be
        // non-empty as well as different from the defaults.
        const QByteArray section = TextSection(written, header);
        EXPECT_FALSE(section.isEmpty()) << header;
        EXPECT_TRUE(section != TextSection(defaultText, header)) << header << " kept its defaults";
    }

    const QStringList choices = AoAndDioTagChoices(*config);
    ASSERT_EQ(choices.size(), 6);
    // One chosen and one unchosen tag, so an import that set them all alike could not pass.
    EXPECT_TRUE(choices.contains(QStringLiteral("5:1=1")) && choices.contains(QStringLiteral("3:0=0"))) << choices.join(u' ').toStdString();

    const QString project = ProjectPath(QStringLiteral("K3100.prj"));
    ASSERT_TRUE(SaveProject(project));
    m_clock.Advance(static_cast<uint32_t>(kOneDayMs));
    const OpenedProject first = OpenProject(project);
    ASSERT_EQ(first.result.configurations, 1);
    ASSERT_EQ(first.members.size(), 1u);
    EXPECT_EQ(first.members[0].kind, ConfigMemberKind::DeviceText);
    EXPECT_TRUE(first.members[0].content == written) << LineDifferences(written, first.members[0].content);

    ASSERT_EQ(CGroupMgr::GetInstance()->GetGroup(0)->GetCount(), 1);
    // The check above covers the stored bytes; this one covers the model that was built from them.
    EXPECT_EQ(AoAndDioTagChoices(*CGroupMgr::GetInstance()->GetGroup(0)->GetAt(0)), choices);

    const QString again = ProjectPath(QStringLiteral("K3100 again.prj"));
    ASSERT_TRUE(SaveProject(again));
    const OpenedProject second = OpenProject(again);
    ASSERT_EQ(second.members.size(), 1u);
    EXPECT_TRUE(second.members[0].content != written) << "the configuration date moves with the clock";
    // Only the configuration date may differ between the two texts.
    const QByteArray expected = MaskTextLine(written, "IOEXP_ConfigDate");
    const QByteArray actual = MaskTextLine(second.members[0].content, "IOEXP_ConfigDate");
    EXPECT_TRUE(actual == expected) << LineDifferences(expected, actual);
}

TEST_F(ProjectRoundTripTest, DamagedMemberIsSkippedAndLoggedWhileTheOthersOpen)
{
    CDeviceConfigGroup* group = FreshProjectGroup();
    for (int i = 0; i < 3; ++i) {
        CDeviceConfig* config = AddFullConfig(*group);
        SetAwayFromDefaults(*config);
        auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
        ASSERT_NE(info, nullptr);
        // The names tell later which of the three units was left out.
        info->SetServerName(QStringLiteral("Unit %1").arg(i));
    }
    const QString project = ProjectPath(QStringLiteral("Three.prj"));
    ASSERT_TRUE(SaveProject(project));

    // One data byte of the middle member changes inside the archive; its check value stays.
    const QString work = GetTempFolderPath();
    // The temporary folder is the exchange place for both directions of ZipTmp2CfgFile: false
    // unpacks the project into it, true packs it again. It is emptied first so that no leftover
    // file gets into the new archive.
    ASSERT_TRUE(DeleteFolderRecursive(work));
    ASSERT_TRUE(QDir().mkpath(work));
    ASSERT_TRUE(ZipTmp2CfgFile(project, false));
    const QString member = CProjectArchive::ConfigMemberPath(work, 0, 1, ConfigMemberKind::Xml);
    QByteArray bytes = CTestFolders::ReadFile(member);
    // Guards the index below, which counts 20 bytes back from the end.
    ASSERT_GT(bytes.size(), 100);
    // Flipping the lowest bit is certain to change the byte and keeps the length.
    bytes[bytes.size() - 20] = bytes[bytes.size() - 20] ^ 0x01;
    {
        // The block closes the file before the archive is packed; otherwise buffered bytes could
        // be missing from it.
        QFile file(member);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // Makes sure that the change is seen as damage before the opening is judged by it.
    ASSERT_EQ(CheckCfgBytes(bytes), CfgForm::Damaged);
    // The old archive goes first, so the new one is built from the folder alone and cannot keep
    // the intact member.
    ASSERT_TRUE(QFile::remove(project));
    ASSERT_TRUE(ZipTmp2CfgFile(project, true));

    const OpenedProject opened = OpenProject(project);
    EXPECT_EQ(opened.result.status, CProjectArchive::OpenStatus::Opened);
    // Two of three are opened and one is counted as damaged, while the status of the project stays
    // Opened.
    EXPECT_EQ(opened.result.configurations, 2);
    EXPECT_EQ(opened.result.damaged, 1);
    EXPECT_EQ(opened.log, QStringList{QStringLiteral("The configuration file is damaged!")});
    EXPECT_EQ(LoadStr(CProjectArchive::kDamagedConfigId), QStringLiteral("The configuration file is damaged!"));
    CDeviceConfigGroup* reopened = CGroupMgr::GetInstance()->GetGroup(0);
    ASSERT_EQ(reopened->GetCount(), 2);
    EXPECT_EQ(reopened->GetAt(0)->GetServerName(), QStringLiteral("Unit 0"));
    // The gap closes: the third unit moves up to index 1.
    EXPECT_EQ(reopened->GetAt(1)->GetServerName(), QStringLiteral("Unit 2"));
}

} // namespace
