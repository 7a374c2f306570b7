// Data-logging profiles: the change code of the VOPC profile, the unique names after a load, and
// the profile elements with their tags as the device reads them, written and read back.

#include "DataLogTestSupport.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/VOPCProfile.h"

namespace {

class DataLogProfileTest : public DataLogTest {
protected:
    // A call in each test rather than a SetUp, because the Z3100 choice must be made before the
    // model is registered. Both pointers stay null until it has run. The eight serial entries have
    // the indexes 0 to 7 in port 0.
    void Build(bool z3100 = false)
    {
        AddDataLogModel(DataLogModel::Main(z3100));
        m_config = MakeConfig();
        m_dataLog = DataLogOf(m_config);
        AddSerialTags(m_config, 8);
    }

    CDeviceConfig* m_config = nullptr;
    CDeviceDataLoggingProperty* m_dataLog = nullptr;
};

// ---- Change code ------------------------------------------------------------------------------

TEST_F(DataLogProfileTest, ChangeCodeIsCrcLowByteThenHighByte)
{
    Build();
    // A null text marks the case that uses channel 1 and expects "123456789"; the other cases use
    // channel 0.
    struct Case {
        const char* what;
        const char* alias0; // alias of channel 0, the one tag's channel
        const char* text;
        const char* code;
    };
    // The code is the CRC's low byte and then its high byte, in upper-case hex without padding.
    // 0x4B37 gives "37" and "4B"; a low byte 0x00 with a high byte 0x6E gives "0" and "6E", so the
    // code can be shorter than four characters.
    const Case cases[] = {
        {"published check value 0x4B37", "23456789", nullptr, "374B"}, // channel 1 below gives "1..."
        {"low byte 0x00 has no leading zero", "AC", "0AC", "06E"},
        {"high byte 0x0C has no leading zero", "CE", "0CE", "81C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new profile for each case, so that the text comes from one tag alone.
        CVOPCProfile profile(m_config);
        // The tag's channel number opens the text. Channel 1 with the alias "23456789" makes
        // "123456789", the usual check string for CRCs, for which CRC-16/MODBUS gives 0x4B37.
        const int channel = c.text ? 0 : 1;
        IOOf(m_config)->GetChannel(static_cast<uint32_t>(channel))->SetAlias(QString::fromLatin1(c.alias0));
        AddIOTag(profile, m_config, 0, channel);
        if (c.text)
            EXPECT_EQ(profile.MakeChangeText(), QString::fromLatin1(c.text));
        else
            EXPECT_EQ(profile.MakeChangeText(), QStringLiteral("123456789"));
        EXPECT_EQ(profile.MakeChangeCode(), QString::fromLatin1(c.code));
    }
}

TEST_F(DataLogProfileTest, ChangeTextListsIndexAndAliasOfEachTag)
{
    Build();
    CDeviceIOProperty* io = IOOf(m_config);
    io->GetChannel(0)->SetAlias(QStringLiteral("A"));
    io->GetChannel(3)->SetAlias(QStringLiteral("B"));
    // Channel 2 gets an alias for the sake of the serial tag on port 2 further down.
    io->GetChannel(2)->SetAlias(QStringLiteral("P"));
    CVOPCProfile profile(m_config);
    EXPECT_EQ(profile.MakeChangeText(), QString());
    // With no tags no byte enters the CRC, which leaves its starting value 0xFFFF.
    EXPECT_EQ(profile.MakeChangeCode(), QStringLiteral("FFFF"));

    AddIOTag(profile, m_config, 0, 0);
    AddIOTag(profile, m_config, 0, 3);
    EXPECT_EQ(profile.MakeChangeText(), QStringLiteral("0A3B"));
    // A serial tag gives its index in the port and the alias of the channel numbered as its port.
    AddSerialTag(profile, 2, 5);
    EXPECT_EQ(profile.MakeChangeText(), QStringLiteral("0A3B5P"));
    // A tag whose channel is not there adds its number alone.
    DataLoggingTag* gone = AddIOTag(profile, m_config, 0, 1);
    // The tag is made for channel 1 and then pointed at 40. Channel 1 has left the text
    // altogether, and the missing channel causes no failure.
    gone->ChannelOrPort = 40;
    EXPECT_EQ(profile.MakeChangeText(), QStringLiteral("0A3B5P40"));
}

TEST_F(DataLogProfileTest, VOPCProfileConstructionValues)
{
    // These are the values before CollectTags has run; collecting replaces the size with the one
    // set on the data-logging property.
    Build();
    CVOPCProfile profile(m_config);
    EXPECT_EQ(profile.Name, QStringLiteral("VOPCLGR6"));
    EXPECT_EQ(profile.StartInstant, 1);
    EXPECT_EQ(profile.TotalSizeMB, 1024);
    EXPECT_EQ(profile.MaxRecordsPerFile, 2000);
    EXPECT_EQ(profile.TimeRange, 0);
    EXPECT_EQ(profile.UniqueID, 60000);
    EXPECT_EQ(profile.ReleaseDate, QStringLiteral("2015010100000"));
    EXPECT_EQ(profile.ProfileType, 1);
    EXPECT_TRUE(profile.Tags.empty());
    EXPECT_EQ(profile.GetOwnerConfig(), m_config);
}

// ---- Unique names -----------------------------------------------------------------------------

TEST_F(DataLogProfileTest, DuplicateNamesGetACandidateBeforeTheFinalSix)
{
    Build();
    struct Case {
        const char* what;
        QStringList before;
        QStringList after;
    };
    // Builds the list in which LOG6 has no free candidate left: LOG6 itself, LOG16 to LOG96, LOGA6
    // to LOGF6, and then LOG6 again. The second LOG6 finds all 15 candidates taken and keeps its
    // name, so a duplicate can remain after the call.
    QStringList full{"LOG6"};
    QStringList fullAfter{"LOG6"};
    for (QChar c : QStringLiteral("123456789ABCDEF")) {
        full.append(QStringLiteral("LOG") + c + u'6');
        fullAfter.append(QStringLiteral("LOG") + c + u'6');
    }
    full.append(QStringLiteral("LOG6"));
    fullAfter.append(QStringLiteral("LOG6"));
    // The first holder of a name keeps it, and a later one tries 1 to 9 and A to F before its
    // final character. In the first case the second LOG6 becomes LOG16, and the third finds that
    // taken and becomes LOG26. A short name grows by one character, while the nine-character
    // ABCDEFGH6 gives up its H for the digit.
    const Case cases[] = {
        {"three equal names", {"LOG6", "LOG6", "LOG6"}, {"LOG6", "LOG16", "LOG26"}},
        {"a candidate already taken is passed over", {"LOG6", "LOG16", "LOG6"}, {"LOG6", "LOG16", "LOG26"}},
        {"length nine keeps its length", {"ABCDEFGH6", "ABCDEFGH6"}, {"ABCDEFGH6", "ABCDEFG16"}},
        {"names differing in case are different", {"LOG6", "Log6"}, {"LOG6", "Log6"}},
        {"distinct names stay", {"A6", "B6"}, {"A6", "B6"}},
        {"every candidate taken: the name stays", full, fullAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one property, so the profiles of the case before are removed first;
        // otherwise their names would count as taken.
        while (m_dataLog->GetProfileCount() > 0)
            m_dataLog->RemoveProfile(0);
        // All profiles get the unique ID 0, so the names alone tell them apart.
        for (const QString& name : c.before)
            AddProfile(*m_dataLog, name, 0);
        m_dataLog->MakeProfileNamesUnique();
        QStringList names;
        for (int i = 0; i < m_dataLog->GetProfileCount(); ++i)
            names.append(m_dataLog->GetProfile(static_cast<uint32_t>(i))->Name);
        EXPECT_EQ(names, c.after);
    }
}

// ---- Profile elements -------------------------------------------------------------------------

TEST_F(DataLogProfileTest, UserProfileElementOutsideZ3100)
{
    Build();
    CDataLogProfile* profile = AddProfile(*m_dataLog, QStringLiteral("LOG6"), 4);
    profile->TotalSizeMB = 50;
    profile->StartInstant = 1;
    profile->MaxRecordsPerFile = 3000;
    profile->ReleaseDate = QStringLiteral("20261201080000");
    profile->FSType = 1;
    // The logging option and schedule are set here to show that they are left out: outside the
    // Z3100 the profile's one child is TagGroup.
    profile->LoggingOption = 1;
    profile->LoggingSchedules = {101};
    const QByteArray doc = Save(*m_dataLog);
    // The whole list is compared, so the order of the attributes is checked along with their
    // values. TimeRange is not among them for this model.
    EXPECT_EQ(AttrsAt(doc, QStringLiteral("DataLog/ProfileGroup/Profile0")),
              (QStringList{"Name=LOG6", "TotalSizeMB=50", "StartInstant=1", "MaxRecordsPerFile=3000", "UniqueID=4",
                           "ReleaseDate=20261201080000", "ProfileType=0", "FSType=1"}));
    EXPECT_EQ(ChildNamesAt(doc, QStringLiteral("DataLog/ProfileGroup/Profile0")),
              QStringList{"TagGroup"});
    // A profile without tags still writes its TagGroup, with a count of 0.
    EXPECT_EQ(AttrsAt(doc, QStringLiteral("DataLog/ProfileGroup/Profile0/TagGroup")),
              QStringList{"TagCount=0"});
}

TEST_F(DataLogProfileTest, Z3100ProfileCarriesLoggingAndUploadSchedules)
{
    Build(true);
    CDataLogProfile* profile = AddProfile(*m_dataLog, QStringLiteral("LOG6"), 4);
    // Written as a flag: 2 goes out as Option=1 and is 1 after loading. The upload option, by
    // contrast, keeps its value 3.
    profile->LoggingOption = 2;
    profile->LoggingSchedules = {101, 105};
    profile->UploadOption = 3;
    profile->UploadSchedules = {102};
    profile->TimeRange = 24;
    const QByteArray doc = Save(*m_dataLog);
    const QString p = QStringLiteral("DataLog/ProfileGroup/Profile0");
    EXPECT_EQ(ChildNamesAt(doc, p), (QStringList{"Logging", "FTPUpload", "TagGroup"}));
    EXPECT_EQ(AttrsAt(doc, p + "/Logging"), QStringList{"Option=1"});
    // Count comes first, then one numbered attribute for each schedule, starting at Schedule0.
    EXPECT_EQ(AttrsAt(doc, p + "/Logging/Schedule"), (QStringList{"Count=2", "Schedule0=101", "Schedule1=105"}));
    EXPECT_EQ(AttrsAt(doc, p + "/FTPUpload"), (QStringList{"TimeRange=24", "Option=3"}));
    EXPECT_EQ(AttrsAt(doc, p + "/FTPUpload/Schedule"), (QStringList{"Count=1", "Schedule0=102"}));

    // The second configuration is made from the model already registered, so it reads the Logging
    // and FTPUpload elements too.
    CDeviceConfig* other = MakeConfig();
    Load(*DataLogOf(other), doc);
    ASSERT_EQ(DataLogOf(other)->GetProfileCount(), 1);
    const CDataLogProfile* back = DataLogOf(other)->GetProfile(0);
    EXPECT_EQ(back->LoggingOption, 1);
    EXPECT_EQ(back->LoggingSchedules, (std::vector<int32_t>{101, 105}));
    EXPECT_EQ(back->UploadOption, 3);
    EXPECT_EQ(back->UploadSchedules, (std::vector<int32_t>{102}));
    EXPECT_EQ(back->TimeRange, 24);
}

TEST_F(DataLogProfileTest, TagElementsFollowTheChannelType)
{
    Build();
    CDataLogProfile* profile = AddProfile(*m_dataLog, QStringLiteral("LOG6"), 4);
    struct Row {
        const char* what;
        int channel; // -1: serial entry 3 of port 0
        const char* attrs;
        const char* onChange;
    };
    // Channel 3 is AI on range code 6, 4 AI on 5, 5 AO; the ranges are printed with six decimals.
    double aiMin = 0, aiMax = 0, aoMin = 0, aoMax = 0;
    // The expected ranges are asked of the channels themselves, so the test does not repeat the
    // limits that belong to a range code.
    ASSERT_EQ(IOOf(m_config)->GetChannel(3)->GetAiScaledRange(aiMin, aiMax), 0);
    ASSERT_EQ(IOOf(m_config)->GetChannel(5)->GetAoScaledRange(aoMin, aoMax), 0);
    const QString ai = QString::asprintf("MinValue=%f|MaxValue=%f", aiMin, aiMax);
    const QString ao = QString::asprintf("MinValue=%f|MaxValue=%f", aoMin, aoMax);
    int dcType = 0, dcIndex = 0;
    // A null onChange means the percentage stays and the range comes from the channel. DI and DO
    // go out with 100 percent whatever was set. A serial tag keeps its 30 but has the fixed range
    // 0.0 to 1.0.
    const Row rows[] = {
        {"DI: changes are all or nothing", 0, nullptr, "Percentage=100|EnableOnChange=1|MinValue=0.0|MaxValue=1.0"},
        {"DO", 2, nullptr, "Percentage=100|EnableOnChange=1|MinValue=0.0|MaxValue=1.0"},
        {"AI keeps its percentage", 3, nullptr, nullptr},
        {"AO", 5, nullptr, nullptr},
        {"serial", -1, nullptr, "Percentage=30|EnableOnChange=1|MinValue=0.0|MaxValue=1.0"},
    };
    for (const Row& r : rows) {
        // Tags are added in the order of the rows, which lets Tag#i be checked against rows[i]
        // after a single save.
        DataLoggingTag* tag = r.channel >= 0 ? AddIOTag(*profile, m_config, 0, r.channel) : AddSerialTag(*profile, 0, 3);
        tag->Percentage = 30;
        tag->EnableOnChange = 7; // written as a flag
        tag->Interval = 9;
        tag->EnableInterval = 0;
    }
    const QByteArray doc = Save(*m_dataLog);
    const QString group = QStringLiteral("DataLog/ProfileGroup/Profile0/TagGroup");
    EXPECT_EQ(AttrsAt(doc, group), QStringList{"TagCount=5"});
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.what);
        const QString tag = group + QStringLiteral("/Tag#%1").arg(i);
        // The expected type and index come from the same channel or serial entry the tag names.
        // These two numbers and the slot are all that identifies a tag in the XML; the channel
        // number and the serial flag are not written.
        if (r.channel >= 0)
            IOOf(m_config)->GetChannel(static_cast<uint32_t>(r.channel))->GetDataCenterParameter(dcType, dcIndex);
        else
            SerialOf(m_config)->GetDataCenterParameter(0, 3, dcType, dcIndex);
        EXPECT_EQ(AttrsAt(doc, tag),
                  (QStringList{"Slot=0", QStringLiteral("DCType=%1").arg(dcType),
                               QStringLiteral("DCTypeIndex=%1").arg(dcIndex)}));
        EXPECT_EQ(ChildNamesAt(doc, tag), QStringList{"Criterion"});
        EXPECT_EQ(ChildNamesAt(doc, tag + "/Criterion"), (QStringList{"OnChange", "Interval"}));
        // Rows without a text of their own are the two analog ones: channel 3 takes the AI range,
        // and the other, channel 5, the AO range.
        QString onChange = r.onChange ? QString::fromLatin1(r.onChange)
                                      : QStringLiteral("Percentage=30|EnableOnChange=1|") + (r.channel == 3 ? ai : ao);
        EXPECT_EQ(AttrsAt(doc, tag + "/Criterion/OnChange").join(u'|'), onChange);
        // The interval is written even when it is switched off, so its value is not lost.
        EXPECT_EQ(AttrsAt(doc, tag + "/Criterion/Interval"), (QStringList{"Interval=9", "EnableInterval=0"}));
    }
}

TEST_F(DataLogProfileTest, ProfilesAndTagsComeBackFromTheirElements)
{
    Build();
    CDataLogProfile* a = AddProfile(*m_dataLog, QStringLiteral("LOG6"), 4);
    a->TotalSizeMB = 10;
    a->MaxRecordsPerFile = 500;
    a->ReleaseDate = QStringLiteral("20261201080000");
    a->FSType = 1;
    DataLoggingTag* t = AddIOTag(*a, m_config, 0, 4);
    t->Percentage = 12;
    t->EnableOnChange = 1;
    t->Interval = 60;
    t->EnableInterval = 1;
    AddSerialTag(*a, 0, 7)->Interval = 3;
    AddProfile(*m_dataLog, QStringLiteral("SECOND6"), 9)->StartInstant = 1;
    const QByteArray doc = Save(*m_dataLog);

    CDeviceConfig* other = MakeConfig();
    // The serial entries must be there before Load, because a tag naming an entry that does not
    // exist is dropped. Without them the profile would come back with one tag instead of two.
    AddSerialTags(other, 8);
    CDeviceDataLoggingProperty* loaded = DataLogOf(other);
    Load(*loaded, doc);
    ASSERT_EQ(loaded->GetProfileCount(), 2);
    const CDataLogProfile* back = loaded->GetProfile(0);
    EXPECT_EQ(back->Name, QStringLiteral("LOG6"));
    EXPECT_EQ(back->TotalSizeMB, 10);
    EXPECT_EQ(back->MaxRecordsPerFile, 500);
    EXPECT_EQ(back->UniqueID, 4);
    EXPECT_EQ(back->ReleaseDate, QStringLiteral("20261201080000"));
    EXPECT_EQ(back->ProfileType, 0);
    EXPECT_EQ(back->FSType, 1);
    ASSERT_EQ(back->Tags.size(), 2u);
    const DataLoggingTag& io = *back->Tags[0];
    // The selected mark is not in the XML; a loaded tag gets it because it stands in a profile.
    EXPECT_EQ(io.selected, 1);
    // Serial flag, channel and type are worked back from the slot and the data-store type and
    // index.
    EXPECT_EQ(io.IsSerial, 0);
    EXPECT_EQ(io.slot, 0);
    EXPECT_EQ(io.ChannelOrPort, 4);
    EXPECT_EQ(io.TypeOrIndex, kIoTypeAI);
    EXPECT_EQ(io.Percentage, 12);
    EXPECT_EQ(io.EnableOnChange, 1);
    EXPECT_EQ(io.Interval, 60);
    EXPECT_EQ(io.EnableInterval, 1);
    // The description is not written with a profile's tag, so it comes back empty.
    EXPECT_EQ(io.Desc, QString());
    const DataLoggingTag& serial = *back->Tags[1];
    EXPECT_EQ(serial.IsSerial, 1);
    EXPECT_EQ(serial.ChannelOrPort, 0);
    EXPECT_EQ(serial.TypeOrIndex, 7);
    EXPECT_EQ(serial.Interval, 3);
    EXPECT_EQ(loaded->GetProfile(1)->StartInstant, 1);
    // Saving what was loaded must give the same bytes, which also covers attributes not checked
    // one by one above.
    EXPECT_EQ(Save(*loaded), doc);
}

TEST_F(DataLogProfileTest, LoadedNamesAreUpperCaseAndMadeUnique)
{
    Build();
    // The clock is fixed because a profile without a ReleaseDate takes the time of loading.
    // Profile0 has none and gets 20260609101320, while Profile1 keeps its own date.
    m_clock.SetUnixMs(1781000000000); // 2026-06-09 10:13:20 UTC
    // The first two names differ in case alone, so they clash once log6 has been put in upper
    // case, and the second becomes LOG16. ProfileX shows that a profile element needs no number in
    // its name, and its size "x" is read as 0.
    Load(*m_dataLog, "<Project><ServiceConfiguration><DataLog><ProfileGroup ProfileCount=\"3\">"
                     "<Profile0 Name=\"log6\" UniqueID=\"1\"/>"
                     "<Profile1 Name=\"LOG6\" ReleaseDate=\"20250101000000\" ProfileType=\"0\"/>"
                     "<ProfileX Name=\"Other6\" TotalSizeMB=\"x\"/>"
                     "</ProfileGroup></DataLog></ServiceConfiguration></Project>");
    ASSERT_EQ(m_dataLog->GetProfileCount(), 3);
    EXPECT_EQ(m_dataLog->GetProfile(0)->Name, QStringLiteral("LOG6"));
    EXPECT_EQ(m_dataLog->GetProfile(1)->Name, QStringLiteral("LOG16"));
    EXPECT_EQ(m_dataLog->GetProfile(2)->Name, QStringLiteral("OTHER6"));
    EXPECT_EQ(m_dataLog->GetProfile(0)->UniqueID, 1);
    EXPECT_EQ(m_dataLog->GetProfile(0)->ReleaseDate, QStringLiteral("20260609101320"));
    EXPECT_EQ(m_dataLog->GetProfile(1)->ReleaseDate, QStringLiteral("20250101000000"));
    EXPECT_EQ(m_dataLog->GetProfile(2)->TotalSizeMB, 0);
    EXPECT_EQ(m_dataLog->GetProfile(2)->FSType, 0);
}

TEST_F(DataLogProfileTest, TheVOPCProfileIsNeverLoadedAsAUserProfile)
{
    Build();
    // Profile1 bears the VOPC name in lower case and is still recognised and left out. The two
    // VOPC elements give different FSType values, and the 0 shows that the one on ProfileVOPC is
    // used. ProfileCount says 3, yet one profile is loaded.
    Load(*m_dataLog, "<Project><ServiceConfiguration><DataLog FSType=\"1\"><ProfileGroup ProfileCount=\"3\">"
                     "<Profile0 Name=\"LOG6\"/>"
                     "<Profile1 Name=\"vopclgr6\" FSType=\"1\"/>"
                     "<ProfileVOPC Name=\"VOPCLGR6\" FSType=\"0\"><TagGroup TagCount=\"0\"/></ProfileVOPC>"
                     "</ProfileGroup></DataLog></ServiceConfiguration></Project>");
    ASSERT_EQ(m_dataLog->GetProfileCount(), 1);
    EXPECT_EQ(m_dataLog->GetProfile(0)->Name, QStringLiteral("LOG6"));
    EXPECT_EQ(m_dataLog->GetVOPCProfileStorage(), 0) << "only its FSType is taken";
    EXPECT_EQ(m_dataLog->GetFSType(), 1);
}

TEST_F(DataLogProfileTest, TagsThatNameNothingAreDroppedOnLoad)
{
    Build();
    int diType = 0, diIndex = 0;
    // Type and index are taken from a real channel, so a dropped tag fails for the one part its
    // case changes and not for a wrong number elsewhere.
    IOOf(m_config)->GetChannel(1)->GetDataCenterParameter(diType, diIndex);
    struct Case {
        const char* what;
        QString tag;
        bool kept;
    };
    // The limits are tried from both sides: with eight serial entries, index 7 is the last that is
    // kept and 8 the first that is dropped. The main unit in slot 0 is the whole configuration, so
    // slot 3 names nothing.
    const Case cases[] = {
        {"a channel of the main unit", QStringLiteral("Slot=\"0\" DCType=\"%1\" DCTypeIndex=\"%2\"").arg(diType).arg(diIndex), true},
        {"a slot the configuration lacks", QStringLiteral("Slot=\"3\" DCType=\"%1\" DCTypeIndex=\"%2\"").arg(diType).arg(diIndex), false},
        {"a negative slot", QStringLiteral("Slot=\"-1\" DCType=\"%1\" DCTypeIndex=\"%2\"").arg(diType).arg(diIndex), false},
        {"a channel index beyond the channels", QStringLiteral("Slot=\"0\" DCType=\"%1\" DCTypeIndex=\"40\"").arg(diType), false},
        {"a data-store type no channel has", QStringLiteral("Slot=\"0\" DCType=\"77\" DCTypeIndex=\"0\""), false},
        {"a serial entry that exists", QStringLiteral("Slot=\"0\" DCType=\"9\" DCTypeIndex=\"7\""), true},
        {"a serial entry beyond the entries", QStringLiteral("Slot=\"0\" DCType=\"9\" DCTypeIndex=\"8\""), false},
        {"a negative serial entry", QStringLiteral("Slot=\"0\" DCType=\"9\" DCTypeIndex=\"-1\""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ProfileGroup has no ProfileCount here, and the profile is loaded all the same.
        const QByteArray doc = "<Project><ServiceConfiguration><DataLog><ProfileGroup><Profile0 Name=\"LOG6\">"
                               "<TagGroup TagCount=\"1\"><Tag " + c.tag.toUtf8() +
                               "><Criterion><OnChange Percentage=\"5\" EnableOnChange=\"1\"/></Criterion></Tag>"
                               "</TagGroup></Profile0></ProfileGroup></DataLog></ServiceConfiguration></Project>";
        // Each case loads into the same property. The count of 1 after each load shows that
        // loading replaces the earlier profiles instead of adding to them.
        Load(*m_dataLog, doc);
        ASSERT_EQ(m_dataLog->GetProfileCount(), 1);
        // A dropped tag does not take its profile with it; the profile stays, with no tags.
        EXPECT_EQ(m_dataLog->GetProfile(0)->Tags.size(), c.kept ? 1u : 0u);
        // Whatever was kept is written through a channel or entry that is there.
        const QByteArray saved = Save(*m_dataLog);
        // The count is made from the tags that were kept, not copied from the TagCount="1" that
        // was loaded.
        EXPECT_EQ(AttrsAt(saved, QStringLiteral("DataLog/ProfileGroup/Profile0/TagGroup")),
                  QStringList{QStringLiteral("TagCount=%1").arg(c.kept ? 1 : 0)});
    }
}

TEST_F(DataLogProfileTest, AProfileTagWhoseChannelWentIsNotWritten)
{
    Build();
    CDataLogProfile* profile = AddProfile(*m_dataLog, QStringLiteral("LOG6"), 1);
    AddIOTag(*profile, m_config, 0, 1);
    // The tag is made for channel 2 and then moved to slot 4, which the configuration does not
    // have. The serial tag after it names port 1, where there is no entry.
    AddIOTag(*profile, m_config, 0, 2)->slot = 4;
    AddSerialTag(*profile, 1, 0);
    const QByteArray doc = Save(*m_dataLog);
    // TagCount must match the elements that follow it, so tags left out are not counted: three in
    // the profile, one in the XML.
    EXPECT_EQ(AttrsAt(doc, QStringLiteral("DataLog/ProfileGroup/Profile0/TagGroup")),
              QStringList{"TagCount=1"});
    EXPECT_EQ(ChildNamesAt(doc, QStringLiteral("DataLog/ProfileGroup/Profile0/TagGroup")),
              QStringList{"Tag"});
}

} // namespace
