// The model files shipped beside the program give the identity and SNMP kinds what they read:
// the access count, the comma-terminated services, DST lists that the offset conversion can
// express, the two account messages and the SNMP lists.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceDefaults.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "NumericText.h"
#include "OptionList.h"
#include "ProfileIni.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceSNMPServerSettingProperty.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"

#include <gtest/gtest.h>

namespace {

// Loads the real model files and builds one configuration from each model, then compares what the
// properties offer with what the file says. A model is examined only for the property kinds its
// main slot has, so the test counts how many models were examined and requires both counts to be
// above zero. Keys are also read straight from the file, because a property could hide a missing
// key behind a default value. The profiles have to be loaded before a configuration is added and
// are freed with the fixture.
class IdentityModelFilesTest : public ::testing::Test {
protected:
    IdentityModelFilesTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
    }
    // Runs after the test body has ended, so the configuration group, a local there, is gone
    // before the profiles are freed.
    ~IdentityModelFilesTest() override { FreeModelProfiles(); }

    // The fallback text can't be mistaken for a real value, so a result other than "<absent>"
    // proves that the key exists.
    static QString Read(const ModelProfile* profile, const char* section, const char* key)
    {
        return IniReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<absent>"),
                             profile->IniPath, 512);
    }
};

TEST_F(IdentityModelFilesTest, ModelsWithTheseKindsCarryTheirKeys)
{
    ASSERT_GT(GetModelProfileCount(), 0);
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    int withGeneral = 0;
    int withSnmp = 0;
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        const std::string name = profile->Name.toStdString();
        CDeviceConfigSlot* slot = group.AddDeviceConfig(profile->Name)->GetSlot(0);

        // A null pointer stays null through the cast, so models without this property skip the
        // block.
        if (auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(slot->GetPropertyByType(kPropGeneralInfo))) {
            ++withGeneral;
            EXPECT_NE(Read(profile, "General", "IPAccessibleCount"), QStringLiteral("<absent>")) << name;
            // The fallback of -1 makes a missing count fail the next check, just as a count of
            // zero does.
            const int services = IniReadInt(QStringLiteral("Service"), QStringLiteral("Count"), -1, profile->IniPath);
            EXPECT_GT(services, 0) << name;
            EXPECT_EQ(info->GetServiceList().size(), static_cast<size_t>(services)) << name;
            for (int s = 0; s < services; ++s) {
                const QString value = Read(profile, "Service", QStringLiteral("name%1").arg(s).toLatin1().constData());
                // Five fields, each closed by a comma, as in "a,b,c,d,e,". The last comma is
                // required too, which the next check makes sure of.
                EXPECT_EQ(value.count(u','), 5) << name << " name" << s;
                EXPECT_TRUE(value.endsWith(u',')) << name << " name" << s;
                EXPECT_FALSE(info->GetService(s)->GetPort().isEmpty()) << name << " name" << s;
            }
            // Each offset option names the minutes its index is stored as.
            const OptionList offsets{info->GetDSTOffsetTimeOptions(), 0};
            EXPECT_GE(offsets.texts.size(), 4) << name;
            // The stored value is an index, so text and conversion have to agree: an option
            // starting with 30 must convert to 30 minutes.
            for (int k = 0; k < offsets.texts.size(); ++k)
                EXPECT_EQ(LeadingInt(offsets.texts[k]), DSTOffsetIndexToMinutes(offsets, k)) << name << " " << k;
            EXPECT_EQ(info->GetStartDateMonthOptions().size(), 12) << name;
            EXPECT_EQ(info->GetStartDateWeekOptions().size(), 5) << name;
            EXPECT_EQ(info->GetStartDateDayOptions().size(), 7) << name;
            EXPECT_EQ(info->GetStartDateHourOptions().size(), 24) << name;
            EXPECT_FALSE(info->GetLoginFailureMsg().isEmpty()) << name;
            EXPECT_FALSE(info->GetSystemUseNotificationMsg().isEmpty()) << name;
        }

        auto* agent = dynamic_cast<CDeviceSNMPServerSettingProperty*>(slot->GetPropertyByType(kPropSNMP));
        auto* v1v2c = dynamic_cast<CDeviceSNMPServerV1V2CSettingProperty*>(slot->GetPropertyByType(kPropSNMPV1V2C));
        if (agent || v1v2c) {
            ++withSnmp;
            // Checked when either SNMP property is present, since both kinds draw on this section.
            for (const char* key : {"Version", "Read_Community", "Write_Community", "V3ReadAuthProtocol",
                                    "V3ReadPrivacyProtocol", "V3RWAuthProtocol", "V3RWPrivacyProtocol",
                                    "SNMPTrapServerCount"}) {
                EXPECT_NE(Read(profile, "SNMP", key), QStringLiteral("<absent>")) << name << " " << key;
            }
        }
        if (agent) {
            EXPECT_GE(agent->GetVersionOptions().size(), 3) << name;
            EXPECT_GE(agent->GetV3ReadAuthProtocolOptions().size(), 2) << name;
        }
        if (v1v2c) {
            EXPECT_GE(v1v2c->GetVersionEnableOptions().size(), 2) << name;
            EXPECT_EQ(v1v2c->GetTrapServerCount(), 2) << name;
        }
    }
    // Without these two checks, a renamed property kind would skip every block above and the test
    // would still pass.
    EXPECT_GT(withGeneral, 0);
    EXPECT_GT(withSnmp, 0);
}

TEST_F(IdentityModelFilesTest, TheProgramShipsADefaultTimeServer)
{
    // Checks that there is a server, not which one, so the shipped entry can change freely.
    EXPECT_FALSE(GetDefaultTimeServer().isEmpty());
}

} // namespace
