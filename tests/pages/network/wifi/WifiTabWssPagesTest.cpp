// The Security tab of the Wi-Fi host on the fixture heads of security modes 0 to 3: the page
// below the mode by its index, the WEP key's length and hexadecimal checks and the key emptied by
// a new key type or length, the WPA/WPA2 groups enabled by the WPA type and EAP protocol, the
// passphrase and text checks, the certificate file chosen through the file dialog, and the
// secrets kept masked and out of the log and the messages.

#include "WifiBasePage.h"
#include "WifiTabWssBasePage.h"
#include "WifiTabWssPageMain.h"
#include "WifiTabWssPageWEP.h"
#include "WifiTabWssPageWPA_WPA2.h"

#include "WifiPagesTestSupport.h"

#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Wep = CWifiTabWssPageWEP;
using Wpa = CWifiTabWssPageWPA_WPA2;

// Fixture for the Security tab: opens the tab on a configuration and compares the enabled state of
// whole widget groups.
class WifiTabWssPagesTest : public WifiPagesTest {
protected:
    // Messages raised while opening are dropped, so each test counts from zero. The returned page
    // gives access to the mode, WEP and WPA pages, whichever of them is visible.
    CWifiTabWssBasePage* OpenSecurity(CDeviceConfig* config)
    {
        CWifiBasePage* host = OpenHost(config);
        EXPECT_TRUE(host->ChooseTab(CWifiBasePage::kSecurityTab));
        m_box.Recorder().Clear();
        return host->SecurityPage();
    }
    // True when no widget differs from the wanted state. One odd widget makes it false for both
    // values of on, so a half-enabled group fails either check; an empty group matches both.
    static bool AllEnabled(const std::vector<QWidget*>& group, bool on)
    {
        for (const QWidget* widget : group)
            if (widget->isEnabled() != on)
                return false;
        return true;
    }
};

// Checks the page choice twice: first as loaded for each mode, then as the mode changes on an open
// tab. Mode 0 shows neither page, 1 the WEP page, and 2 and 3 share the WPA page.
TEST_F(WifiTabWssPagesTest, TheModeShowsNothingTheWepPageOrTheWpaPage)
{
    for (int mode = 0; mode < 4; ++mode) {
        CWifiTabWssBasePage* security = OpenSecurity(AddWifi(mode));
        EXPECT_TRUE(security->MainPage()->isVisible());
        EXPECT_EQ(security->WepPage()->isVisible(), mode == 1) << mode;
        EXPECT_EQ(security->WpaPage()->isVisible(), mode >= 2) << mode;
    }
    // Goes from mode 0 to 1 to 3 on one open tab, so the WEP page must first appear and then give
    // way to the WPA page.
    CDeviceConfig* config = AddWifi(0);
    CWifiTabWssBasePage* security = OpenSecurity(config);
    Pick(security->MainPage()->SecurityModeList(), 1);
    EXPECT_EQ(Network(config)->GetSecurityModeSelect(), 1);
    EXPECT_TRUE(security->WepPage()->isVisible());
    Pick(security->MainPage()->SecurityModeList(), 3);
    EXPECT_FALSE(security->WepPage()->isVisible());
    EXPECT_TRUE(security->WpaPage()->isVisible());
}

// Ties the key's required length to three places that must agree: the static calculation, the
// edit's maximum length, and the check made on leaving the edit.
TEST_F(WifiTabWssPagesTest, TheWepKeyLengthFollowsItsTypeAndLength)
{
    struct Case {
        int type;
        int length;
        int required;
    };
    // Type 0 counts characters, 5 or 13, and type 1 needs two hexadecimal digits for each, 10 or
    // 26. The last row uses type 2 and length 3, which must give 26 like the longest hexadecimal
    // key.
    for (const Case& c : {Case{0, 0, 5}, Case{0, 1, 13}, Case{1, 0, 10}, Case{1, 1, 26}, Case{2, 3, 26}}) {
        EXPECT_EQ(Wep::RequiredKeyLength(c.type, c.length), c.required);
        CDeviceConfig* config = AddWifi(1);
        Network(config)->SetWEPKeyTypeSelect(c.type);
        Network(config)->SetWEPKeyLengthSelect(c.length);
        Wep* wep = OpenSecurity(config)->WepPage();
        EXPECT_EQ(wep->KeyEdit()->maxLength(), c.required);
        // 'k' is not a hexadecimal digit, so the type 0 rows also show that such a key takes other
        // characters. 'A' passes the digit check of the remaining rows, leaving length as the sole
        // reason for a refusal.
        const QString key = c.type == 0 ? QString(c.required, u'k') : QString(c.required, u'A');
        const QString before = Network(config)->GetWepKey(0);
        // One character short must be refused and leave the stored key alone. For type 0 and
        // length 0, "kkkk" raises the length message and "kkkkk" is then stored.
        Enter(wep->KeyEdit(), key.left(c.required - 1));
        EXPECT_EQ(m_box.Count(), 1u) << c.required;
        EXPECT_EQ(m_box.Recorder().Last().stringId, kIdsTextLengthRange);
        EXPECT_EQ(Network(config)->GetWepKey(0), before);
        // Clearing here lets the accepted key be checked against a count of zero.
        m_box.Recorder().Clear();
        Enter(wep->KeyEdit(), key);
        EXPECT_EQ(Network(config)->GetWepKey(0), key);
        EXPECT_EQ(m_box.Count(), 0u);
    }
}

// Checks the digit rule apart from the length rule: type 1 with length 1 needs 26 digits, and both
// texts typed here have exactly 26 characters.
TEST_F(WifiTabWssPagesTest, AHexKeyTakesHexDigitsInEitherCaseOnly)
{
    CDeviceConfig* config = AddWifi(1);
    Network(config)->SetWEPKeyTypeSelect(1);
    Network(config)->SetWEPKeyLengthSelect(1);
    Network(config)->SetWepKey(0, QString(26, u'0'));
    Wep* wep = OpenSecurity(config)->WepPage();
    // Holds the digits 0 to 9 and the letters a to f in both cases, and must be stored as typed,
    // with no change of case.
    const QString mixed = QStringLiteral("0123456789abcdefABCDEF0a1B");
    Enter(wep->KeyEdit(), mixed);
    EXPECT_EQ(Network(config)->GetWepKey(0), mixed);
    // The last character G is the single fault in the text. The refusal must be the same with key
    // index 0 and 3: in both rounds key 0 keeps the mixed text and the edit shows it again.
    for (int index : {0, 3}) {
        Network(config)->SetWEPKeyIndexSelect(index);
        m_box.Recorder().Clear();
        Enter(wep->KeyEdit(), QStringLiteral("0123456789abcdefABCDEF0a1G"));
        ASSERT_EQ(m_box.Count(), 1u);
        EXPECT_EQ(m_box.Recorder().Last().text, "Only HEX data is allowed.");
        EXPECT_EQ(Network(config)->GetWepKey(0), mixed);
        EXPECT_EQ(wep->KeyEdit()->text(), mixed);
    }
}

// A key fits just one type and length, so a real change of either empties it and resets the edit's
// limit. Choosing the entry already selected must not count as a change.
TEST_F(WifiTabWssPagesTest, ANewKeyTypeOrLengthEmptiesTheKeyAndTheSameEntryKeepsIt)
{
    CDeviceConfig* config = AddWifi(1);
    Network(config)->SetWepKey(0, QStringLiteral("abcde"));
    Wep* wep = OpenSecurity(config)->WepPage();
    Pick(wep->KeyTypeList(), 0);
    EXPECT_EQ(Network(config)->GetWepKey(0), "abcde") << "the same key type again";
    Pick(wep->KeyLengthList(), 0);
    EXPECT_EQ(Network(config)->GetWepKey(0), "abcde");
    // Length 1 with type 0 raises the limit to 13. The old five-character key no longer fits, so
    // the property and the edit are both emptied.
    Pick(wep->KeyLengthList(), 1);
    EXPECT_EQ(Network(config)->GetWEPKeyLengthSelect(), 1);
    EXPECT_EQ(Network(config)->GetWepKey(0), "");
    EXPECT_EQ(wep->KeyEdit()->text(), "");
    EXPECT_EQ(wep->KeyEdit()->maxLength(), 13);
    // A new key goes straight into the configuration, giving the type change something to empty.
    // The arrow key then moves the closed list from type 0 to 1, so the change must also be
    // noticed without a popup, and the limit becomes 26.
    Network(config)->SetWepKey(0, QStringLiteral("abcdefghijklm"));
    ArrowDown(wep->KeyTypeList());
    EXPECT_EQ(Network(config)->GetWEPKeyTypeSelect(), 1);
    EXPECT_EQ(Network(config)->GetWepKey(0), "");
    EXPECT_EQ(wep->KeyEdit()->maxLength(), 26);
    Pick(wep->AuthenticationTypeList(), 1);
    Pick(wep->KeyIndexList(), 2);
    EXPECT_EQ(Network(config)->GetWEPAuthenticationTypeSelect(), 1);
    EXPECT_EQ(Network(config)->GetWEPKeyIndexSelect(), 2);
}

// Two choices decide which groups are enabled. WPA type 0 enables the personal group and disables
// everything for EAP; type 1 reverses that, and the EAP protocol then selects between the TLS
// group and the TTLS/PEAP group.
TEST_F(WifiTabWssPagesTest, TheWpaTypeAndEapProtocolEnableTheirGroups)
{
    CDeviceConfig* config = AddWifi(3);
    Network(config)->SetWPATypeSelect(0);
    Network(config)->SetWPAEAPProtocolSelect(0);
    Wpa* wpa = OpenSecurity(config)->WpaPage();
    EXPECT_TRUE(AllEnabled(wpa->PersonalGroup(), true));
    EXPECT_TRUE(AllEnabled(wpa->EnterpriseGroup(), false));
    EXPECT_FALSE(wpa->EapProtocolList()->isEnabled());
    EXPECT_TRUE(AllEnabled(wpa->TlsGroup(), false));
    EXPECT_TRUE(AllEnabled(wpa->TtlsPeapGroup(), false));
    // The type, encryption and EAPOL lists belong to neither side and stay enabled for the
    // personal type.
    EXPECT_TRUE(wpa->WpaTypeList()->isEnabled());
    EXPECT_TRUE(wpa->EncryptionList()->isEnabled());
    EXPECT_TRUE(wpa->EapolList()->isEnabled());

    // Protocol 0 was set before opening but had no effect under the personal type. Changing the
    // type alone must now bring up the TLS group.
    Pick(wpa->WpaTypeList(), 1);
    EXPECT_EQ(Network(config)->GetWPATypeSelect(), 1);
    EXPECT_TRUE(AllEnabled(wpa->PersonalGroup(), false));
    EXPECT_TRUE(wpa->EapProtocolList()->isEnabled());
    EXPECT_TRUE(AllEnabled(wpa->TlsGroup(), true));
    EXPECT_TRUE(AllEnabled(wpa->TtlsPeapGroup(), false));

    // Protocols 1 and 2 share one inner authentication list, which is refilled on each change:
    // "PEAP 0" comes first for 2 and "TTLS 0" for 1.
    Pick(wpa->EapProtocolList(), 2);
    EXPECT_EQ(Network(config)->GetWPAEAPProtocolSelect(), 2);
    EXPECT_TRUE(AllEnabled(wpa->TlsGroup(), false));
    EXPECT_TRUE(AllEnabled(wpa->TtlsPeapGroup(), true));
    EXPECT_EQ(wpa->InnerAuthenticationList()->itemText(0), "PEAP 0");
    Pick(wpa->InnerAuthenticationList(), 3);
    EXPECT_EQ(Network(config)->GetWPAPEAPInnerAuthenticationSelect(), 3);
    Pick(wpa->EapProtocolList(), 1);
    EXPECT_EQ(wpa->InnerAuthenticationList()->itemText(0), "TTLS 0");
    Pick(wpa->InnerAuthenticationList(), 2);
    EXPECT_EQ(Network(config)->GetWPATTLSInnerAuthenticationSelect(), 2);
    // Each protocol keeps its own inner selection. PEAP stays at 3 after TTLS was set to 2,
    // although both came from the same list.
    EXPECT_EQ(Network(config)->GetWPAPEAPInnerAuthenticationSelect(), 3);
    Pick(wpa->EncryptionList(), 2);
    Pick(wpa->EapolList(), 1);
    EXPECT_EQ(Network(config)->GetWPAEncryptionMethodSelect(), 2);
    EXPECT_EQ(Network(config)->GetWPAEAPOLVrsionSelect(), 1);
}

// Types passphrases into the personal type under modes 2 and 3. A refused one must leave the
// stored text in both the configuration and the edit.
TEST_F(WifiTabWssPagesTest, ThePassphraseIsCheckedForPersonalWpaModesOnly)
{
    struct Case {
        int mode;
        int wpaType;
        const char* typed;
        bool refused;
    };
    // "short" has five characters and is refused, "eight888" has exactly eight and is accepted,
    // and an empty text is refused as well, so the passphrase cannot be cleared from the page.
    const Case cases[] = {
        {2, 0, "short", true},
        {2, 0, "eight888", false},
        {3, 0, "", true},
    };
    for (const Case& c : cases) {
        CDeviceConfig* config = AddWifi(c.mode);
        Network(config)->SetWPATypeSelect(c.wpaType);
        Network(config)->SetPassphrase(QStringLiteral("stored-pass"));
        Wpa* wpa = OpenSecurity(config)->WpaPage();
        Enter(wpa->PassphraseEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(m_box.Count(), c.refused ? 1u : 0u) << c.mode << "/" << c.wpaType << " " << c.typed;
        if (c.refused) {
            EXPECT_EQ(Network(config)->GetPassphrase(), "stored-pass");
            EXPECT_EQ(wpa->PassphraseEdit()->text(), "stored-pass");
        } else if (c.wpaType == 0) {
            EXPECT_EQ(Network(config)->GetPassphrase(), QString::fromLatin1(c.typed));
        }
    }
    // 63 characters fit, the edit takes no 64th.
    CDeviceConfig* config = AddWifi(2);
    Network(config)->SetWPATypeSelect(0);
    Wpa* wpa = OpenSecurity(config)->WpaPage();
    Enter(wpa->PassphraseEdit(), QString(64, u'p'));
    EXPECT_EQ(Network(config)->GetPassphrase(), QString(63, u'p'));
}

// Enters texts into enabled edits and reads them back after each edit is left. WPA type 1 with
// protocol 1 enables the TTLS/PEAP group for the first three.
TEST_F(WifiTabWssPagesTest, TheEnterpriseTextsAreStoredOnLeaving)
{
    CDeviceConfig* config = AddWifi(3);
    Network(config)->SetWPATypeSelect(1);
    Network(config)->SetWPAEAPProtocolSelect(1);
    Wpa* wpa = OpenSecurity(config)->WpaPage();
    Enter(wpa->TextEdit(Wpa::kAnonymousName), QStringLiteral("anonymous"));
    Enter(wpa->TextEdit(Wpa::kUserName), QString(40, u'u'));
    Enter(wpa->TextEdit(Wpa::kEapPassword), QStringLiteral("eap-secret"));
    EXPECT_EQ(Network(config)->GetAnonymous_Name(), "anonymous");
    // Of the 40 typed characters 31 are kept.
    EXPECT_EQ(Network(config)->GetUser_Name(), QString(31, u'u'));
    EXPECT_EQ(Network(config)->GetEapPassword(), "eap-secret");
    // Protocol 0 enables the TLS group, which has to happen before the certificate password is
    // typed.
    Pick(wpa->EapProtocolList(), 0);
    Enter(wpa->TextEdit(Wpa::kCertificatePassword), QStringLiteral("cert-secret"));
    EXPECT_EQ(Network(config)->GetCertificatePrivatePassword(), "cert-secret");
}

// Follows the path from the dialog to the property and the page's text, using the fixture's listed
// answers in place of a real dialog.
TEST_F(WifiTabWssPagesTest, TheCertificateFileIsChosenThroughTheFileDialogAndOnlyItsPathStored)
{
    CDeviceConfig* config = AddWifi(3);
    Network(config)->SetWPATypeSelect(1);
    Network(config)->SetWPAEAPProtocolSelect(0);
    Network(config)->SetCertificateKeyFilePath(QStringLiteral("/old/device.pfx"));
    Wpa* wpa = OpenSecurity(config)->WpaPage();
    EXPECT_EQ(wpa->CertificatePathText()->text(), "/old/device.pfx");
    // A single answer is queued. The first click takes it; the second finds the list empty and
    // gets an empty path, which the page must treat as a cancelled dialog and so keep the current
    // file.
    m_files.answers = {QStringLiteral("/nowhere/new.pfx")};
    m_harness.Click(wpa->BrowseButton());
    ASSERT_EQ(m_files.asked.size(), 1);
    EXPECT_EQ(m_files.asked.first(), "Certificate/key files (*.pfx)|*.pfx|All files (*.*)|*.*|");
    EXPECT_EQ(Network(config)->GetCertificateKeyFilePath(), "/nowhere/new.pfx") << "the file need not exist here";
    EXPECT_EQ(wpa->CertificatePathText()->text(), "/nowhere/new.pfx");
    m_harness.Click(wpa->BrowseButton()); // cancelled
    EXPECT_EQ(Network(config)->GetCertificateKeyFilePath(), "/nowhere/new.pfx");
    EXPECT_EQ(m_box.Count(), 0u);
}

// Calls the commit directly, without leaving an edit, so the commit itself has to check the
// passphrase and write the texts. The passphrase comes first, and its refusal must stop the rest.
TEST_F(WifiTabWssPagesTest, TheWpaCommitStopsAtARefusedPassphraseAndElseStoresTheTexts)
{
    CDeviceConfig* config = AddWifi(2);
    Network(config)->SetWPATypeSelect(0);
    Network(config)->SetPassphrase(QStringLiteral("stored-pass"));
    Wpa* wpa = OpenSecurity(config)->WpaPage();
    const QString userBefore = Network(config)->GetUser_Name();
    // setText changes the edits without the checks of leaving them. "short" is refused with one
    // message and replaced by the stored passphrase, and the valid user name beside it must not be
    // stored either.
    wpa->PassphraseEdit()->setText(QStringLiteral("short"));
    wpa->TextEdit(Wpa::kUserName)->setText(QStringLiteral("operator"));
    wpa->CommitWpa();
    m_harness.Activate();
    EXPECT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(Network(config)->GetPassphrase(), "stored-pass");
    EXPECT_EQ(wpa->PassphraseEdit()->text(), "stored-pass");
    EXPECT_EQ(Network(config)->GetUser_Name(), userBefore) << "nothing after a refused passphrase";
    // Only the passphrase is set again. The user name "operator" is still in its edit after the
    // refusal, so this second commit stores both.
    wpa->PassphraseEdit()->setText(QStringLiteral("long-enough"));
    wpa->CommitWpa();
    EXPECT_EQ(Network(config)->GetPassphrase(), "long-enough");
    EXPECT_EQ(Network(config)->GetUser_Name(), "operator");

    // The WPA page exists in mode 0 too, though hidden. Committing it there must write nothing, or
    // texts from a page the user cannot see would change the configuration.
    CDeviceConfig* open = AddWifi(0);
    Wpa* hidden = OpenSecurity(open)->WpaPage();
    const QString openBefore = Network(open)->GetUser_Name();
    hidden->TextEdit(Wpa::kUserName)->setText(QStringLiteral("nobody"));
    hidden->CommitWpa();
    EXPECT_EQ(Network(open)->GetUser_Name(), openBefore) << "nothing in the open mode";
}

// Checks the masking of the four secret edits and then provokes two refusals, since a refusal
// message is where a typed text could leak out.
TEST_F(WifiTabWssPagesTest, SecretsAreMaskedAndReachNeitherTheLogNorAMessage)
{
    CDeviceConfig* config = AddWifi(3);
    Network(config)->SetWPATypeSelect(0);
    CWifiTabWssBasePage* security = OpenSecurity(config);
    Wpa* wpa = security->WpaPage();
    for (QLineEdit* edit : {security->WepPage()->KeyEdit(), wpa->PassphraseEdit(),
                            wpa->TextEdit(Wpa::kCertificatePassword), wpa->TextEdit(Wpa::kEapPassword)})
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << edit->objectName().toStdString();
    EXPECT_EQ(wpa->TextEdit(Wpa::kUserName)->echoMode(), QLineEdit::Normal);
    // Both texts are too short for their checks, so each raises a message. The mode changes in
    // between because the WEP page is not visible in mode 3.
    Enter(wpa->PassphraseEdit(), QStringLiteral("s3cr"));
    Pick(security->MainPage()->SecurityModeList(), 1);
    Enter(security->WepPage()->KeyEdit(), QStringLiteral("k3y"));
    // Requiring two messages first makes sure the loop has something to examine; with none it
    // would pass without checking anything.
    ASSERT_EQ(m_box.Count(), 2u);
    for (const PromptRequest& request : m_box.Recorder().Requests()) {
        EXPECT_FALSE(request.text.contains(QStringLiteral("s3cr")));
        EXPECT_FALSE(request.text.contains(QStringLiteral("k3y")));
    }
    // The host was given this log before it was created, so the check covers opening the tab as
    // well as both refused entries.
    EXPECT_TRUE(m_log.Lines().isEmpty());
}

} // namespace
