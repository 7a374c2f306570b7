/*
 * Builds the Wi-Fi fixture models as INI text and drives the host's controls as a user would. The
 * constructor registers four models before a test body runs, AddWifi makes a configuration from
 * one of them, and OpenHost shows that configuration in a page. Pick, ArrowDown and Enter then act
 * on the page's controls through the shared window harness, so a test can compare what the page
 * shows with what the configuration holds.
 */
#include "WifiPagesTestSupport.h"

#include "WifiBasePage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Short lists whose texts tell which list a control shows.
QString WifiSection(int index)
{
    // One arg() call fills all three %1 places, because QString replaces every occurrence of the
    // lowest marker. Index 2 gives RFTypeSelect=2, SecurityModeSelect=2 and SSID=Plant-2, so one
    // head serves both the radio type and the security mode tests.
    QString text = QStringLiteral("\n[WIFI]\nRFTypeSelect=%1\nSecurityModeSelect=%1\nSSID=Plant-%1\n"
                                  "AdvFragmentationThreshold=2346\nAdvRTSThreshold=2000\n"
                                  "AdvTurboRoamingAPCandidateThreshold=-68\nAdvTurboRoamingRoamingThresholdA=-66\n"
                                  "AdvTurboRoamingRoamingThresholdBG=-61\nAdvTurboRoamingRoamingDifference=8\n")
                       .arg(index);
    const char* const lists[][2] = {
        {"RFType", "RF"},
        {"ChannelWidth", "Width"},
        {"AdvTransmissionRateA", "RateA"},
        {"AdvTransmissionRateB", "RateB"},
        {"AdvTransmissionRateG", "RateG"},
        {"AdvTransmissionRateBG", "RateBG"},
        {"AdvTransmissionPower", "Power"},
        {"AdvWMM", "WMM"},
        {"AdvTurboRoamingAPAliveCheck", "Alive"},
        {"AdvTurboRoamingScanChannelsB_G_BG", "ScanBG"},
        {"AdvTurboRoamingScanChannelsA", "ScanA"},
        {"SecurityMode", "Mode"},
        {"WEPAuthenticationType", "Auth"},
        {"WEPKeyType", "KeyType"},
        {"WEPKeyLength", "KeyLength"},
        {"WEPKeyIndex", "KeyIndex"},
        {"WPAType", "WPA"},
        {"WPAEncryptionMethod", "Cipher"},
        {"WPAEAPOLVrsion", "EAPOL"},
        {"WPAEAPProtocol", "EAP"},
        {"WPATTLSInnerAuthentication", "TTLS"},
        {"WPAPEAPInnerAuthentication", "PEAP"},
    };
    // Each row becomes two lines, the texts and their item data. {"RFType", "RF"} gives "RFType=RF
    // 0,RF 1,RF 2,RF 3" and "RFTypeItemData=0,1,2,3", so an entry's data equals its position.
    for (const auto& list : lists) {
        QStringList texts;
        QStringList data;
        for (int i = 0; i < 4; ++i) {
            texts.append(QStringLiteral("%1 %2").arg(QLatin1String(list[1])).arg(i));
            data.append(QString::number(i));
        }
        text += QLatin1String(list[0]) + u'=' + texts.join(u',') + u'\n';
        text += QLatin1String(list[0]) + QStringLiteral("ItemData=") + data.join(u',') + u'\n';
    }
    return text;
}

} // namespace

WifiPagesTest::WifiPagesTest()
{
    // The hardware id pads the index to two digits, so index 2 gives "0x7202" and the four models
    // keep distinct ids.
    for (int index = 0; index < 4; ++index) {
        const QString key = QStringLiteral("WIFI-%1").arg(index);
        TestModel model = MakeModel(key, key, {QStringLiteral("GeneralInfo"), QStringLiteral("NetworkSetting")});
        model.hwid = QStringLiteral("0x72%1").arg(index, 2, 10, QLatin1Char('0'));
        model.general = QStringLiteral("CellularEnable=1\nCellularMode=21\n");
        model.extra = WifiSection(index);
        AddModel(model);
    }
}

CDeviceConfig* WifiPagesTest::AddWifi(int index)
{
    return m_group.AddDeviceConfig(QStringLiteral("WIFI-%1").arg(index));
}

// The log sink is set before Create, so it is already in place while the page is being built.
CWifiBasePage* WifiPagesTest::OpenHost(CDeviceConfig* config)
{
    auto* page = new CWifiBasePage(config);
    page->SetLogSink(&m_log);
    EXPECT_TRUE(page->Create(CWifiBasePage::kTemplateId, m_harness.Window()));
    m_harness.Show(page);
    m_harness.Activate();
    return page;
}

void WifiPagesTest::Pick(QComboBox* list, int index)
{
    m_harness.Focus(list);
    list->showPopup();
    m_harness.PickListEntry(list, index);
}

void WifiPagesTest::ArrowDown(QComboBox* list)
{
    m_harness.Focus(list);
    QTest::keyClick(list, Qt::Key_Down);
    m_harness.Settle();
}

// Selecting all first makes the typed text replace the old one. Typing an empty string would leave
// the selection standing, so that case presses Delete instead. The edit is then left, which is
// when the pages check and store its text.
void WifiPagesTest::Enter(QLineEdit* edit, const QString& text)
{
    // A list's popup may have taken the window's activation with it.
    m_harness.Activate();
    m_harness.Focus(edit);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        m_harness.Type(text);
    m_harness.Leave();
    m_harness.Activate();
}
