// The network sections of the model files shipped beside the program: every model with network
// settings has its LAN keys, the cellular model its cellular block, the Wi-Fi model complete
// option lists whose selections lie inside them.

#include "AddressChecks.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <gtest/gtest.h>

namespace {

// Checks the network settings of the shipped models from two sides: the raw ini keys, read
// directly, and the property object that InitFromModelIni fills for the same model. SetUp loads
// the profile table and TearDown frees it, so profile pointers are good only within one test. One
// test walks all profiles that list network settings; the other two each look closely at one named
// model.
class ShippedNetworkModelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFolder(QString());
        ASSERT_GT(LoadModelProfiles(), 0);
    }
    void TearDown() override { FreeModelProfiles(); }

    // Setting names are numbered from 1, so the loop includes count itself. Without a SettingCount
    // key the count is 0 and the model is treated as having no network settings.
    static bool ListsNetwork(const QString& ini)
    {
        const int count = IniReadInt(QStringLiteral("Setting"), QStringLiteral("SettingCount"), 0, ini);
        for (int k = 1; k <= count; ++k) {
            if (IniReadString(QStringLiteral("Setting"), QStringLiteral("Setting%1").arg(k), QString(), ini) ==
                QLatin1String("NetworkSetting"))
                return true;
        }
        return false;
    }
    static QString IniOf(const QString& model)
    {
        QString path;
        GetModelIniPath(model, path);
        return path;
    }
};

TEST_F(ShippedNetworkModelsTest, EveryNetworkModelHasItsLanKeys)
{
    // contains() compares exact text, so these names must match the files letter for letter,
    // ExpansionSlotStartIpddress included.
    const QStringList keys = {"IpConfig", "IpAddress", "Mask", "Gateway", "Dns1", "Dns2", "ExpansionSlotStartIpddress", "IdleTimeout"};
    int models = 0;
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        if (!ListsNetwork(profile->IniPath))
            continue;
        ++models;
        const QStringList present = IniSectionKeys(QStringLiteral("LAN"), profile->IniPath);
        for (const QString& key : keys)
            EXPECT_TRUE(present.contains(key)) << profile->Name.toStdString() << " " << key.toStdString();
        // With null for both arguments the property stands alone, without a slot; what it reports
        // comes from its constructor and InitFromModelIni.
        CDeviceNetworkSettingProperty p(nullptr, nullptr);
        p.InitFromModelIni(profile->Name);
        EXPECT_EQ(p.GetIPConfigurationOptions().size(), 4) << profile->Name.toStdString();
        EXPECT_TRUE(CheckExpSlotStartIPAddress(p.GetPrivateIpFirstSlotSlaveModule())) << profile->Name.toStdString();
        EXPECT_FALSE(p.GetIpAddress().isEmpty()) << profile->Name.toStdString();
    }
    // Guards the loop itself: if no profile listed NetworkSetting, every expectation above would
    // be skipped and the test would pass without checking a model.
    EXPECT_GE(models, 10);
}

TEST_F(ShippedNetworkModelsTest, TheCellularModelCarriesItsBlock)
{
    CDeviceNetworkSettingProperty p(nullptr, nullptr);
    p.InitFromModelIni(QStringLiteral("N7600-C8A2"));
    ASSERT_TRUE(p.IsCellularModel());
    EXPECT_EQ(p.GetMaxCallerIDCount(), 5);
    EXPECT_EQ(p.GetMaxPortForwardingQuantity(), 10);
    EXPECT_EQ(p.GetISAKMP_P1SALifetime(), 86400);
    EXPECT_EQ(p.GetISAKMP_P2SALifetime(), 28800);
    EXPECT_EQ(p.GetGatewayPort(), 9401);
    // The key-length tables follow the option lists position by position.
    EXPECT_EQ(p.GetVPNESPIncomingEncModeConfigOptions().size(), 5);
    EXPECT_EQ(p.GetVPNESPIncomingAuthModeConfigOptions().size(), 2);
    // The constructor's selections lie inside the lists.
    EXPECT_LT(p.GetResetModeConfig(), p.GetResetModeConfigOptions().size());
    // Selections are zero-based positions, so a list of n texts admits at most n - 1.
    EXPECT_LT(p.GetAutoRetryConfig(), p.GetAutoRetryConfigOptions().size());
    EXPECT_FALSE(p.GetDDNSServerAddressConfigOptions().first().isEmpty());
}

TEST_F(ShippedNetworkModelsTest, TheWifiModelsListsAreComplete)
{
    const QString ini = IniOf(QStringLiteral("N7600-L8D"));
    CDeviceNetworkSettingProperty p(nullptr, nullptr);
    p.InitFromModelIni(QStringLiteral("N7600-L8D"));
    ASSERT_TRUE(p.IsWifiModel());
    const QString wifi = QStringLiteral("WIFI");
    EXPECT_EQ(IniReadString(wifi, QStringLiteral("WEPKeyIndexItemData"), QString(), ini), QStringLiteral("1,2,3,4"));
    // Each name stands for a family of keys: the name itself holds the texts, name + ItemData the
    // values, and name + Select the zero-based choice.
    const char* const lists[] = {"RFType", "ChannelWidth", "AdvTransmissionRateA", "AdvTransmissionRateB",
                                 "AdvTransmissionRateG", "AdvTransmissionRateBG", "AdvTransmissionPower", "AdvWMM",
                                 "AdvTurboRoamingAPAliveCheck", "SecurityMode", "WEPAuthenticationType", "WEPKeyType",
                                 "WEPKeyLength", "WEPKeyIndex", "WPAType", "WPAEncryptionMethod", "WPAEAPOLVrsion",
                                 "WPAEAPProtocol", "WPATTLSInnerAuthentication", "WPAPEAPInnerAuthentication",
                                 "AdvTurboRoamingScanChannelsB_G_BG", "AdvTurboRoamingScanChannelsA"};
    // IniReadInt returns its default 0 for an absent key, which would pass the range check below.
    // The key list lets the test tell an absent Select from one that is 0.
    const QStringList keys = IniSectionKeys(wifi, ini);
    for (const char* list : lists) {
        const QString k = QString::fromLatin1(list);
        const int texts = IniReadString(wifi, k, QString(), ini, 512).split(u',').size();
        // Texts and values pair up by position, so the counts must agree. split() turns even an
        // empty text into one entry: an absent ItemData key counts as 1, which differs from a list
        // of two or more texts.
        const int data = IniReadString(wifi, k + QStringLiteral("ItemData"), QString(), ini, 512).split(u',').size();
        EXPECT_EQ(texts, data) << list;
        const bool scan = k.startsWith(QLatin1String("AdvTurboRoamingScanChannels"));
        // ChannelWidth is excused from the Select check, and the scan channel lists have numbered
        // selections instead, which the loop below reads.
        if (k != QLatin1String("ChannelWidth") && !scan) {
            EXPECT_TRUE(keys.contains(k + QStringLiteral("Select"))) << list;
            EXPECT_LT(IniReadInt(wifi, k + QStringLiteral("Select"), 0, ini), texts) << list;
        }
        // The scan flag is part of the loop condition, so other lists skip the loop. A scan list
        // reads Select0 to Select2, and each must be a position among its texts.
        for (int s = 0; scan && s < 3; ++s)
            EXPECT_LT(IniReadInt(wifi, k + QStringLiteral("Select%1").arg(s), 0, ini), texts) << list;
    }
    // Within the 5 to 20 the Advanced tab accepts, so no configuration starts with a refused value.
    EXPECT_EQ(p.GetAdvTurboRoamingRoamingDifference(), 5);
    EXPECT_EQ(p.GetAdvTransmissionPowerSelect(), 7);
}

} // namespace
