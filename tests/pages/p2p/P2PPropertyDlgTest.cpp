// The peer-to-peer map on a configuration of the shipped N7600-C8A2 with two modules: the empty
// box, clicks that edit, insert, append and delete, the full list, the header edits with their
// messages and Enter, scrolling by bars and wheel, the horizontal bar's width rule, the To area's
// hover fill and a page that lets go of its property. The rule dialog is a recording runner.

#include "P2PPropertyDlg.h"

#include "BoxPrompter.h"
#include "PageHarness.h"
#include "TestFolders.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "HeadProperties.h"
#include "ModelProfiles.h"
#include "WidgetHelpers.h"
#include "properties/DeviceNetworkSettingProperty.h"
#include "properties/DeviceP2PPropertyEx.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// One request of the page to the rule dialog, kept so that a test can check the mode and index
// without opening a dialog.
struct DialogCall {
    EP2PRuleMode mode;
    int index;
};

// The property is the store and the page only shows it: a test fills the property, opens the page,
// clicks, and then compares the property's rules, the page's boxes, the recorded dialog calls and
// the message boxes.
class P2PPropertyDlgTest : public ::testing::Test {
protected:
    P2PPropertyDlgTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
        m_config = m_group.AddDeviceConfig(QStringLiteral("N7600-C8A2"));
        m_config->AddDeviceConfigSlot(QStringLiteral("X-A4T4"), 1, false, 1);
        m_config->AddDeviceConfigSlot(QStringLiteral("X-D16"), 2, false, 1);
        // The cast gives null if slot 0 has no peer-to-peer property; the first test asserts that
        // it has one, since a constructor cannot use ASSERT.
        m_property = dynamic_cast<CDeviceP2PPropertyEx*>(m_config->GetSlot(0)->GetPropertyByType(kPropP2P));
        // Plays the dialog's part: with m_answer false it changes nothing and returns false as
        // Cancel would, otherwise it changes the property itself and returns true, and the page is
        // expected to rebuild from that. It also checks that the page hands over its own property,
        // configuration and itself as parent.
        SetP2PRuleDialogRunner([this](EP2PRuleMode mode, int index, CDeviceP2PPropertyEx& property,
                                      CDeviceConfig& config, QWidget* parent) {
            m_calls.push_back({mode, index});
            EXPECT_EQ(&property, m_property);
            EXPECT_EQ(&config, m_config);
            EXPECT_EQ(parent, m_page.get());
            if (!m_answer)
                return false;
            auto rule = MakeRule(m_nextChannel);
            if (mode == EP2PRuleMode::Add)
                property.AddRule(rule);
            else if (mode == EP2PRuleMode::Insert)
                property.InsertRule(rule, property.GetRule(index));
            else
                property.GetRule(index)->OutputChannel = m_nextChannel;
            return true;
        });
    }
    // The page goes first, while the runner and the profiles it may use are still there. The
    // runner captures this fixture, so it has to be taken out before the fixture's memory is gone.
    ~P2PPropertyDlgTest() override
    {
        m_page.reset();
        SetP2PRuleDialogRunner({});
        FreeModelProfiles();
    }

    // The input side is the same for each rule and the local slot 2 is the X-D16, so the output
    // channel is the one thing that tells rules apart.
    static std::unique_ptr<CP2PRule> MakeRule(int outputChannel)
    {
        auto rule = std::make_unique<CP2PRule>();
        rule->RemoteIp = 0xC0A8010Au;
        rule->RemoteSlot = 0;
        rule->RemoteModule = QStringLiteral("N7600-C8A2");
        rule->InputType = kP2PKindDI;
        rule->InputChannel = 1;
        rule->LocalSlot = 2;
        rule->OutputType = kP2PKindDO;
        rule->OutputChannel = outputChannel;
        return rule;
    }
    // Rules whose output channels are 0, 1, 2... in order, so a rule is known by its channel.
    void AddRules(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The channel is the count at that moment, so a second call carries on the numbering
            // instead of starting again at 0.
            auto rule = MakeRule(m_property->GetRuleCount());
            // ASSERT in a helper leaves only the helper; the test itself goes on with fewer rules.
            ASSERT_EQ(m_property->AddRule(rule), 0);
        }
    }
    // The rule order as a list of output channels, which makes inserts, edits and deletes readable
    // in one comparison.
    std::vector<int> Channels() const
    {
        std::vector<int> channels;
        for (int i = 0; i < m_property->GetRuleCount(); ++i)
            channels.push_back(m_property->GetRule(i)->OutputChannel);
        return channels;
    }

    // Made as the settings form makes it, then handed the property as its tab is chosen.
    CP2PPropertyDlg& Open()
    {
        // A second call destroys the earlier page, so a reference returned before must not be used
        // after it. The property is handed over only once Create has made the page's controls.
        m_page = std::make_unique<CP2PPropertyDlg>();
        EXPECT_TRUE(m_page->Create(CP2PPropertyDlg::kTemplateId, m_harness.Window()));
        m_page->SetP2PProperty(m_property);
        m_harness.Show(m_page.get());
        m_harness.Activate();
        return *m_page;
    }
    // Goes through MapToPage, so the point follows the current scroll position and a click meets
    // the same box after scrolling.
    QPoint AreaCentre(int box, EP2PArea area) const { return m_page->MapToPage(P2PAreaRect(box, area).center()); }
    void ClickArea(int box, EP2PArea area)
    {
        QTest::mouseClick(m_page.get(), Qt::LeftButton, Qt::NoModifier, AreaCentre(box, area));
    }
    void MoveMouse(QPoint point)
    {
        // No button is held, so this is a plain hover. sendEvent runs the handler before it
        // returns, and the flags can be read right after.
        QMouseEvent move(QEvent::MouseMove, point, m_page->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(m_page.get(), &move);
    }
    void Wheel(int angle)
    {
        // The angle is in Qt's wheel units, where 120 is one notch and a negative value turns the
        // wheel towards the user.
        const QPoint at(500, 300);
        QWheelEvent wheel(at, m_page->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_page.get(), &wheel);
    }
    struct BarStep {
        QAbstractSlider::SliderAction action;
        int value;
    };
    // Each action moves the bar to its value.
    static void ExpectSteps(QScrollBar* bar, std::initializer_list<BarStep> steps)
    {
        for (const BarStep& step : steps) {
            bar->triggerAction(step.action);
            EXPECT_EQ(bar->value(), step.value) << "after action " << step.action;
        }
    }
    // At the bar's scrolled position, a click at the screen point meets the map point, and a
    // click on the box's To area opens that box's rule.
    void ExpectClicksFollowTheScroll(QPoint screen, QPoint map, int box)
    {
        // MapToPage takes a point of the map, so the first argument is the map position and the
        // second is where it lands on the page: with the map scrolled down by 420, (600, 480)
        // lands at 480 - 420 + 50 = 110.
        EXPECT_EQ(m_page->MapToPage(screen), map);
        ClickArea(box, EP2PArea::To);
        // Exactly one call is expected, so the test must not have opened the dialog before.
        ASSERT_EQ(m_calls.size(), 1u);
        EXPECT_EQ(m_calls[0].index, box);
    }
    // The page's pixel at the map point, as it paints now.
    QColor PixelAt(QPoint mapPoint) const { return m_page->grab().toImage().pixelColor(m_page->MapToPage(mapPoint)); }
    QStringList Messages()
    {
        QStringList texts;
        for (const PromptRequest& request : m_box.Recorder().Requests())
            texts.append(request.text);
        return texts;
    }

    CTestFolders m_folders;
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    // Both pointers are borrowed: m_group keeps the configuration, and the property belongs to its
    // slot 0.
    CDeviceConfig* m_config = nullptr;
    CDeviceP2PPropertyEx* m_property = nullptr;
    CPageHarness m_harness{QSize(1200, 724)};
    CBoxPrompter m_box{m_harness};
    std::unique_ptr<CP2PPropertyDlg> m_page;
    std::vector<DialogCall> m_calls;
    bool m_answer = true;
    // Lies outside the channels 0, 1, 2 of a three-rule list, so the rule made or changed by the
    // runner stands out there.
    int m_nextChannel = 9;
};

// The box shown for an empty list stands at index 0 and uses the same areas as a rule box, but its
// Delete and From areas do nothing. After the Add the page must hold a real box that points to the
// property's own rule, not to a copy.
TEST_F(P2PPropertyDlgTest, WithoutRulesTheEmptyBoxShowsPeerTextsNoIconsAndItsToAreaAdds)
{
    ASSERT_NE(m_property, nullptr);
    CP2PPropertyDlg& page = Open();
    EXPECT_EQ(page.BoxCount(), 0);
    ASSERT_NE(page.EmptyBox(), nullptr);
    EXPECT_TRUE(page.EmptyBox()->IsSelected());
    EXPECT_EQ(page.FromTextOf(*page.EmptyBox()), "Peer From");
    EXPECT_EQ(page.ToTextOf(*page.EmptyBox()), "Peer To");
    EXPECT_EQ(P2PRuleNumberText(page.EmptyBox()->Index()), "00");
    EXPECT_EQ(PixelAt(P2PAreaRect(0, EP2PArea::Delete).center()), QColor(Qt::white)) << "no minus icon";
    EXPECT_EQ(PixelAt(P2PAreaRect(0, EP2PArea::Insert).center()), QColor(Qt::white)) << "no plus icon";

    ClickArea(0, EP2PArea::Delete);
    ClickArea(0, EP2PArea::From);
    EXPECT_TRUE(m_calls.empty());
    ClickArea(0, EP2PArea::To);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].mode, EP2PRuleMode::Add);
    ASSERT_EQ(page.BoxCount(), 1) << "rebuilt after OK";
    EXPECT_EQ(page.Box(0).Rule(), m_property->GetRule(0));
    EXPECT_NE(PixelAt(P2PAreaRect(0, EP2PArea::Delete).center()), QColor(Qt::white)) << "a rule box has its icons";
}

TEST_F(P2PPropertyDlgTest, ClicksOnThreeRulesEditInsertOrAppend)
{
    // Plus on the last box asks for Add and on the others for Insert. Either way the new rule ends
    // up directly behind the clicked one.
    struct Row {
        const char* name;
        int box;
        EP2PArea area;
        EP2PRuleMode mode;
        std::vector<int> channels;
    } rows[] = {
        {"ToAreaEditsItsRule", 1, EP2PArea::To, EP2PRuleMode::Edit, {0, 9, 2}},
        {"PlusOfTheFirstInsertsAfterIt", 0, EP2PArea::Insert, EP2PRuleMode::Insert, {0, 9, 1, 2}},
        {"PlusOfAMiddleOneInsertsAfterIt", 1, EP2PArea::Insert, EP2PRuleMode::Insert, {0, 1, 9, 2}},
        {"PlusOfTheLastAppends", 2, EP2PArea::Insert, EP2PRuleMode::Add, {0, 1, 2, 9}},
    };
    for (const Row& row : rows) {
        // The property is shared by the rows, so the list is emptied and filled again before each
        // one.
        while (m_property->GetRuleCount() > 0)
            m_property->RemoveRule(m_property->GetRule(0));
        AddRules(3);
        m_calls.clear();
        CP2PPropertyDlg& page = Open();
        ClickArea(row.box, row.area);
        ASSERT_EQ(m_calls.size(), 1u) << row.name;
        EXPECT_EQ(m_calls[0].mode, row.mode) << row.name;
        // The index is compared only for Edit and Insert, where it names the clicked rule.
        if (row.mode != EP2PRuleMode::Add) {
            EXPECT_EQ(m_calls[0].index, row.box) << row.name;
        }
        EXPECT_EQ(Channels(), row.channels) << row.name;
        ASSERT_EQ(page.BoxCount(), static_cast<int>(row.channels.size())) << row.name;
        // After the rebuild the boxes have to be numbered from 0 without gaps and follow the
        // property's order, because a click is turned into a rule by the box index.
        for (int i = 0; i < page.BoxCount(); ++i) {
            EXPECT_EQ(page.Box(i).Index(), i) << row.name;
            EXPECT_EQ(page.Box(i).Rule(), m_property->GetRule(i)) << row.name;
        }
    }
    EXPECT_EQ(Messages(), QStringList());
}

TEST_F(P2PPropertyDlgTest, ACancelledDialogLeavesTheBoxes)
{
    AddRules(2);
    CP2PPropertyDlg& page = Open();
    // The address serves as a mark: an unchanged one shows that the page kept its boxes when the
    // dialog returned false.
    const CP2PRuleBox* before = &page.Box(0);
    m_answer = false;
    ClickArea(0, EP2PArea::Insert);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(Channels(), (std::vector<int>{0, 1}));
    EXPECT_EQ(&page.Box(0), before);
}

TEST_F(P2PPropertyDlgTest, TheMinusIconDeletesAtOnceAndTheBoxesBelowMoveUp)
{
    AddRules(3);
    CP2PPropertyDlg& page = Open();
    // Channels 0, 1, 2 become 0, 2, and the last rule's box takes index 1.
    ClickArea(1, EP2PArea::Delete);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(Messages(), QStringList()) << "no question";
    EXPECT_EQ(Channels(), (std::vector<int>{0, 2}));
    ASSERT_EQ(page.BoxCount(), 2);
    EXPECT_EQ(page.Box(1).Index(), 1);
    EXPECT_EQ(page.Box(1).Rule()->OutputChannel, 2);

    // The same place is clicked twice, since the second rule has moved up to index 0 after the
    // first delete.
    ClickArea(0, EP2PArea::Delete);
    ClickArea(0, EP2PArea::Delete);
    EXPECT_EQ(page.BoxCount(), 0);
    EXPECT_EQ(m_property->GetRuleCount(), 0);
    ClickArea(0, EP2PArea::Insert);
    ASSERT_EQ(m_calls.size(), 1u) << "the empty box's plus area appends";
    EXPECT_EQ(m_calls[0].mode, EP2PRuleMode::Add);
}

TEST_F(P2PPropertyDlgTest, AFullListRefusesAddAndInsertWithTheMaximumAndStillEdits)
{
    ASSERT_EQ(m_property->GetRuleQuantity(), 16);
    AddRules(16);
    CP2PPropertyDlg& page = Open();
    // The count is checked before the dialog, so a full list costs one message per click and the
    // runner is not reached.
    ClickArea(0, EP2PArea::Insert);
    ClickArea(2, EP2PArea::Insert);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(Messages(), QStringList({"The maximum number of Peer-to-Peer rule is 16.",
                                       "The maximum number of Peer-to-Peer rule is 16."}));
    // An edit does not lengthen the list and is let through at 16 rules.
    ClickArea(2, EP2PArea::To);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].mode, EP2PRuleMode::Edit);
    EXPECT_EQ(m_property->GetRule(2)->OutputChannel, 9);
    EXPECT_EQ(page.BoxCount(), 16);
}

// The From side comes from the rule alone, while the To side takes its address from the
// configuration's network setting and its model from the module in local slot 2.
TEST_F(P2PPropertyDlgTest, RuleBoxesNameTheRemoteModuleAndTheLocalSlot)
{
    NetworkOf(m_config)->SetIpAddress(QStringLiteral("192.168.127.254"));
    AddRules(1);
    CP2PPropertyDlg& page = Open();
    EXPECT_EQ(page.FromTextOf(page.Box(0)), "192.168.1.10\nSlot00 Model:N7600-C8A2\nDI CH-01");
    EXPECT_EQ(page.ToTextOf(page.Box(0)), "192.168.127.254\nSlot02 Model:X-D16\nDO CH-00");
}

TEST_F(P2PPropertyDlgTest, HeaderEditsStoreOrRefuseWithTheirMessages)
{
    // Each row names an edit and its settings field by member pointers, so one loop serves all
    // three. A refused value puts the stored one back in the edit, with one exception: an empty
    // heartbeat is refused but stays empty. An empty tolerance is accepted and stored as 0, still
    // showing nothing. Ten digits do not fit in 32 bits and must be refused like 70000.
    struct Row {
        const char* name;
        QLineEdit* (CP2PPropertyDlg::*edit)() const;
        uint32_t CP2PLinkSettings::*field;
        const char* typed;
        uint32_t stored;
        const char* shown;
        const char* message;
    } rows[] = {
        {"HeartbeatZero", &CP2PPropertyDlg::HeartbeatEdit, &CP2PLinkSettings::HeartbeatSec, "0", 0, "0", nullptr},
        {"HeartbeatLargest", &CP2PPropertyDlg::HeartbeatEdit, &CP2PLinkSettings::HeartbeatSec, "65535", 65535,
         "65535", nullptr},
        {"HeartbeatTooLarge", &CP2PPropertyDlg::HeartbeatEdit, &CP2PLinkSettings::HeartbeatSec, "65536", 5, "5",
         "The heartbeat should be between 0 and 65535."},
        {"HeartbeatEmptyStaysEmpty", &CP2PPropertyDlg::HeartbeatEdit, &CP2PLinkSettings::HeartbeatSec, "", 5, "",
         "The heartbeat should be between 0 and 65535."},
        {"ToleranceZero", &CP2PPropertyDlg::ToleranceEdit, &CP2PLinkSettings::NetDelayToleranceSec, "0", 0, "0",
         nullptr},
        {"ToleranceEmptyIsZero", &CP2PPropertyDlg::ToleranceEdit, &CP2PLinkSettings::NetDelayToleranceSec, "", 0, "",
         nullptr},
        {"ToleranceTooLarge", &CP2PPropertyDlg::ToleranceEdit, &CP2PLinkSettings::NetDelayToleranceSec, "99999", 10,
         "10", "The heartbeat tolerance should be between 0 and 65535."},
        {"PortStored", &CP2PPropertyDlg::PortEdit, &CP2PLinkSettings::Port, "8080", 8080, "8080", nullptr},
        {"PortZero", &CP2PPropertyDlg::PortEdit, &CP2PLinkSettings::Port, "0", 9300, "9300",
         "The port should be between 1 and 65535."},
        {"PortTooLarge", &CP2PPropertyDlg::PortEdit, &CP2PLinkSettings::Port, "70000", 9300, "9300",
         "The port should be between 1 and 65535."},
        {"PortEmpty", &CP2PPropertyDlg::PortEdit, &CP2PLinkSettings::Port, "", 9300, "9300",
         "The port should be between 1 and 65535."},
        {"TenDigits", &CP2PPropertyDlg::PortEdit, &CP2PLinkSettings::Port, "9999999999", 9300, "9300",
         "The port should be between 1 and 65535."},
    };
    for (const Row& row : rows) {
        // Back to the defaults 5, 10 and 9300 before the page opens, so the first check of the
        // edit also proves that the page loaded them.
        m_property->GetPortRef() = CP2PLinkSettings{};
        m_box.Recorder().Clear();
        CP2PPropertyDlg& page = Open();
        QLineEdit* edit = (page.*row.edit)();
        EXPECT_EQ(edit->text(), QString::number(m_property->GetPortRef().*row.field)) << row.name;
        m_harness.Focus(edit);
        m_harness.Retype(edit, QString::fromLatin1(row.typed));
        // The field is compared only after the focus has left, which is when the edit is checked
        // and stored.
        m_harness.Leave();
        EXPECT_EQ(m_property->GetPortRef().*row.field, row.stored) << row.name;
        EXPECT_EQ(edit->text(), row.shown) << row.name;
        EXPECT_EQ(Messages(), row.message ? QStringList{row.message} : QStringList()) << row.name;
    }
}

// 70000 is too large for each of the three fields, so every Enter must bring exactly one message,
// three in all. A valid port then goes in without a fourth.
TEST_F(P2PPropertyDlgTest, EnterMovesTheFocusToThePageSoTheCheckRuns)
{
    CP2PPropertyDlg& page = Open();
    for (QLineEdit* edit : {page.HeartbeatEdit(), page.ToleranceEdit(), page.PortEdit()}) {
        m_harness.Focus(edit);
        m_harness.Retype(edit, QStringLiteral("70000"));
        m_harness.PressEnter();
        EXPECT_TRUE(page.hasFocus());
    }
    EXPECT_EQ(m_box.Count(), 3u);
    EXPECT_EQ(m_property->GetPortRef().Port, 9300u);
    m_harness.Focus(page.PortEdit());
    m_harness.Retype(page.PortEdit(), QStringLiteral("502"));
    m_harness.PressEnter();
    EXPECT_EQ(m_property->GetPortRef().Port, 502u);
    EXPECT_EQ(m_box.Count(), 3u);
}

TEST_F(P2PPropertyDlgTest, HeaderEditsStandInTheirPlacesOfTheDisplayClass)
{
    CP2PPropertyDlg& page = Open();
    // The class is taken from the screen the test runs on, so the expected places hold on any
    // display.
    int dpiClass = 0;
    GetScreenDpi(dpiClass);
    const auto layout = P2PHeaderLayout(dpiClass);
    EXPECT_EQ(page.HeartbeatEdit()->geometry(), layout[kP2PHeartbeatEdit]);
    EXPECT_EQ(page.ToleranceEdit()->geometry(), layout[kP2PToleranceEdit]);
    EXPECT_EQ(page.PortEdit()->geometry(), layout[kP2PPortEdit]);
}

TEST_F(P2PPropertyDlgTest, TheMapScrollsByBarStepsAndTheWheel)
{
    AddRules(5);
    CP2PPropertyDlg& page = Open();
    QScrollBar* bar = page.VerticalBar();
    ASSERT_FALSE(bar->isHidden());
    // Five boxes make a range of 5 * 200 = 1000, and with a page of 200 the last position is 1000
    // - 200 + 1 = 801. A single step is 20 and a page step 200.
    EXPECT_EQ(bar->maximum(), 801);
    ExpectSteps(bar, {{QAbstractSlider::SliderSingleStepAdd, 20},
                      {QAbstractSlider::SliderPageStepAdd, 220},
                      {QAbstractSlider::SliderSingleStepSub, 200}});
    Wheel(-120);
    EXPECT_EQ(bar->value(), 400) << "towards the user scrolls down";
    Wheel(120);
    EXPECT_EQ(bar->value(), 200);
    // The first of these brings 200 to 0, and the second must stop there.
    Wheel(120);
    Wheel(120);
    EXPECT_EQ(bar->value(), 0);

    // A click meets the box under it at the scrolled position.
    bar->setValue(420);
    ExpectClicksFollowTheScroll(QPoint(600, 480), QPoint(600, 110), 3);
}

TEST_F(P2PPropertyDlgTest, TheHorizontalBarShowsOnlyBelow1010PixelsAndScrollsByTen)
{
    AddRules(2);
    CP2PPropertyDlg& page = Open();
    const int barWidth = page.VerticalBar()->width();
    struct Row {
        int clientWidth;
        bool shown;
    } rows[] = {{1010, false}, {1009, true}, {700, true}, {1300, false}};
    for (const Row& row : rows) {
        // The vertical bar takes its width out of the page, so it is added here to make the client
        // area exactly the width in the row.
        page.resize(row.clientWidth + barWidth, page.height());
        EXPECT_EQ(page.ClientSize().width(), row.clientWidth);
        EXPECT_EQ(!page.HorizontalBar()->isHidden(), row.shown) << row.clientWidth;
    }
    page.resize(700 + barWidth, page.height());
    QScrollBar* bar = page.HorizontalBar();
    // At 700 pixels the range is 1060 - 700 = 360, and with a page of 10 the maximum is 360 - 10 +
    // 1 = 351.
    EXPECT_EQ(bar->maximum(), 351);
    ExpectSteps(bar, {{QAbstractSlider::SliderSingleStepAdd, 10},
                      {QAbstractSlider::SliderPageStepAdd, 20},
                      {QAbstractSlider::SliderPageStepSub, 10}});
    bar->setValue(300);
    ExpectClicksFollowTheScroll(QPoint(600, 80), QPoint(300, 130), 1);
}

TEST_F(P2PPropertyDlgTest, TheToAreaFillsWhileTheMouseIsOverIt)
{
    AddRules(2);
    CP2PPropertyDlg& page = Open();
    // Left of the area's text, inside its picture's fill.
    const QPoint inTo = P2PAreaRect(1, EP2PArea::To).topLeft() + QPoint(8, 25);
    // The pixel is read before, during and after the hover, so the fill must both appear and go
    // away again.
    const QColor plain = PixelAt(inTo);
    EXPECT_EQ(plain, QColor(Qt::white));
    MoveMouse(page.MapToPage(inTo));
    EXPECT_TRUE(page.Box(1).IsOverTo());
    EXPECT_FALSE(page.Box(0).IsOverTo());
    const QColor hovered = PixelAt(inTo);
    EXPECT_NE(hovered, plain);
    EXPECT_GT(hovered.blue(), hovered.red()) << "a blue fill";
    EXPECT_EQ(PixelAt(P2PAreaRect(0, EP2PArea::To).topLeft() + QPoint(8, 25)), plain) << "the other box stays";

    MoveMouse(page.MapToPage(P2PAreaRect(1, EP2PArea::From).center()));
    EXPECT_FALSE(page.Box(1).IsOverTo());
    EXPECT_TRUE(page.Box(1).IsOverFrom());
    EXPECT_EQ(PixelAt(inTo), plain);
}

TEST_F(P2PPropertyDlgTest, APageWithoutPropertyHoldsNoBoxAndIgnoresClicksAndEdits)
{
    AddRules(3);
    CP2PPropertyDlg& page = Open();
    ASSERT_EQ(page.BoxCount(), 3);
    // Without a property the page drops its boxes and empties its edits. The 0 typed below would
    // bring the port message on a normal page; here it must pass silently.
    page.SetP2PProperty(nullptr);
    EXPECT_EQ(page.P2PProperty(), nullptr);
    EXPECT_EQ(page.BoxCount(), 0);
    EXPECT_EQ(page.PortEdit()->text(), "");
    ClickArea(0, EP2PArea::To);
    ClickArea(0, EP2PArea::Insert);
    EXPECT_TRUE(m_calls.empty());
    m_harness.Focus(page.PortEdit());
    m_harness.Retype(page.PortEdit(), QStringLiteral("0"));
    m_harness.Leave();
    EXPECT_EQ(m_box.Count(), 0u);
    EXPECT_FALSE(page.grab().isNull());

    // The same property can be handed over again, and boxes and texts come back from it: 9300
    // shows that the 0 was not stored anywhere.
    page.SetP2PProperty(m_property);
    EXPECT_EQ(page.BoxCount(), 3);
    EXPECT_EQ(page.PortEdit()->text(), "9300");
}

} // namespace
