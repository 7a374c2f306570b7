// The Wi-Fi block: its model defaults, its XML form read back, the scan-channel filling and the
// release date each section carries.

#include "NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <array>

namespace {

using P = CDeviceNetworkSettingProperty;

// Each test starts with a Wi-Fi model named F already written, so a test body can go straight to
// Make. Tests that need other model text write a second one, G or W, and leave F alone.
class WlanTest : public NetworkTest {
protected:
    void SetUp() override { WriteWifiModel(QStringLiteral("F"), WifiSection()); }

    // Collects the five release dates by number: 0 is the date of the whole block, 1 to 4 are
    // those of its sections. The array lets a test compare a full before and after in one step.
    std::array<QString, 5> Dates(const P& p) const
    {
        std::array<QString, 5> dates;
        for (int s = 0; s < 5; ++s)
            dates[static_cast<size_t>(s)] = p.GetWifiReleaseDate(s);
        return dates;
    }
    // A second later than the last stamp, so a refreshed date can be told from a kept one.
    QString Tick()
    {
        // The stamp text has a resolution of one second, so 1000 ms is the smallest step that
        // surely changes it. Call this before the Save whose date is to be checked; the returned
        // text is what a section dated by that Save must hold.
        m_clock.Advance(1000);
        return QDateTime::fromMSecsSinceEpoch(m_clock.NowUnixMs()).toString(QStringLiteral("yyyyMMddHHmmss"));
    }
};

// ---- Model file -------------------------------------------------------------------------------

TEST_F(WlanTest, MissingSelectionKeysGiveTheirOwnDefaults)
{
    // F is written without extra keys, so each value below is the fallback of its own key. The
    // fallbacks differ from key to key, for example 2 for the RF type and 7 for the power, so no
    // common zero can stand in for them.
    auto p = Make(QStringLiteral("F"));
    EXPECT_EQ(p->GetWPAEncryptionMethodSelect(), 0); // the constructor's 1 is not kept
    EXPECT_EQ(p->GetWPATTLSInnerAuthenticationSelect(), 0);
    EXPECT_EQ(p->GetWEPAuthenticationTypeSelect(), 0);
    EXPECT_EQ(p->GetRFTypeSelect(), 2);
    EXPECT_EQ(p->GetAdvTransmissionPowerSelect(), 7);
    EXPECT_EQ(p->GetAdvTurboRoamingAPAliveCheckSelect(), 1);
    EXPECT_EQ(p->GetAdvTurboRoamingScanChannelsB_G_BGSelect0(), 6);
    EXPECT_EQ(p->GetAdvTurboRoamingScanChannelsASelect0(), 1);
    EXPECT_EQ(p->GetAdvTurboRoamingScanChannelsASelect1(), 0);
    EXPECT_EQ(p->GetAdvFragmentationThreshold(), 2346);
    EXPECT_EQ(p->GetAdvRTSThreshold(), 2346);
    EXPECT_EQ(p->GetAdvTurboRoamingAPCandidateThreshold(), -68);
    // The two bands have separate fallbacks, -66 for A and -61 for BG, so a mix-up between them
    // fails here.
    EXPECT_EQ(p->GetAdvTurboRoamingRoamingThresholdA(), -66);
    EXPECT_EQ(p->GetAdvTurboRoamingRoamingThresholdBG(), -61);
    EXPECT_EQ(p->GetAdvTurboRoamingRoamingDifference(), -68);
    EXPECT_EQ(p->GetWlanOperationMode(), 1);
    EXPECT_EQ(p->GetChannelWidthSelect(), 0);
    EXPECT_EQ(p->GetWEPKeyIndexOptions(), (QStringList{"Key 1", "Key 2", "Key 3", "Key 4"}));
    // A wired model never reads the section and keeps the constructor's selections.
    WriteWiredModel(QStringLiteral("W"), WifiSection());
    // The file holds the same section text as F, so the different results come from the kind of
    // model and not from missing keys.
    auto wired = Make(QStringLiteral("W"));
    EXPECT_EQ(wired->GetWPAEncryptionMethodSelect(), 1);
    EXPECT_EQ(wired->GetWPATTLSInnerAuthenticationSelect(), 3);
    EXPECT_TRUE(wired->GetRFTypeOptions().isEmpty());
}

TEST_F(WlanTest, SelectionKeysReplaceTheDefaults)
{
    // The extra lines are added to the section's text. Each chosen value differs from the fallback
    // checked above, for example 10 instead of -68 for the roaming difference, so a key that is
    // not read shows up.
    WriteWifiModel(QStringLiteral("G"), WifiSection(QStringLiteral("WPAEncryptionMethodSelect=2\nRFTypeSelect=0\n"
                                                                   "AdvTurboRoamingScanChannelsASelect2=4\nSSID=factory\n"
                                                                   "AdvTurboRoamingRoamingDifference=10\n")));
    auto p = Make(QStringLiteral("G"));
    EXPECT_EQ(p->GetWPAEncryptionMethodSelect(), 2);
    EXPECT_EQ(p->GetRFTypeSelect(), 0);
    EXPECT_EQ(p->GetAdvTurboRoamingScanChannelsASelect2(), 4);
    EXPECT_EQ(p->GetSSID(), QStringLiteral("factory"));
    EXPECT_EQ(p->GetAdvTurboRoamingRoamingDifference(), 10);
}

TEST_F(WlanTest, WepKeysOutsideZeroToThreeAreNotThere)
{
    // Setting and reading a WEP key touches only the object's own storage, so neither constructor
    // argument is needed here.
    CDeviceNetworkSettingProperty p(nullptr, nullptr);
    for (int k = 0; k < 4; ++k)
        p.SetWepKey(k, QStringLiteral("key%1").arg(k));
    EXPECT_EQ(p.GetWepKey(3), QStringLiteral("key3"));
    // One past the end and one before the start: both writes must be dropped without an error.
    p.SetWepKey(4, QStringLiteral("x"));
    p.SetWepKey(-1, QStringLiteral("x"));
    // All four keys are read again, because a write with a wrong index could otherwise have landed
    // in a neighbouring place.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(p.GetWepKey(k), QStringLiteral("key%1").arg(k));
    // Reading outside the range gives an empty string. The comparison holds for a null and for an
    // empty QString alike.
    EXPECT_EQ(p.GetWepKey(4), QString());
    EXPECT_EQ(p.GetWepKey(-1), QString());
}

// ---- Scan channels ----------------------------------------------------------------------------

struct FillCase {
    // Becomes the suffix of the generated test name, so it has to be unique within the suite and
    // made of letters, digits or underscores.
    const char* name;
    // The three places in order; 0 means that nothing was chosen there.
    std::array<int, 3> in;
    std::array<int, 3> out;
};

// The filling is a static function working on three integers, so these cases need no model file
// and no fixture.
class FillScanTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillScanTest, FillsTheUnchosenPlaces)
{
    // A copy is needed because the function changes its three arguments in place.
    std::array<int, 3> v = GetParam().in;
    P::FillScanChannelSelections(v[0], v[1], v[2]);
    EXPECT_EQ(v, GetParam().out);
}

// All eight combinations of chosen and unchosen places. An empty first place takes the middle one,
// or the last if the middle is empty too; after that, an empty middle or last place takes the
// first. So {0, 2, 3} gives {2, 2, 3}, while {4, 2, 0} gives {4, 2, 4}: the last place copies the
// first, not its neighbour.
INSTANTIATE_TEST_SUITE_P(Cases, FillScanTest,
                         ::testing::Values(FillCase{"NoneChosen", {0, 0, 0}, {0, 0, 0}},
                                           FillCase{"OnlyLast", {0, 0, 3}, {3, 3, 3}},
                                           FillCase{"OnlyMiddle", {0, 2, 0}, {2, 2, 2}},
                                           FillCase{"MiddleAndLast", {0, 2, 3}, {2, 2, 3}},
                                           FillCase{"OnlyFirst", {4, 0, 0}, {4, 4, 4}},
                                           FillCase{"FirstAndLast", {4, 0, 3}, {4, 4, 3}},
                                           FillCase{"FirstAndMiddle", {4, 2, 0}, {4, 2, 4}},
                                           FillCase{"AllChosen", {4, 2, 3}, {4, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WlanTest, FilledChannelsGoToTheDeviceAndTheStoredOnesStay)
{
    auto p = Make(QStringLiteral("F"));
    // Only the middle place is chosen. The first is cleared explicitly because the model's
    // fallback for it is 6.
    p->SetAdvTurboRoamingScanChannelsB_G_BGSelect0(0);
    p->SetAdvTurboRoamingScanChannelsB_G_BGSelect1(5);
    p->SetAdvTurboRoamingScanChannelsB_G_BGSelect2(0);
    // Clears the fallback of 1, which leaves band A with no choice at all.
    p->SetAdvTurboRoamingScanChannelsASelect0(0);
    const QByteArray xml = Save(*p);
    // The b, g and bg elements share one set of three selections, so the same filled result is
    // expected under each.
    for (const char* band : {"b", "g", "bg"}) {
        for (int k = 0; k < 3; ++k) {
            // Value carries the filled channel and MetaData the stored selection. With 0, 5, 0
            // stored, each place sends option 5, but the metadata still reads 0, 5, 0.
            const QByteArray leaf = QStringLiteral(R"(Item="channel_%1_%2" Value="AdvTurboRoamingScanChannelsB_G_BG-5" )"
                                                   R"(MetaData_channel_%1_%2="%3")")
                                        .arg(QLatin1String(band))
                                        .arg(k)
                                        .arg(k == 1 ? 5 : 0)
                                        .toUtf8();
            EXPECT_TRUE(xml.contains(leaf)) << leaf.constData();
        }
    }
    // Nothing chosen: the first option three times.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(xml.contains(QStringLiteral(R"(Item="channel_a_%1" Value="AdvTurboRoamingScanChannelsA-0" )"
                                                R"(MetaData_channel_a_%1="0")")
                                     .arg(k)
                                     .toUtf8()));
    }
    // Loading takes the selections from the metadata. Were Value used instead, the places left
    // open would come back as 5 and the user's gaps would be lost.
    auto loaded = Make(QStringLiteral("F"));
    Load(*loaded, xml);
    EXPECT_EQ(loaded->GetAdvTurboRoamingScanChannelsB_G_BGSelect0(), 0);
    EXPECT_EQ(loaded->GetAdvTurboRoamingScanChannelsB_G_BGSelect1(), 5);
    EXPECT_EQ(loaded->GetAdvTurboRoamingScanChannelsB_G_BGSelect2(), 0);
}

TEST_F(WlanTest, TheLastBandReadSetsTheSharedSelections)
{
    auto p = Make(QStringLiteral("F"));
    // The elements stand in the order B, BG, G, with 1, 3 and 2. The result is 3, so the reader
    // goes by its own band order, in which BG comes last, and not by the order in the file.
    Load(*p, InSlot(R"(<WLANSettings><WLAN><Advanced_Wireless_Settings><B_0 MetaData_channel_b_0="1"/>)"
                    R"(<BG_0 MetaData_channel_bg_0="3"/><G_0 MetaData_channel_g_0="2"/></Advanced_Wireless_Settings>)"
                    R"(</WLAN></WLANSettings>)"));
    EXPECT_EQ(p->GetAdvTurboRoamingScanChannelsB_G_BGSelect0(), 3);
}

// ---- Values the device receives ---------------------------------------------------------------

TEST_F(WlanTest, AnIndexOutsideTheItemDataSendsAnEmptyValue)
{
    // The list has a single entry, so index 0 is the only one with item data.
    WriteWifiModel(QStringLiteral("G"), WifiSection(QStringLiteral("AdvWMMItemData=only\n")));
    auto p = Make(QStringLiteral("G"));
    p->SetAdvWMMSelect(3);
    p->SetRFTypeSelect(99);
    // A negative index has to be caught as well as one that is too large.
    p->SetSecurityModeSelect(-2);
    // Only the first place is set, and the filling copies 40 to the other two. Place 2 therefore
    // sends an empty value for index 40, while its metadata keeps the stored 0.
    p->SetAdvTurboRoamingScanChannelsASelect0(40);
    const QByteArray xml = Save(*p);
    // The index itself is still written unchanged, so a selection the model cannot name is not
    // lost when the file is read back.
    EXPECT_TRUE(xml.contains(R"(Item="wmm" Value="" MetaData_wmm="3")"));
    EXPECT_TRUE(xml.contains(R"(Item="rfType" Value="" MetaData_RFTypeIndex="99")"));
    EXPECT_TRUE(xml.contains(R"(MetaData_Index="-2" Section="wlanVap1" Item="authType" Value="")"));
    EXPECT_TRUE(xml.contains(R"(Item="channel_a_2" Value="" MetaData_channel_a_2="0")"));
}

TEST_F(WlanTest, TheWepKeyIsNamedByItsItemDataAndReadByItsNumber)
{
    auto p = Make(QStringLiteral("F"));
    // Mode 1 is used in the WEP tests, since the open mode, 0, makes the reader pass over the WEP
    // settings.
    p->SetSecurityModeSelect(1);
    // The selection counts from 0 and the key names from 1, so index 2 stands for key 3. The key
    // text itself is kept in place 0, whatever index is selected.
    p->SetWEPKeyIndexSelect(2);
    p->SetWepKey(0, QStringLiteral("secret-three"));
    const QByteArray xml = Save(*p);
    EXPECT_TRUE(xml.contains(R"(<WEP_Key_3 Section="wlanVap1" Item="wepKey3" Value="secret-three"/>)"));
    auto loaded = Make(QStringLiteral("F"));
    Load(*loaded, xml);
    // The index has to come back too, because the reader needs it to find the element that holds
    // the key.
    EXPECT_EQ(loaded->GetWEPKeyIndexSelect(), 2);
    EXPECT_EQ(loaded->GetWepKey(0), QStringLiteral("secret-three"));
}

TEST_F(WlanTest, ItemDataThatCannotNameAnElementFallsBackToTheKeyNumber)
{
    // Index 1 picks the entry <2>, whose characters cannot stand in an element name. The writer
    // then uses the index plus one, which gives WEP_Key_2 and wepKey2.
    WriteWifiModel(QStringLiteral("G"), WifiSection(QStringLiteral("WEPKeyIndexItemData=a b,<2>\n")));
    auto p = Make(QStringLiteral("G"));
    p->SetSecurityModeSelect(1);
    p->SetWEPKeyIndexSelect(1);
    p->SetWepKey(0, QStringLiteral("k"));
    const QByteArray xml = Save(*p);
    EXPECT_TRUE(xml.contains(R"(<WEP_Key_2 Section="wlanVap1" Item="wepKey2" Value="k"/>)"));
    auto loaded = Make(QStringLiteral("G"));
    Load(*loaded, xml); // the document stays well formed and the key comes back
    EXPECT_EQ(loaded->GetWepKey(0), QStringLiteral("k"));
}

TEST_F(WlanTest, AKeyNumberWithoutItemDataIsNamedByTheNumberTheReaderUses)
{
    auto p = Make(QStringLiteral("F"));
    p->SetSecurityModeSelect(1);
    // Index 4 is the first without item data. The index element gets an empty value, but the key
    // is still written under 4 + 1, as WEP_Key_5, which is where the reader looks.
    p->SetWEPKeyIndexSelect(4); // the model lists four key numbers, 0 to 3
    p->SetWepKey(0, QStringLiteral("k5"));
    const QByteArray xml = Save(*p);
    EXPECT_TRUE(xml.contains(R"(Item="wepKeyIndex" Value=""/>)"));
    EXPECT_TRUE(xml.contains(R"(<WEP_Key_5 Section="wlanVap1" Item="wepKey5" Value="k5"/>)"));
    auto loaded = Make(QStringLiteral("F"));
    Load(*loaded, xml);
    EXPECT_EQ(loaded->GetWepKey(0), QStringLiteral("k5"));
    // The largest number a file can hold still names an element.
    p->SetWEPKeyIndexSelect(2147483647);
    // 2147483647 + 1 does not fit in a 32-bit int, so the sum has to be formed in a wider type.
    // The space after the name makes sure that the number ends there.
    EXPECT_TRUE(Save(*p).contains("<WEP_Key_2147483648 "));
}

TEST_F(WlanTest, AnOpenNetworkInTheFileLeavesTheWepAndWpaSettings)
{
    auto p = Make(QStringLiteral("F"));
    // The three values set here differ from those in the file, so any that the load overwrites is
    // noticed.
    p->SetPassphrase(QStringLiteral("kept"));
    p->SetWPATypeSelect(2);
    p->SetWEPKeyLengthSelect(1);
    // Security mode 0 decides: the WEP and WPA elements are present and well formed, yet they must
    // be ignored.
    Load(*p, InSlot(R"(<WLANSettings><WLAN><WLAN_Security_Settings><Security_Mode MetaData_Index="0"/><WEP>)"
                    R"(<Key_Length MetaData_Index="0"/></WEP><WPA_WPA2><WPA_TYPE MetaData_Index="0"/>)"
                    R"(<Passphrase Value="other"/></WPA_WPA2></WLAN_Security_Settings></WLAN></WLANSettings>)"));
    EXPECT_EQ(p->GetSecurityModeSelect(), 0);
    EXPECT_EQ(p->GetPassphrase(), QStringLiteral("kept"));
    EXPECT_EQ(p->GetWPATypeSelect(), 2);
    EXPECT_EQ(p->GetWEPKeyLengthSelect(), 1);
}

struct EnableCase {
    const char* name;
    const char* element; // the element carrying the value
    // A null pointer means that the element is written without its Value attribute, which is not
    // the same as an empty text.
    const char* value;
    int expected;
};

// The parameter interface is added to WlanTest instead of using TestWithParam, which would bring
// in a second test base class.
class EnableTextTest : public WlanTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(EnableTextTest, OnlyEnableInCapitalsSwitchesOn)
{
    auto p = Make(QStringLiteral("F"));
    // 7 is a value the reader never produces from the text, so finding it afterwards proves that
    // the setting was left alone.
    p->SetWlanOperationMode(7);
    p->SetAdvTurboRoamingSelect(7);
    const QByteArray value = GetParam().value ? QByteArray(" Value=\"") + GetParam().value + "\"" : QByteArray();
    // The two elements differ only in the case of their first letter and sit in different places:
    // enable under OperationMode, Enable under Turbo_Roaming.
    const QByteArray xml =
        QByteArray(GetParam().element) == "enable"
            ? "<WLANSettings><OperationMode><enable" + value + "/></OperationMode></WLANSettings>"
            : "<WLANSettings><WLAN><Advanced_Wireless_Settings><Turbo_Roaming><Enable" + value +
                  "/></Turbo_Roaming></Advanced_Wireless_Settings></WLAN></WLANSettings>";
    Load(*p, InSlot(xml));
    const int got = QByteArray(GetParam().element) == "enable" ? p->GetWlanOperationMode() : p->GetAdvTurboRoamingSelect();
    EXPECT_EQ(got, GetParam().expected);
}

// The comparison is exact. Lower case or a trailing space counts as off and gives 0, whereas a
// missing attribute keeps the previous 7.
INSTANTIATE_TEST_SUITE_P(Cases, EnableTextTest,
                         ::testing::Values(EnableCase{"ModeEnable", "enable", "ENABLE", 1},
                                           EnableCase{"ModeLowerCase", "enable", "enable", 0},
                                           EnableCase{"ModeDisable", "enable", "DISABLE", 0},
                                           EnableCase{"ModeMissing", "enable", nullptr, 7},
                                           EnableCase{"RoamingEnable", "Enable", "ENABLE", 1},
                                           EnableCase{"RoamingPadded", "Enable", "ENABLE ", 0},
                                           EnableCase{"RoamingMissing", "Enable", nullptr, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WlanTest, RoamingThresholdsKeepTheirBands)
{
    auto p = Make(QStringLiteral("F"));
    // Four different values, none of them a fallback, so neither a swapped pair nor a skipped
    // field can pass.
    p->SetAdvTurboRoamingRoamingThresholdBG(-70);
    p->SetAdvTurboRoamingRoamingThresholdA(-75);
    p->SetAdvTurboRoamingRoamingDifference(12);
    p->SetAdvTurboRoamingAPCandidateThreshold(-80);
    auto loaded = Make(QStringLiteral("F"));
    Load(*loaded, Save(*p));
    EXPECT_EQ(loaded->GetAdvTurboRoamingRoamingThresholdBG(), -70);
    EXPECT_EQ(loaded->GetAdvTurboRoamingRoamingThresholdA(), -75);
    EXPECT_EQ(loaded->GetAdvTurboRoamingRoamingDifference(), 12);
    EXPECT_EQ(loaded->GetAdvTurboRoamingAPCandidateThreshold(), -80);
}

TEST_F(WlanTest, RateSelectionsComeBackUnderEitherName)
{
    auto p = Make(QStringLiteral("F"));
    p->SetAdvTransmissionRateASelect(1);
    p->SetAdvTransmissionRateBSelect(2);
    p->SetAdvTransmissionRateGSelect(3);
    p->SetAdvTransmissionRateBGSelect(4);
    auto loaded = Make(QStringLiteral("F"));
    Load(*loaded, Save(*p));
    EXPECT_EQ(loaded->GetAdvTransmissionRateASelect(), 1);
    EXPECT_EQ(loaded->GetAdvTransmissionRateBSelect(), 2);
    EXPECT_EQ(loaded->GetAdvTransmissionRateGSelect(), 3);
    EXPECT_EQ(loaded->GetAdvTransmissionRateBGSelect(), 4);
    // The name earlier files used for the index.
    Load(*loaded, InSlot(R"(<WLANSettings><WLAN><Advanced_Wireless_Settings><Transmission_Rate>)"
                         R"(<BG MetaData_TransmissionRateIndexBG="6"/></Transmission_Rate></Advanced_Wireless_Settings>)"
                         R"(</WLAN></WLANSettings>)"));
    EXPECT_EQ(loaded->GetAdvTransmissionRateBGSelect(), 6);
}

TEST_F(WlanTest, SaveThenLoadKeepsEveryWifiField)
{
    auto p = Make(QStringLiteral("F"));
    int n = 1;
    for (auto set : {&P::SetRFTypeSelect, &P::SetChannelWidthSelect, &P::SetSecurityModeSelect,
                     &P::SetWEPAuthenticationTypeSelect, &P::SetWEPKeyTypeSelect, &P::SetWEPKeyLengthSelect,
                     &P::SetWEPKeyIndexSelect, &P::SetWPATypeSelect, &P::SetWPAEncryptionMethodSelect,
                     &P::SetWPAEAPOLVrsionSelect, &P::SetWPAEAPProtocolSelect, &P::SetWPATTLSInnerAuthenticationSelect,
                     &P::SetWPAPEAPInnerAuthenticationSelect, &P::SetAdvTransmissionRateASelect,
                     &P::SetAdvTransmissionRateBSelect, &P::SetAdvTransmissionRateGSelect,
                     &P::SetAdvTransmissionRateBGSelect, &P::SetAdvTransmissionPowerSelect, &P::SetAdvWMMSelect,
                     &P::SetAdvTurboRoamingAPAliveCheckSelect, &P::SetAdvFragmentationThreshold, &P::SetAdvRTSThreshold,
                     &P::SetAdvTurboRoamingAPCandidateThreshold, &P::SetAdvTurboRoamingRoamingThresholdA,
                     &P::SetAdvTurboRoamingRoamingThresholdBG, &P::SetAdvTurboRoamingRoamingDifference,
                     &P::SetAdvTurboRoamingScanChannelsASelect0, &P::SetAdvTurboRoamingScanChannelsASelect1,
                     &P::SetAdvTurboRoamingScanChannelsASelect2, &P::SetAdvTurboRoamingScanChannelsB_G_BGSelect0,
                     &P::SetAdvTurboRoamingScanChannelsB_G_BGSelect1, &P::SetAdvTurboRoamingScanChannelsB_G_BGSelect2})
        (p.get()->*set)(n++ % 4 + 1); // key numbers stay within 1 to 4
    p->SetWlanOperationMode(0);
    p->SetAdvTurboRoamingSelect(1);
    for (auto set : {&P::SetSSID, &P::SetPassphrase, &P::SetCertificatePrivatePassword, &P::SetCertificateKeyFilePath,
                     &P::SetAnonymous_Name, &P::SetUser_Name, &P::SetEapPassword})
        (p.get()->*set)(QStringLiteral("text-%1").arg(n++));
    p->SetWepKey(0, QStringLiteral("wep"));
    const QByteArray first = Save(*p);
    auto loaded = Make(QStringLiteral("F"));
    Load(*loaded, first);
    EXPECT_EQ(Dates(*loaded), Dates(*p));
    EXPECT_EQ(Save(*loaded).toStdString(), first.toStdString());
    EXPECT_EQ(loaded->GetWlanOperationMode(), 0);
    EXPECT_EQ(loaded->GetCertificateKeyFilePath(), p->GetCertificateKeyFilePath());
}

// ---- Release dates ----------------------------------------------------------------------------

TEST_F(WlanTest, TheFirstSaveDatesEverySection)
{
    auto p = Make(QStringLiteral("F"));
    const QString now = Tick();
    Save(*p);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(p->GetWifiReleaseDate(s), now) << s;
}

TEST_F(WlanTest, ASaveWithoutChangeKeepsEveryDate)
{
    auto p = Make(QStringLiteral("F"));
    Save(*p);
    const auto dates = Dates(*p);
    Tick();
    const QByteArray again = Save(*p);
    EXPECT_EQ(Dates(*p), dates);
    EXPECT_TRUE(again.contains(QStringLiteral("WifiReleaseDate=\"%1\"").arg(dates[0]).toUtf8()));
}

struct ChangeCase {
    const char* name;
    void (*change)(P&);
    int section;
};

class SectionDateTest : public WlanTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SectionDateTest, AChangeRefreshesItsSectionAndTheBlockOnly)
{
    auto p = Make(QStringLiteral("F"));
    p->SetSecurityModeSelect(2);
    Save(*p);
    const auto before = Dates(*p);
    GetParam().change(*p);
    const QString now = Tick();
    Save(*p);
    for (int s = 1; s < 5; ++s)
        EXPECT_EQ(p->GetWifiReleaseDate(s), s == GetParam().section ? now : before[static_cast<size_t>(s)]) << s;
    EXPECT_EQ(p->GetWifiReleaseDate(0), now);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SectionDateTest,
    ::testing::Values(ChangeCase{"Ssid", [](P& p) { p.SetSSID(QStringLiteral("other")); }, P::kWlanBasic},
                      // The last values of their sections: the whole text counts.
                      ChangeCase{"EapPassword", [](P& p) { p.SetEapPassword(QStringLiteral("x")); }, P::kWlanSecurity},
                      ChangeCase{"KeyFilePath", [](P& p) { p.SetCertificateKeyFilePath(QStringLiteral("/k")); },
                                 P::kWlanCertificate},
                      ChangeCase{"TrailingCharacter", [](P& p) { p.SetSSID(p.GetSSID() + u'!'); }, P::kWlanBasic},
                      ChangeCase{"RoamingDifference", [](P& p) { p.SetAdvTurboRoamingRoamingDifference(3); },
                                 P::kWlanAdvanced},
                      ChangeCase{"RateIndex", [](P& p) { p.SetAdvTransmissionRateGSelect(5); }, P::kWlanAdvanced},
                      ChangeCase{"WepKey", [](P& p) { p.SetWepKey(0, QStringLiteral("w")); }, P::kWlanSecurity}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WlanTest, TheOperationModeBelongsToEverySection)
{
    auto p = Make(QStringLiteral("F"));
    Save(*p);
    p->SetWlanOperationMode(0);
    const QString now = Tick();
    Save(*p);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(p->GetWifiReleaseDate(s), now) << s;
}

TEST_F(WlanTest, LoadThenSaveKeepsTheLoadedDates)
{
    auto p = Make(QStringLiteral("F"));
    p->SetSecurityModeSelect(1);
    p->SetAdvTransmissionRateASelect(3);
    Save(*p);
    QByteArray file = Save(*p);
    // Dates as another day's save left them.
    file.replace(p->GetWifiReleaseDate(0).toUtf8(), "20250505050505");
    auto loaded = Make(QStringLiteral("F"));
    Load(*loaded, file);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(loaded->GetWifiReleaseDate(s), QStringLiteral("20250505050505")) << s;
    Tick();
    Save(*loaded);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(loaded->GetWifiReleaseDate(s), QStringLiteral("20250505050505")) << s;
    // A change after loading still refreshes its own section.
    loaded->SetUser_Name(QStringLiteral("new"));
    const QString now = Tick();
    Save(*loaded);
    EXPECT_EQ(loaded->GetWifiReleaseDate(P::kWlanSecurity), now);
    EXPECT_EQ(loaded->GetWifiReleaseDate(P::kWlanBasic), QStringLiteral("20250505050505"));
}

TEST_F(WlanTest, AFileWithoutDatesGetsThemOnTheNextSave)
{
    auto p = Make(QStringLiteral("F"));
    Load(*p, InSlot("<WLANSettings><OperationMode><enable Value=\"ENABLE\"/></OperationMode></WLANSettings>"));
    const QString now = Tick();
    Save(*p);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(p->GetWifiReleaseDate(s), now) << s;
}

TEST_F(WlanTest, DigestsByNumber)
{
    auto p = Make(QStringLiteral("F"));
    Save(*p);
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(p->GetWlanDigest(s).size(), 32) << s;
        for (const QChar c : p->GetWlanDigest(s))
            EXPECT_TRUE(c.isDigit() || (c >= u'a' && c <= u'f'));
    }
    EXPECT_NE(p->GetWlanDigest(1), p->GetWlanDigest(3));
    p->SetWlanDigest(3, QStringLiteral("x"));
    EXPECT_EQ(p->GetWlanDigest(3), QStringLiteral("x"));
    p->SetWlanDigest(0, QStringLiteral("y"));
    p->SetWlanDigest(5, QStringLiteral("y"));
    EXPECT_EQ(p->GetWlanDigest(0), QString());
    EXPECT_EQ(p->GetWlanDigest(5), QString());
    // A replaced digest no longer matches the section, so the next save dates it anew.
    const QString now = Tick();
    Save(*p);
    EXPECT_EQ(p->GetWifiReleaseDate(P::kWlanBasic), now);
    EXPECT_NE(p->GetWifiReleaseDate(P::kWlanAdvanced), now);
}

} // namespace
