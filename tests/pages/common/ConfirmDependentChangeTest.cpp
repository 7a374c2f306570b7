// The confirmation before a channel changes type, against the real properties of a two-
// configuration project: what depends on the channel is listed, Cancel leaves everything, OK
// removes it and the user's log gets what the removal pass reports.

#include "ConfirmDependentChange.h"

#include "ModelTestSupport.h"
#include "RecordingLog.h"
#include "ShellTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "GroupMgr.h"
#include "StringTable.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/IOChannelSetting.h"
#include "properties/P2PRule.h"

#include <gtest/gtest.h>

namespace {

// DI 0-1, DO 0-1 (positions 2 and 3), VC 0-1 (positions 4 and 5).
const char kMainIO[] = "\n[IOSetting]\nChannelCount=6\nChannel1=0\nChannel2=0\nChannel3=1\nChannel4=1\n"
                       "Channel5=8\nChannel6=8\n\n[P2P]\nCount=16\nPort=9400\n";
constexpr int kDo0 = 2;
constexpr int kDi1 = 1;

class ConfirmDependentChangeTest : public ModelTest {
protected:
    ConfirmDependentChangeTest()
    {
        TestModel main = MakeModel(QStringLiteral("C-MAIN"), QStringLiteral("C-Main"), {"GeneralInfo", "IO Setting"}, 1);
        main.extra = QString::fromLatin1(kMainIO);
        AddModel(main);
        CDeviceConfigGroup* group = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group 1"));
        m_config = group->AddDeviceConfig(QStringLiteral("C-MAIN"));
        m_other = group->AddDeviceConfig(QStringLiteral("C-MAIN"));
    }
    ~ConfirmDependentChangeTest() override { CGroupMgr::ReleaseInstance(); }

    static CDeviceIOProperty* IO(CDeviceConfig* config)
    {
        return dynamic_cast<CDeviceIOProperty*>(config->GetSlot(0)->GetPropertyByType(kPropIO));
    }
    static CDeviceP2PPropertyEx* P2P(CDeviceConfig* config)
    {
        return dynamic_cast<CDeviceP2PPropertyEx*>(config->GetSlot(0)->GetPropertyByType(kPropP2P));
    }
    IOVirtualSettings& Vc(int index) { return IO(m_config)->FindChannel(kIoKindVC, index)->Virtual(); }
    static void AddRule(CDeviceConfig* config, int outputType, int outputChannel)
    {
        auto rule = std::make_unique<CP2PRule>();
        rule->LocalSlot = 0;
        rule->OutputType = outputType;
        rule->OutputChannel = outputChannel;
        ASSERT_EQ(P2P(config)->AddRule(rule), 0);
    }
    // VC 1 reads DO 0 of the main unit; the second rule of this configuration (numbered 1 in
    // the lines) and the only rule of the other one drive their own DO 0.
    void AddDependants()
    {
        Vc(1).enable = 1;
        Vc(1).sourceSlot = 0;
        Vc(1).sourceChannel = kDo0;
        Vc(1).operation = 3;
        AddRule(m_config, kP2PKindDO, 1);
        AddRule(m_config, kP2PKindDO, 0);
        AddRule(m_other, kP2PKindDO, 0);
    }
    bool ChangeDo0ToPulse(ILogSink* log) { return ConfirmChannelTypeChange(*m_config, 0, kDo0, kIoTypePulse, log); }

    CFakeShellDialogs m_dialogs;
    CRecordingLog m_log;
    CDeviceConfig* m_config = nullptr;
    CDeviceConfig* m_other = nullptr;
};

TEST_F(ConfirmDependentChangeTest, NothingDependsGoesAheadWithoutDialogOrLog)
{
    AddDependants();
    EXPECT_TRUE(ConfirmChannelTypeChange(*m_config, 0, kDi1, kIoTypeCounter, &m_log));
    EXPECT_EQ(m_dialogs.conflictRuns, 0);
    EXPECT_TRUE(m_log.Lines().isEmpty());
    EXPECT_EQ(P2P(m_config)->GetRuleCount(), 2);
}

TEST_F(ConfirmDependentChangeTest, TheVirtualChannelAndTheOwnRuleAreListedUnderTheChannelModeTexts)
{
    AddDependants();
    m_dialogs.conflictAnswer = false;
    ChangeDo0ToPulse(&m_log);
    ASSERT_EQ(m_dialogs.conflictRuns, 1);
    EXPECT_EQ(m_dialogs.conflictCaption, LoadStr(600));
    EXPECT_EQ(m_dialogs.conflictTitle, LoadStr(585));
    ASSERT_EQ(m_dialogs.conflictLines.size(), 2) << m_dialogs.conflictLines.join(u'|').toStdString();
    EXPECT_TRUE(m_dialogs.conflictLines[0].startsWith(QStringLiteral("[Virtual Channel] ")));
    EXPECT_TRUE(m_dialogs.conflictLines[0].contains(QStringLiteral("1: ")));
    // The check names the second rule with the "already configured" text; the other configuration's
    // rule drives that configuration's own DO 0 and is not this channel's.
    EXPECT_EQ(m_dialogs.conflictLines[1], QStringLiteral("[P2P] ") + LoadStr(592).replace(QStringLiteral("%d"), QStringLiteral("1")));
}

TEST_F(ConfirmDependentChangeTest, CancelChangesNothing)
{
    AddDependants();
    m_dialogs.conflictAnswer = false;
    EXPECT_FALSE(ChangeDo0ToPulse(&m_log));
    EXPECT_EQ(Vc(1).sourceChannel, kDo0);
    EXPECT_EQ(Vc(1).enable, 1);
    EXPECT_EQ(P2P(m_config)->GetRuleCount(), 2);
    EXPECT_EQ(P2P(m_other)->GetRuleCount(), 1);
    EXPECT_EQ(IO(m_config)->GetChannel(kDo0)->GetType(), kIoTypeDO);
    EXPECT_TRUE(m_log.Lines().isEmpty());
}

TEST_F(ConfirmDependentChangeTest, OkRemovesTheDependantsAndLogsWhatTheRemovalReported)
{
    AddDependants();
    EXPECT_TRUE(ChangeDo0ToPulse(&m_log));
    EXPECT_EQ(Vc(1).sourceChannel, -1);
    EXPECT_EQ(Vc(1).enable, 0);
    ASSERT_EQ(P2P(m_config)->GetRuleCount(), 1);
    EXPECT_EQ(P2P(m_config)->GetRule(0)->OutputChannel, 1);
    EXPECT_EQ(P2P(m_other)->GetRuleCount(), 1);
    // The flow asks; the page changes the channel itself.
    EXPECT_EQ(IO(m_config)->GetChannel(kDo0)->GetType(), kIoTypeDO);

    const QStringList logged = m_log.Lines();
    ASSERT_EQ(logged.size(), 2) << logged.join(u'|').toStdString();
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("[Virtual Channel] ")));
    EXPECT_NE(logged[0], m_dialogs.conflictLines[0]) << "the removal's own line, not the check's";
    EXPECT_EQ(logged[1], QStringLiteral("[P2P] ") + LoadStr(590).replace(QStringLiteral("%d"), QStringLiteral("1")));
}

TEST_F(ConfirmDependentChangeTest, WithoutALogPaneTheChangeIsStillMade)
{
    AddDependants();
    EXPECT_TRUE(ChangeDo0ToPulse(nullptr));
    EXPECT_EQ(Vc(1).sourceChannel, -1);
    EXPECT_EQ(P2P(m_config)->GetRuleCount(), 1);
}

TEST_F(ConfirmDependentChangeTest, TheOtherConfigurationsRuleFollowsItsOwnChannel)
{
    AddDependants();
    EXPECT_TRUE(ConfirmChannelTypeChange(*m_other, 0, kDo0, kIoTypePulse, &m_log));
    EXPECT_EQ(m_dialogs.conflictLines.size(), 1);
    EXPECT_EQ(P2P(m_other)->GetRuleCount(), 0);
    EXPECT_EQ(P2P(m_config)->GetRuleCount(), 2);
    EXPECT_EQ(Vc(1).sourceChannel, kDo0) << "a virtual channel reads its own configuration's channels";
}

TEST_F(ConfirmDependentChangeTest, AMainUnitWithoutPeerToPeerIsPassedOver)
{
    TestModel plain = MakeModel(QStringLiteral("C-PLAIN"), QStringLiteral("C-Plain"), {"IO Setting"});
    plain.extra = QString::fromLatin1(kMainIO);
    AddModel(plain);
    CDeviceConfig* plainConfig = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("C-PLAIN"));
    ASSERT_EQ(P2P(plainConfig), nullptr);
    AddDependants();
    QStringList lines;
    NotifyGroupP2PChannelTypeChanged(1, m_config->GetGUID(), 0, kDo0, kIoTypePulse, lines);
    EXPECT_EQ(lines.size(), 1);
}

// The same confirmation serves any pair of passes, with the caller's texts.
TEST_F(ConfirmDependentChangeTest, AnyPassesGoThroughTheSameConfirmation)
{
    int applied = 0;
    const DependencyPass check = [](QStringList& lines) { lines.append(QStringLiteral("[Serial Tag] Tag 3")); };
    const DependencyPass apply = [&applied](QStringList& lines) {
        ++applied;
        lines.append(QStringLiteral("[Serial Tag] Tag 3 removed"));
    };
    EXPECT_TRUE(ConfirmDependentChange(check, apply, QStringLiteral("Caption"), QStringLiteral("Title"), &m_log));
    EXPECT_EQ(m_dialogs.conflictCaption, QStringLiteral("Caption"));
    EXPECT_EQ(m_dialogs.conflictTitle, QStringLiteral("Title"));
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(m_log.Lines(), QStringList{QStringLiteral("[Serial Tag] Tag 3 removed")});
}

// Several changes made together: every list is confirmed before any of them is applied.
TEST_F(ConfirmDependentChangeTest, SeveralChangesAreAllConfirmedBeforeAnyIsApplied)
{
    QStringList order;
    auto change = [&order](const QString& name, bool lists) {
        return DependentChange{[name, lists](QStringList& lines) {
                                   if (lists)
                                       lines.append(QStringLiteral("[Rule] ") + name);
                               },
                               [name, &order](QStringList& lines) {
                                   order.append(name);
                                   lines.append(name + QStringLiteral(" applied"));
                               },
                               name + QStringLiteral(" caption"), name + QStringLiteral(" title")};
    };
    // A Cancel at the first list stops before the second is asked and before anything is applied.
    m_dialogs.conflictAnswer = false;
    EXPECT_FALSE(ConfirmDependentChanges({change(QStringLiteral("first"), true), change(QStringLiteral("second"), true)}, &m_log));
    EXPECT_EQ(m_dialogs.conflictRuns, 1);
    EXPECT_TRUE(order.isEmpty());
    EXPECT_TRUE(m_log.Lines().isEmpty());

    // OK: a change whose check lists nothing asks nothing, and every apply pass runs in order.
    m_dialogs.conflictAnswer = true;
    m_dialogs.conflictRuns = 0;
    EXPECT_TRUE(ConfirmDependentChanges({change(QStringLiteral("first"), false), change(QStringLiteral("second"), true)}, &m_log));
    EXPECT_EQ(m_dialogs.conflictRuns, 1);
    EXPECT_EQ(m_dialogs.conflictCaption, QStringLiteral("second caption"));
    EXPECT_EQ(order, (QStringList{"first", "second"}));
    EXPECT_EQ(m_log.Lines(), (QStringList{"first applied", "second applied"}));
}

} // namespace
