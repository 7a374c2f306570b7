// The slot factory: the model's [Setting] names in order, compared case-insensitively, then
// peer-to-peer and logic rules by the [General] flags; the first unknown name ends it.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "ModelTestSupport.h"
#include "PropertyFactory.h"
#include "ResultCodes.h"
#include "RulePropertyRegistration.h"
#include "TFproperty.h"

namespace {

// Checks how a slot gets its property list and settings from a model description. Each
// parameterized row is written out as a model, and adding that model to a group builds slot 0,
// whose properties are compared by kind and order. The later tests cover the registered maker for
// rules, name matching, the values a slot reads from its model, and the initialization calls. The
// model must be in place before AddDeviceConfig, because the slot is built during that call.
struct FactoryCase {
    // Becomes the suffix of the test's name through the lambda at the end of the table, so it must
    // be unique, non-empty and made of letters and digits.
    const char* name;
    QStringList settings;
    int p2p;
    int tf;
    std::vector<int> types;
    // What a second CreateProperties call on the built slot returns; the first call happens inside
    // AddDeviceConfig, where the test can't see its result.
    int32_t result;
};

class PropertyFactoryTest : public ModelTest, public ::testing::WithParamInterface<FactoryCase> {};

TEST_P(PropertyFactoryTest, BuildsTheKindsInModelOrder)
{
    const FactoryCase& row = GetParam();
    AddModel(MakeModel(QStringLiteral("F-TEST"), QStringLiteral("F-Test"), row.settings, row.p2p, row.tf));
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    CDeviceConfigSlot* slot = group.AddDeviceConfig(QStringLiteral("F-TEST"))->GetSlot(0);
    std::vector<int> types;
    for (int p = 0; p < slot->GetPropertyCount(); ++p) {
        const CDeviceConfigProperty* property = slot->GetPropertyByIndex(p);
        types.push_back(property->GetType());
        EXPECT_EQ(property->IsModule(), ModuleFlagOf(property->GetType())) << "kind " << property->GetType();
        EXPECT_EQ(property->GetOwnerSlot(), slot);
        EXPECT_EQ(property->GetOwnerConfig(), slot->GetOwner());
    }
    EXPECT_EQ(types, row.types);
    // Running the factory again tells its result (it appends a second set, which is not looked at).
    EXPECT_EQ(slot->CreateProperties(), row.result);
}

// The order here must match the kinds listed in the EveryNamedKind row, because the lists are
// compared position by position.
const QStringList kAllNames = {"IO Setting", "VOPC", "DataLogging", "GeneralInfo", "NetworkSetting", "Modbus Setting",
                               "SNMP Server", "SNMP Server V1V2C", "Serial Port", "Security"};

// In the second row "IO Settings" is one letter too long, so the build ends after kPropIO: VOPC is
// not reached, and neither flagged kind is added although both flags are 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyFactoryTest,
    ::testing::Values(
        FactoryCase{"NamesInAnyCaseThenPeerToPeerThenRules", {"io setting", "GENERALINFO", "NetworkSetting"}, 1, 1,
                    {kPropIO, kPropGeneralInfo, kPropNetwork, kPropP2P, kPropTapflow}, S_OK},
        FactoryCase{"AnUnknownNameStopsBeforeTheFlaggedKinds", {"IO Setting", "IO Settings", "VOPC"}, 1, 1, {kPropIO}, E_FAIL},
        FactoryCase{"AnEmptyNameStopsToo", {"IO Setting", "", "VOPC"}, 1, 1, {kPropIO}, E_FAIL},
        FactoryCase{"NoNamesGiveOnlyTheFlaggedKinds", {}, 1, 1, {kPropP2P, kPropTapflow}, S_OK},
        FactoryCase{"NoFlagsNoExtraKinds", {"Security"}, 0, 0, {kPropSecurity}, S_OK},
        FactoryCase{"EveryNamedKind", kAllNames, 0, 1,
                    {kPropIO, kPropVOPC, kPropDataLogging, kPropGeneralInfo, kPropNetwork, kPropModbus, kPropSNMP,
                     kPropSNMPV1V2C, kPropSerial, kPropSecurity, kPropTapflow},
                    S_OK}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule library, above the model, hands its maker to the factory: until it is registered a
// model that enables rules gets a slot without the rule property, and everything else as before.
class RulePropertyMakerTest : public ModelTest {};

TEST_F(RulePropertyMakerTest, TheRulePropertyComesFromTheRegisteredMaker)
{
    AddModel(MakeModel(QStringLiteral("F-RULES"), QStringLiteral("F-Rules"), {"IO Setting"}, 1, 1));
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    // The maker belongs to no group or slot, so clearing it affects whatever is built next.
    // RegisterRuleProperty puts it back before the second configuration is made.
    SetRulePropertyMaker(nullptr);
    const CDeviceConfigSlot* bare = group.AddDeviceConfig(QStringLiteral("F-RULES"))->GetSlot(0);
    RegisterRuleProperty();
    const CDeviceConfigSlot* full = group.AddDeviceConfig(QStringLiteral("F-RULES"))->GetSlot(0);
    // Counted after the maker is back: the slot built without it keeps its two properties, IO and
    // peer-to-peer, and gains nothing later.
    ASSERT_EQ(bare->GetPropertyCount(), 2);
    EXPECT_EQ(bare->GetPropertyByIndex(1)->GetType(), kPropP2P);
    EXPECT_EQ(bare->GetPropertyByType(kPropTapflow), nullptr);
    ASSERT_EQ(full->GetPropertyCount(), 3);
    EXPECT_NE(dynamic_cast<const CTFproperty*>(full->GetPropertyByType(kPropTapflow)), nullptr);
}

TEST(PropertyFactoryNames, OnlyWholeNamesMatch)
{
    // "SNMP Server" is the beginning of "SNMP Server V1V2C", so matching by prefix would confuse
    // the two kinds. Blanks count as well: " VOPC" is not trimmed and gives -1.
    EXPECT_EQ(PropertyTypeForName(QStringLiteral("snmp server v1v2c")), kPropSNMPV1V2C);
    EXPECT_EQ(PropertyTypeForName(QStringLiteral("SNMP Server")), kPropSNMP);
    EXPECT_EQ(PropertyTypeForName(QStringLiteral(" VOPC")), -1);
    EXPECT_EQ(PropertyTypeForName(QString()), -1);
}

class SlotFromModelTest : public ModelTest {};

TEST_F(SlotFromModelTest, TheSlotReadsItsGeneralKeysAndThePortCount)
{
    TestModel model = MakeModel(QStringLiteral("S-TEST"), QStringLiteral("S-Test Unit"), {}, 1, 0);
    model.extra = QStringLiteral("[General]\nModelType=7\n"); // a second section of that name is never read
    AddModel(model);
    QString text = QString::fromUtf8(CTestFolders::ReadFile(m_folders.Path(QStringLiteral("program/Model/S-TEST.ini"))));
    // The keys go in just before [Setting] so that they join the section above it. ModelType=3
    // must therefore win over the 7 in the appended section.
    text.replace(QStringLiteral("[Setting]"), QStringLiteral("CellularEnable=1\nCellularMode=70000\nSupportExpansionCount=4\n"
                                                              "DSTEnable=1\nNativeDataLogEnable=1\nModelType=3\n\n[Setting]"));
    text += QStringLiteral("\n[SerialPort]\nPortCount=3\n");
    m_folders.WriteFile(QStringLiteral("program/Model/S-TEST.ini"), text.toUtf8());

    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    const CDeviceConfigSlot* slot = group.AddDeviceConfig(QStringLiteral("S-TEST"))->GetSlot(0);
    EXPECT_EQ(slot->GetModelName(), QStringLiteral("S-Test Unit"));
    EXPECT_EQ(slot->GetHWID(), QStringLiteral("0x7001"));
    EXPECT_EQ(slot->GetWTHWID(), QStringLiteral("0x7001f"));
    EXPECT_EQ(slot->GetCHWID(), QString());
    EXPECT_EQ(slot->GetCWTHWID(), QStringLiteral("0x7001c"));
    EXPECT_EQ(slot->IsP2PEnabled(), 1);
    EXPECT_EQ(slot->IsTapflowEnabled(), 0);
    EXPECT_EQ(slot->IsCellularEnabled(), 1);
    // The mode is kept in 16 bits, so 70000 is read as 70000 - 65536 = 4464.
    EXPECT_EQ(slot->GetCellularMode(), uint16_t(70000 & 0xFFFF));
    EXPECT_EQ(slot->GetSupportExpansionCount(), 4);
    EXPECT_EQ(slot->IsDSTEnabled(), 1);
    EXPECT_EQ(slot->IsNativeDataLogEnabled(), 1);
    EXPECT_EQ(slot->GetModelType(), 3);
    EXPECT_EQ(slot->GetSerialPortCount(), 3);
    EXPECT_EQ(slot->GetModelConfigVersion(), QStringLiteral("2.1.0"));
    EXPECT_EQ(slot->GetOwner()->GetSupportExpansionCount(), 4);
    EXPECT_TRUE(slot->GetOwner()->SupportsExpansion());
}

TEST_F(SlotFromModelTest, AnUnknownModelGivesDefaultsAndNoProperties)
{
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    const CDeviceConfigSlot* slot = group.AddDeviceConfig(QStringLiteral("NOPE"))->GetSlot(0);
    EXPECT_EQ(slot->GetModelIniPath(), QString());
    EXPECT_EQ(slot->GetModelName(), QString());
    EXPECT_EQ(slot->GetPropertyCount(), 0);
    // An unknown key still yields a configuration with a slot 0, and its serial port count falls
    // back to 2 rather than 0.
    EXPECT_EQ(slot->GetSerialPortCount(), 2);
    EXPECT_EQ(slot->GetPropertyByType(kPropIO), nullptr);
    EXPECT_EQ(slot->GetPropertyByIndex(0), nullptr);
    EXPECT_FALSE(slot->IsK3100Model());
}

TEST_F(SlotFromModelTest, EveryKindIsToldItsModelKeyOnce)
{
    // Recording has to be on before AddDeviceConfig, which creates and initializes the properties.
    RecordAllKinds();
    AddModel(MakeModel(QStringLiteral("R-TEST"), QStringLiteral("R-Test"), {"VOPC", "GeneralInfo"}, 1, 0));
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    group.AddDeviceConfig(QStringLiteral("R-TEST"));
    // The two named settings come in model order, then peer-to-peer from its flag. Comparing the
    // whole list catches a repeated Init as well as a missing one.
    EXPECT_EQ(m_log.Lines(), (QStringList{"4@0:Init(R-TEST)", "0@0:Init(R-TEST)", "9@0:Init(R-TEST)"}));
}

} // namespace
