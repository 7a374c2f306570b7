// The canvas's number edit on a shipped model: its key filter, the format and sign refusals, and
// the write into the store object the condition's engine object names, converted by the store's
// own data type, refused when it does not fit, and nothing written when the read fails.

#include "DataCenter.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "RecordingPrompter.h"
#include "RuleItems.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <gtest/gtest.h>

namespace {

// Commits typed text through the rule page and reads the store back to see what really changed.
// SetUp loads the model profiles, builds a configuration, creates the page, starts the store and
// aims the edit at condition 0 of rule 0. Compare then replaces that condition, CommitNumberEdit
// parses and writes, and Stored asks the same condition for its object, so both follow one
// address. Prompts are collected by the recording prompter.
class NumberEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFolder(QString());
        // A failed ASSERT in SetUp skips the test body, so the tests may use m_config and m_rules
        // without checking them again.
        ASSERT_GT(LoadModelProfiles(), 0);
        m_config = m_group.AddDeviceConfig(QStringLiteral("N7600-C8A2"));
        ASSERT_NE(m_config, nullptr);
        m_rules = dynamic_cast<CTFproperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropTapflow));
        ASSERT_NE(m_rules, nullptr);
        m_rules->CreatePage(990, 600);
        ASSERT_EQ(m_config->InitDataCenter(), 0);
        m_rules->SetNumberEditTarget(0, 0);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed set-up and after a test that has already shut the
        // store down, so this call must cope with a store that is not running.
        DataCenter_Deinit();
        FreeModelProfiles();
    }

    // Condition 0 compares the first channel of that channel type with the given kind.
    void Compare(int kind, int channelType)
    {
        TFConditionData data;
        data.TriggerType = kTFTriggerComparison;
        data.Kind = kind;
        data.slot = 0;
        data.SourceSlot = m_config->GetSlot(0);
        auto* io = dynamic_cast<CDeviceIOProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropIO));
        // The first channel of the type wins. A type of -1 skips the search and leaves the default
        // channel, as the power voltage rows need, since that value belongs to the slot and not to
        // a channel.
        for (uint32_t i = 0; io && channelType >= 0 && i < io->GetChannelCount(); ++i) {
            if (io->GetChannel(i)->GetType() == channelType) {
                data.SourceChannel = static_cast<int>(i);
                break;
            }
        }
        PutCondition(*m_rules->FindRule(0), 0, data);
    }
    DataCenterValue Stored()
    {
        int slot = 0;
        int type = 0;
        int index = 0;
        m_rules->FindRule(0)->FindTrigger(0)->GetSourceObject(slot, type, index);
        // The value starts zeroed because a failed read is reported by EXPECT without stopping,
        // and the caller still receives something defined.
        DataCenterValue v{};
        EXPECT_EQ(DataCenter_GetValues(static_cast<uint8_t>(slot), type, static_cast<uint16_t>(index), 1, &v), 0);
        return v;
    }

    CRecordingPrompter m_prompter;
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    // This pointer and m_rules point into the configuration held by m_group and are not deleted
    // here.
    CDeviceConfig* m_config = nullptr;
    CTFproperty* m_rules = nullptr;
};

TEST_F(NumberEditTest, TheKeyFilterTakesDigitsSignPointAndEditingKeys)
{
    for (int key : {int(Qt::Key_0), int(Qt::Key_9), int(Qt::Key_Minus), int(Qt::Key_Period), int(Qt::Key_Backspace),
                    int(Qt::Key_Return), int(Qt::Key_Enter)})
        EXPECT_FALSE(m_rules->FilterNumberEditKey(key)) << key;
    EXPECT_EQ(m_prompter.Count(), 0u);
    // True means the key is swallowed. Each refused key prompts once, which gives the count of two
    // below; Escape is refused like a letter.
    EXPECT_TRUE(m_rules->FilterNumberEditKey(Qt::Key_A));
    EXPECT_TRUE(m_rules->FilterNumberEditKey(Qt::Key_Escape));
    ASSERT_EQ(m_prompter.Count(), 2u);
    EXPECT_EQ(m_prompter.Last().text, "Please enter number");
}

TEST_F(NumberEditTest, CommitsByTheStoresTypeAndRefusesWhatDoesNotFit)
{
    struct Row {
        const char* name;
        int kind;
        int channelType;
        const char* text;
        // 0 means written and 1 means refused silently; a larger number is also the id of the
        // message shown. The sign rule is not just a matter of data type: the float register takes
        // -2.5, but the power voltage, also a float, refuses -1 with 60102.
        int result;
        uint8_t dataType; // of the object, when written
    } rows[] = {
        {"word register", kTFCompareIR, kIoTypeIR, "65535", 0, DATACENTER_DT_UINT16},
        {"word register, too wide", kTFCompareIR, kIoTypeIR, "65536", 2108, 0},
        {"word register, negative", kTFCompareIR, kIoTypeIR, "-1", 60102, 0},
        {"word register, a fraction", kTFCompareIR, kIoTypeIR, "5.5", 2108, 0},
        {"float register, negative", kTFCompareFIR, kIoTypeFIR, "-2.5", 0, DATACENTER_DT_FLOAT},
        {"double-word register", kTFCompareDWIR, kIoTypeDWIR, "4294967295", 0, DATACENTER_DT_UINT32},
        {"power voltage", kTFComparePowerVoltage, -1, "23.75", 0, DATACENTER_DT_FLOAT},
        {"power voltage, negative", kTFComparePowerVoltage, -1, "-1", 60102, 0},
        {"not a number", kTFCompareIR, kIoTypeIR, "12a", 2108, 0},
        {"two points", kTFCompareFIR, kIoTypeFIR, "1.2.3", 2108, 0},
        {"a point after the sign", kTFCompareFIR, kIoTypeFIR, "-.5", 2108, 0},
        {"a sign alone", kTFCompareFIR, kIoTypeFIR, "-", 2108, 0},
        {"nothing typed", kTFCompareIR, kIoTypeIR, "", 1, 0},
    };
    for (const Row& row : rows) {
        Compare(row.kind, row.channelType);
        // Rows share one store and leave their values behind, so the reference is read anew for
        // each row. After 65535 is written, a refused 65536 must leave 65535 and not the 0 it
        // would wrap to.
        const DataCenterValue before = Stored();
        m_prompter.Clear();
        EXPECT_EQ(m_rules->CommitNumberEdit(QString::fromLatin1(row.text)), row.result) << row.name;
        const DataCenterValue after = Stored();
        if (row.result == 0) {
            EXPECT_EQ(after.dataType, row.dataType) << row.name;
            EXPECT_EQ(m_prompter.Count(), 0u) << row.name;
        } else {
            EXPECT_EQ(after.value.u32, before.value.u32) << row.name;
            EXPECT_EQ(m_prompter.Count(), row.result == 1 ? 0u : 1u) << row.name;
            if (row.result > 1) {
                EXPECT_EQ(m_prompter.Last().stringId, row.result) << row.name;
            }
        }
    }
    // The table checks only the data type of a successful write. These two commits check the
    // stored number as well; -2.5 has an exact float form, so equality is fair.
    Compare(kTFCompareIR, kIoTypeIR);
    m_rules->CommitNumberEdit(QStringLiteral("123"));
    EXPECT_EQ(Stored().value.u16, 123);
    Compare(kTFCompareFIR, kIoTypeFIR);
    m_rules->CommitNumberEdit(QStringLiteral("-2.5"));
    EXPECT_EQ(Stored().value.f32, -2.5f);
}

TEST_F(NumberEditTest, NothingIsWrittenWhenTheReadFailsOrNoConditionIsServed)
{
    Compare(kTFCompareIR, kIoTypeIR);
    // No condition is set at position 5, so the commit ends with the silent result 1.
    m_rules->SetNumberEditTarget(0, 5);
    EXPECT_EQ(m_rules->CommitNumberEdit(QStringLiteral("7")), 1);
    m_rules->SetNumberEditTarget(0, 0);
    // The target is valid again and condition 0 is set, so the second refusal can come only from
    // the failed read of the stopped store.
    DataCenter_Deinit();
    EXPECT_EQ(m_rules->CommitNumberEdit(QStringLiteral("7")), 1);
    EXPECT_EQ(m_prompter.Count(), 0u);
}

} // namespace
