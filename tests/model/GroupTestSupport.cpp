/*
 * Sets up a project group in which two configurations share one model key, and helps tests reach
 * and fill their peer-to-peer rules. The model is added first, then the group and configurations
 * are made in a newly obtained group manager.
 */
#include "GroupTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "GroupMgr.h"
#include "ResultCodes.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/P2PRule.h"

TwoConfigGroupTest::TwoConfigGroupTest()
{
    TestModel main = MakeModel(kMainKey, QStringLiteral("G-Main"), {"GeneralInfo", "IO Setting"}, 1);
    // The arg call binds to the last literal alone, so Count becomes 8 and the preceding sections
    // are not scanned for placeholders.
    main.extra = EveryKindIOSection() + AiRangeSection() + QStringLiteral("\n[P2P]\nCount=%1\nPort=9400\n").arg(kP2PRuleCount);
    AddModel(main);
    CGroupMgr::ReleaseInstance();
    m_projectGroup = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group 1"));
    m_first = m_projectGroup->AddDeviceConfig(kMainKey);
    m_second = m_projectGroup->AddDeviceConfig(kMainKey);
}

TwoConfigGroupTest::~TwoConfigGroupTest()
{
    CGroupMgr::ReleaseInstance();
}

// Yields null for a null config, a missing slot 0 or a property of another class.
CDeviceP2PPropertyEx* TwoConfigGroupTest::P2POf(CDeviceConfig* config)
{
    CDeviceConfigSlot* slot = config ? config->GetSlot(0) : nullptr;
    return slot ? dynamic_cast<CDeviceP2PPropertyEx*>(slot->GetPropertyByType(kPropP2P)) : nullptr;
}

CP2PRule* AddP2PRule(CDeviceP2PPropertyEx* p2p, int localSlot, int outputType, int outputChannel, int inputType)
{
    auto rule = std::make_unique<CP2PRule>();
    rule->LocalSlot = localSlot;
    rule->OutputType = outputType;
    rule->OutputChannel = outputChannel;
    rule->InputType = inputType;
    // Taken before AddRule, which receives the unique_ptr itself by reference and can empty it.
    CP2PRule* raw = rule.get();
    EXPECT_EQ(p2p->AddRule(rule), S_OK);
    return raw;
}
