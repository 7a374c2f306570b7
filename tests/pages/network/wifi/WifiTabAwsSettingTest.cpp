// The Advanced tab of the Wi-Fi host on the fixture heads of radio types 0 to 3: the rate list of
// each type (none for another), the turbo roaming frame and the AP candidate threshold enabled by
// their switches, the five numeric edits checked and shown normalised, and the scan channel rule.

#include "WifiBasePage.h"
#include "WifiTabAwsSetting.h"

#include "WifiPagesTestSupport.h"

#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using Page = CWifiTabAwsSetting;

// Fixture for the Advanced tab. It adds one step to the host's opening: going to that tab and
// handing back its page.
class WifiTabAwsSettingTest : public WifiPagesTest {
protected:
    // The recorder is cleared after the tab is chosen, so a later message count covers just what
    // the test itself provokes.
    Page* OpenAdvanced(CDeviceConfig* config)
    {
        CWifiBasePage* host = OpenHost(config);
        EXPECT_TRUE(host->ChooseTab(CWifiBasePage::kAdvancedTab));
        m_box.Recorder().Clear();
        return host->AdvancedPage();
    }
};

// Runs through the four radio types and checks both directions: which options the rate list shows,
// and which of the four stored selections a choice changes.
TEST_F(WifiTabAwsSettingTest, EachRadioTypeShowsItsRateListAndStoresIntoIt)
{
    // Ordered by radio type index: 0 shows the B rates, 1 the G rates, 2 the BG rates and 3 the A
    // rates. The array of stored values below must keep the same order, since both are indexed by
    // the radio type.
    const char* lists[] = {"RateB", "RateG", "RateBG", "RateA"};
    for (int rf = 0; rf < 4; ++rf) {
        CDeviceConfig* config = AddWifi(rf);
        Page* page = OpenAdvanced(config);
        ASSERT_EQ(page->RateList()->count(), 4) << rf;
        EXPECT_EQ(page->RateList()->itemText(1), QStringLiteral("%1 1").arg(QLatin1String(lists[rf])));
        // The scan channels have two lists rather than four: type 3 takes the A list, and types 0
        // to 2 share the BG list.
        EXPECT_EQ(page->ScanChannelList(0)->itemText(0), rf == 3 ? "ScanA 0" : "ScanBG 0");
        Pick(page->RateList(), 2);
        CDeviceNetworkSettingProperty* network = Network(config);
        const int stored[] = {network->GetAdvTransmissionRateBSelect(), network->GetAdvTransmissionRateGSelect(),
                              network->GetAdvTransmissionRateBGSelect(), network->GetAdvTransmissionRateASelect()};
        // Just the entry at the radio type's own index may be 2. For rf 1 the G selection must be
        // 2 while B, BG and A must differ from 2, which catches a choice written to the wrong
        // list.
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(stored[other] == 2, other == rf) << rf << " stored into list " << other;
    }
    CDeviceConfig* other = AddWifi(0);
    // Index 5 lies outside the four handled types. It is set before the tab opens, so the page
    // meets it while filling its lists and must leave the rate list empty.
    Network(other)->SetRFTypeSelect(5);
    EXPECT_EQ(OpenAdvanced(other)->RateList()->count(), 0) << "another radio type has no rates";
}

// Follows two nested conditions: the turbo roaming switch governs the whole frame, and inside it
// the candidate threshold also needs alive check index 0.
TEST_F(WifiTabAwsSettingTest, TurboRoamingEnablesItsFrameAndTheCandidateThresholdNeedsAliveIndexZero)
{
    CDeviceConfig* config = AddWifi(2);
    // Both values are set before opening, so the first block checks the state the page loads with
    // and not the result of a click. With alive index 0, the switch alone is what disables the
    // candidate edit here.
    Network(config)->SetAdvTurboRoamingSelect(0);
    Network(config)->SetAdvTurboRoamingAPAliveCheckSelect(0);
    Page* page = OpenAdvanced(config);
    EXPECT_FALSE(page->TurboRoamingBox()->isChecked());
    EXPECT_TRUE(page->TurboRoamingBox()->isEnabled());
    EXPECT_FALSE(page->APAliveCheckList()->isEnabled());
    EXPECT_FALSE(page->NumberEdit(Page::kAPCandidate)->isEnabled());
    EXPECT_FALSE(page->NumberEdit(Page::kRoamingDifference)->isEnabled());
    EXPECT_FALSE(page->ScanChannelList(2)->isEnabled());
    // The fragmentation edit lies outside the frame and stays enabled with the switch off.
    EXPECT_TRUE(page->NumberEdit(Page::kFragmentation)->isEnabled());

    m_harness.Click(page->TurboRoamingBox());
    EXPECT_EQ(Network(config)->GetAdvTurboRoamingSelect(), 1);
    EXPECT_TRUE(page->APAliveCheckList()->isEnabled());
    EXPECT_TRUE(page->NumberEdit(Page::kAPCandidate)->isEnabled());
    EXPECT_TRUE(page->NumberLabel(Page::kAPCandidate)->isEnabled());
    EXPECT_TRUE(page->ScanChannelList(2)->isEnabled());

    // Alive index 1 disables the candidate edit and its label but leaves the roaming threshold
    // enabled. Going back to index 0 enables the candidate again, so the rule works in both
    // directions.
    Pick(page->APAliveCheckList(), 1);
    EXPECT_EQ(Network(config)->GetAdvTurboRoamingAPAliveCheckSelect(), 1);
    EXPECT_FALSE(page->NumberEdit(Page::kAPCandidate)->isEnabled());
    EXPECT_FALSE(page->NumberLabel(Page::kAPCandidate)->isEnabled());
    EXPECT_TRUE(page->NumberEdit(Page::kRoamingThreshold)->isEnabled());
    Pick(page->APAliveCheckList(), 0);
    EXPECT_TRUE(page->NumberEdit(Page::kAPCandidate)->isEnabled());
}

// One typed text and its outcome. Zero can mark a refusal because no accepted row stores 0.
struct NumberCase {
    const char* name;
    int number;
    int rf;
    const char* typed;
    int storedAs; // 0: refused
};

// Rows sit at or just past the limits: 255 and 2347 are refused for fragmentation, -35 is taken
// and -34 refused for a roaming threshold, 5 is taken while 4 and 21 are refused for the
// difference. The roaming threshold appears with radio types 2 and 3 because each type stores it
// in a different property.
const NumberCase kNumberCases[] = {
    {"FragmentationBelow", Page::kFragmentation, 2, "255", 0},
    {"FragmentationAbove", Page::kFragmentation, 2, "2347", 0},
    {"FragmentationLeadingZero", Page::kFragmentation, 2, "0300", 300},
    {"RtsTop", Page::kRTS, 2, "2346", 2346},
    {"RtsText", Page::kRTS, 2, "x12", 0},
    {"CandidateLow", Page::kAPCandidate, 2, "-100", -100},
    {"CandidateAbove", Page::kAPCandidate, 2, "-34", 0},
    {"RoamingBgTop", Page::kRoamingThreshold, 2, "-35", -35},
    {"RoamingBgBelow", Page::kRoamingThreshold, 2, "-101", 0},
    {"RoamingA", Page::kRoamingThreshold, 3, "-90", -90},
    {"RoamingAAbove", Page::kRoamingThreshold, 3, "-34", 0},
    {"DifferenceLow", Page::kRoamingDifference, 2, "5", 5},
    {"DifferenceAbove", Page::kRoamingDifference, 2, "21", 0},
    {"DifferenceBelow", Page::kRoamingDifference, 2, "4", 0},
};

// Reads back the property behind an edit. The roaming threshold is one edit over two properties,
// so radio type 3 reads the A value and other types the BG value; the default branch serves the
// roaming difference.
int StoredNumber(CDeviceNetworkSettingProperty* network, int number, int rf)
{
    switch (number) {
    case Page::kFragmentation: return network->GetAdvFragmentationThreshold();
    case Page::kRTS: return network->GetAdvRTSThreshold();
    case Page::kAPCandidate: return network->GetAdvTurboRoamingAPCandidateThreshold();
    case Page::kRoamingThreshold:
        return rf == 3 ? network->GetAdvTurboRoamingRoamingThresholdA() : network->GetAdvTurboRoamingRoamingThresholdBG();
    default: return network->GetAdvTurboRoamingRoamingDifference();
    }
}

class WifiTabAwsNumbers : public WifiTabAwsSettingTest, public ::testing::WithParamInterface<NumberCase> {};

// An accepted text must reach the property and come back as a plain number without a message:
// "0300" stores 300 and shows "300". A refused one must restore the earlier value and raise one
// message: after "2347" both the property and the edit hold what they held before.
TEST_P(WifiTabAwsNumbers, CheckedOnLeavingAndShownAsStored)
{
    const NumberCase& c = GetParam();
    CDeviceConfig* config = AddWifi(c.rf);
    // Turbo roaming on and alive index 0 are both needed for the candidate edit to be enabled, and
    // the other turbo roaming edits need the switch. Without them the typing would meet a disabled
    // edit.
    Network(config)->SetAdvTurboRoamingSelect(1);
    Network(config)->SetAdvTurboRoamingAPAliveCheckSelect(0);
    Page* page = OpenAdvanced(config);
    const int before = StoredNumber(Network(config), c.number, c.rf);
    // Remembers the threshold of the band not being edited, so that a write to the wrong one of
    // the two properties shows up at the end.
    const int otherThreshold = c.rf == 3 ? Network(config)->GetAdvTurboRoamingRoamingThresholdBG()
                                         : Network(config)->GetAdvTurboRoamingRoamingThresholdA();
    QLineEdit* edit = page->NumberEdit(c.number);
    Enter(edit, QString::fromLatin1(c.typed));
    const int expected = c.storedAs != 0 ? c.storedAs : before;
    EXPECT_EQ(StoredNumber(Network(config), c.number, c.rf), expected);
    EXPECT_EQ(edit->text(), QString::number(expected));
    EXPECT_EQ(m_box.Count(), c.storedAs != 0 ? 0u : 1u);
    if (c.number == Page::kRoamingThreshold) {
        EXPECT_EQ(c.rf == 3 ? Network(config)->GetAdvTurboRoamingRoamingThresholdBG()
                            : Network(config)->GetAdvTurboRoamingRoamingThresholdA(),
                  otherThreshold);
    }
}

// The name function makes test names end in the row's name, such as "/RtsTop". Google Test needs
// these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ranges, WifiTabAwsNumbers, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Starts with one chosen channel, selection 2 in the first list and 0 in the other two, then tries
// to take that last choice away.
TEST_F(WifiTabAwsSettingTest, AtLeastOneScanChannelStaysChosen)
{
    CDeviceConfig* config = AddWifi(2);
    CDeviceNetworkSettingProperty* network = Network(config);
    network->SetAdvTurboRoamingSelect(1);
    network->SetAdvTurboRoamingScanChannelsB_G_BGSelect0(2);
    network->SetAdvTurboRoamingScanChannelsB_G_BGSelect1(0);
    network->SetAdvTurboRoamingScanChannelsB_G_BGSelect2(0);
    Page* page = OpenAdvanced(config);
    // Entry 0 would leave all three selections at 0, so the choice is refused with one message,
    // and both the property and the list return to 2.
    Pick(page->ScanChannelList(0), 0);
    m_harness.Activate();
    ASSERT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_box.Recorder().Last().text, "Select at least one Scan Channel.");
    EXPECT_EQ(network->GetAdvTurboRoamingScanChannelsB_G_BGSelect0(), 2);
    EXPECT_EQ(page->ScanChannelList(0)->currentIndex(), 2);

    // With the third list at 3, the same choice of entry 0 in the first list is accepted. The
    // message count stays at 1, left over from the refusal above.
    Pick(page->ScanChannelList(2), 3);
    EXPECT_EQ(network->GetAdvTurboRoamingScanChannelsB_G_BGSelect2(), 3);
    Pick(page->ScanChannelList(0), 0);
    EXPECT_EQ(network->GetAdvTurboRoamingScanChannelsB_G_BGSelect0(), 0) << "channel 3 holds another option";
    EXPECT_EQ(m_box.Count(), 1u);
}

} // namespace
