/*
 * Prepares a configuration in a folder of the test's own and gives the tests short ways to put
 * serial tags on a port and to name them from other settings. Those settings name a tag by port
 * and entry position, not by pointer, so the UseIn methods store that pair and the Entries methods
 * read the positions back after a page has changed the list. MakeConfig has to run before the
 * other helpers, as they go through m_config to slot 0.
 */
#include "SerialPageFixture.h"

#include "TFRule.h"
#include "TFTrigger.h"
#include "TFproperty.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/DeviceVOPCProperty.h"

SerialPageTest::SerialPageTest()
{
    // The shipped model files, copied beside the test's own ones.
    SetProgramFolder(QString());
    const QString shipped = ProgramFolder() + QStringLiteral("/Model/N7600-C8A2.ini");
    m_folders.WriteFile(QStringLiteral("program/Model/N7600-C8A2.ini"), CTestFolders::ReadFile(shipped));
    // The shipped path has to be taken before this switch. From here on a model file that a test
    // writes into its own folder is found by the next LoadModelProfiles.
    SetProgramFolder(m_folders.ProgramFolder());
    LoadModelProfiles();
    m_group = std::make_unique<CDeviceConfigGroup>(QStringLiteral("Group 1"));
}

SerialPageTest::~SerialPageTest() = default;

CDeviceConfig* SerialPageTest::MakeConfig(const QString& model)
{
    // Loaded again so that a model file written since the constructor ran can be named here.
    LoadModelProfiles();
    m_config = m_group->AddDeviceConfig(model);
    return m_config;
}

CDeviceSerialSettingProperty* SerialPageTest::Serial() const
{
    return dynamic_cast<CDeviceSerialSettingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropSerial));
}

CSerialPortSetting* SerialPageTest::Port(int index) const
{
    return Serial()->GetPort(index);
}

CSerialTagSetting* SerialPageTest::AddTag(int port, const QString& name, int length, int type, int functionCode)
{
    auto head = std::make_unique<CSerialTagSetting>();
    head->TagName = name;
    head->Length = length;
    head->TagType = type;
    head->FunctionCode = functionCode;
    head->DataConversion = type == 3 ? 3 : 1;
    // The pointer is kept before the move because head is empty afterwards. A tag of length 3
    // takes three entries in the list; the one returned is the first.
    CSerialTagSetting* added = head.get();
    Port(port)->GetTagList().AppendRun(std::move(head));
    return added;
}

QStringList SerialPageTest::EntryNames(int port) const
{
    QStringList names;
    const CSerialTagList& tags = Port(port)->GetTagList();
    for (int i = 0; i < tags.GetCount(); ++i)
        names.append(tags.GetAt(i)->TagName);
    return names;
}

void SerialPageTest::UseInDataLogging(int port, int entry)
{
    auto* logging = dynamic_cast<CDeviceDataLoggingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropDataLogging));
    // A failed ASSERT ends only this helper, not the test that called it.
    ASSERT_NE(logging, nullptr);
    // Later calls add to the same first profile, whatever the port, so the tags keep the order of
    // the calls.
    if (logging->GetProfileCount() == 0) {
        auto profile = std::make_unique<CDataLogProfile>();
        profile->Name = QStringLiteral("LOG1");
        logging->AddProfile(std::move(profile));
    }
    auto tag = std::make_unique<DataLoggingTag>();
    tag->selected = 1;
    tag->IsSerial = 1;
    tag->ChannelOrPort = port;
    tag->TypeOrIndex = entry;
    logging->GetProfile(0)->Tags.push_back(std::move(tag));
}

void SerialPageTest::UseInTagPush(int port, int entry)
{
    auto* push = dynamic_cast<CDeviceVOPCProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropVOPC));
    ASSERT_NE(push, nullptr);
    CTagSetting* tag = push->FindSerialTag(port, entry);
    ASSERT_NE(tag, nullptr);
    tag->selected = 1;
}

CTFTrigger* SerialPageTest::UseInRule(int port, int entry, bool comparison)
{
    CTFproperty* rules = Rules();
    CTFRule* rule = rules->GetRuleCount() ? rules->FindRule(0) : rules->AddFirstRule();
    // A new rule comes with its first condition.
    const int ownId = m_nextOwnId++;
    // The ids count up through the test, so each call gets a condition of its own. One that is
    // already there, such as the first of a new rule, is used instead of added.
    CTFTrigger* trigger = rule->FindTrigger(ownId) ? rule->FindTrigger(ownId) : rule->AddTrigger(ownId);
    // EXPECT with a return, as a gtest ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(trigger, nullptr);
    if (!trigger)
        return nullptr;
    TFConditionData& data = *trigger->GetConditionData();
    data.TriggerType = comparison ? kTFTriggerComparison : kTFTriggerEvent;
    data.Kind = comparison ? int(kTFCompareSerialTag) : int(kTFEventSerialTag);
    data.SerialPort = port;
    data.SerialTag = entry;
    // RuleEntries skips conditions that are not configured.
    trigger->SetConfigured(1);
    return trigger;
}

std::vector<int> SerialPageTest::DataLoggingEntries(int port) const
{
    std::vector<int> entries;
    auto* logging = dynamic_cast<CDeviceDataLoggingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropDataLogging));
    for (int p = 0; logging && p < logging->GetProfileCount(); ++p) {
        for (const auto& tag : logging->GetProfile(uint32_t(p))->Tags) {
            if (tag->IsSerial && tag->selected && tag->ChannelOrPort == port)
                entries.push_back(tag->TypeOrIndex);
        }
    }
    return entries;
}

std::vector<int> SerialPageTest::TagPushEntries(int port) const
{
    std::vector<int> entries;
    auto* push = dynamic_cast<CDeviceVOPCProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropVOPC));
    // Goes by position, so the result is ascending, whatever the order in which the tags were
    // selected.
    for (int i = 0; push && i < push->GetSerialTagCount(); ++i) {
        if (const CTagSetting* tag = push->FindSerialTag(port, i); tag && tag->selected)
            entries.push_back(i);
    }
    return entries;
}

std::vector<int> SerialPageTest::RuleEntries(int port) const
{
    std::vector<int> entries;
    CTFproperty* rules = Rules();
    CTFRule* rule = rules && rules->GetRuleCount() ? rules->FindRule(0) : nullptr;
    // Only ids 0 to 7 of the first rule are looked at, so a test must keep its conditions within
    // them. The result is in id order: uses made of entry 6 and then entry 3 come back as 6, 3.
    for (int id = 0; rule && id < 8; ++id) {
        const CTFTrigger* trigger = rule->FindTrigger(id);
        if (trigger && trigger->IsConfigured() && trigger->GetConditionData()->SerialPort == port)
            entries.push_back(trigger->GetConditionData()->SerialTag);
    }
    return entries;
}

CTFproperty* SerialPageTest::Rules() const
{
    return dynamic_cast<CTFproperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropTapflow));
}
