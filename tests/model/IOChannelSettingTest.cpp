// One channel record: per-type defaults, the range and sensor tables, scaling, the 12-bit
// conversions, copying between channels and the system table.

#include "IOTestSupport.h"
#include "ResultCodes.h"
#include "properties/IOChannelSetting.h"

#include <gtest/gtest.h>

namespace {

// googletest constructs a new fixture for each test, so every test gets its own freshly built
// property and may change channels freely without affecting the next one.
class IOChannelSettingTest : public IOTest {
protected:
    IOChannelSettingTest()
    {
        // The range section limits AI to codes 6, 5 and 7, in that order. The copy tests below
        // rely on code 2 being absent from that list and code 7 being in it.
        AddIOModel(QStringLiteral("EVERY"), EveryKindIOSection() + AiRangeSection());
        m_io = BuildIO(QStringLiteral("EVERY"));
    }
    // Gives a reference to a channel inside m_io, so changes made through it reach the property
    // itself. The kind and index must exist in the EVERY model, because the pointer is
    // dereferenced whatever the expectation reports.
    CIOChannelSetting& Channel(int kind, int index = 0)
    {
        CIOChannelSetting* channel = m_io->FindChannel(kind, index);
        EXPECT_NE(channel, nullptr) << kind << "/" << index;
        return *channel;
    }

    // Owns the channels that Channel() refers to, so those references last as long as the fixture.
    std::unique_ptr<CDeviceIOProperty> m_io;
};

TEST_F(IOChannelSettingTest, EveryTypeStartsFromItsDefaults)
{
    // Dirty every block first, so that a reset that forgets a field shows.
    struct Row {
        const char* name;
        // The kind picks the channel and the type is what it is switched to. They are separate
        // because one kind can take several types: DI serves both DI and Counter, and a DIO
        // channel can be set to DO.
        int kind;
        int type;
        std::function<void(const CIOChannelSetting&)> check;
    };
    const Row rows[] = {
        {"DI", kIoKindDI, kIoTypeDI, [](const CIOChannelSetting& c) { EXPECT_EQ(c.Input().filter, 3000); }},
        {"Counter", kIoKindDI, kIoTypeCounter,
         [](const CIOChannelSetting& c) {
             const IOInputSettings& in = c.Input();
             // The same figure as DIFilter=3000 in the model section, and it holds for the plain
             // DI type too.
             EXPECT_EQ(in.filter, 3000);
             EXPECT_EQ(in.initialCount, 0u);
             EXPECT_EQ(in.trigger, kTriggerRising);
             EXPECT_EQ(in.powerOnStatus, 0);
             EXPECT_EQ(in.powerFailSave, 0);
             EXPECT_EQ(in.powerOnCount, 0u);
             EXPECT_EQ(in.scalingEnable, 0);
             EXPECT_EQ(in.scalingSlope, 1);
             EXPECT_EQ(in.scalingOffset, 0);
             EXPECT_EQ(in.scalingInterval, 5);
         }},
        {"DO", kIoKindDO, kIoTypeDO,
         [](const CIOChannelSetting& c) {
             EXPECT_EQ(c.Output().powerOnStatus, 0);
             EXPECT_EQ(c.Output().safeModeStatus, 0);
             EXPECT_EQ(c.Output().powerOnDelay, 0);
         }},
        {"Pulse", kIoKindDO, kIoTypePulse,
         [](const CIOChannelSetting& c) {
             // Both widths equal DOWidth=1000 in the model section. The relay pulse row expects
             // 500, as in RelayPulseWidth, so the two pulse types must not share one default.
             EXPECT_EQ(c.Output().onWidth, 1000);
             EXPECT_EQ(c.Output().offWidth, 1000);
             EXPECT_EQ(c.Output().outputCount, 0);
             EXPECT_EQ(c.Output().powerOnStatus, 0);
             EXPECT_EQ(c.Output().safeModeStatus, 0);
             EXPECT_EQ(c.Output().powerOnDelay, 0);
         }},
        {"Relay", kIoKindRelay, kIoTypeRelay, [](const CIOChannelSetting& c) { EXPECT_EQ(c.Output().safeModeStatus, 0); }},
        {"Relay Pulse", kIoKindRelay, kIoTypeRelayPulse,
         [](const CIOChannelSetting& c) {
             EXPECT_EQ(c.Output().onWidth, 500);
             EXPECT_EQ(c.Output().offWidth, 500);
             EXPECT_EQ(c.Output().outputCount, 0);
         }},
        {"DIO as DO", kIoKindDIO, kIoTypeDO, [](const CIOChannelSetting& c) { EXPECT_EQ(c.Output().powerOnStatus, 0); }},
        {"AI", kIoKindAI, kIoTypeAI,
         [](const CIOChannelSetting& c) {
             EXPECT_EQ(c.Analog().enable, 1);
             // Code 6 is the first entry of the model's AI range list.
             EXPECT_EQ(c.Analog().rangeCode, 6);
             EXPECT_EQ(c.Analog().slope, 1.0f);
             EXPECT_EQ(c.Analog().offset, 0.0f);
             EXPECT_EQ(c.Analog().unitText, QStringLiteral("V"));
             EXPECT_EQ(c.Analog().burnoutValue, 2.0f);
         }},
        {"AO", kIoKindAO, kIoTypeAO,
         [](const CIOChannelSetting& c) {
             // Code 1 is the voltage range, which goes with the unit V and with power-on and
             // safe-mode values of 0. The current range, code 0, would put both values at 4
             // instead.
             EXPECT_EQ(c.Analog().rangeCode, 1);
             EXPECT_EQ(c.Analog().powerOnValue, 0.0f);
             EXPECT_EQ(c.Analog().safeModeValue, 0.0f);
             EXPECT_EQ(c.Analog().holdLast, 0);
             EXPECT_EQ(c.Analog().unitText, QStringLiteral("V"));
         }},
        {"RTD", kIoKindRTD, kIoTypeRTD,
         [](const CIOChannelSetting& c) {
             EXPECT_EQ(c.Sensor().sensorCode, 0);
             EXPECT_EQ(c.Sensor().unitText, QStringLiteral("C"));
             EXPECT_EQ(c.Sensor().slope, 1.0f);
         }},
        {"TC", kIoKindTC, kIoTypeTC,
         [](const CIOChannelSetting& c) {
             EXPECT_EQ(c.Sensor().sensorCode, 1);
             EXPECT_EQ(c.Sensor().unitText, QStringLiteral("C"));
         }},
        {"VC", kIoKindVC, kIoTypeVC,
         [](const CIOChannelSetting& c) {
             EXPECT_EQ(c.Virtual().enable, 0);
             EXPECT_EQ(c.Virtual().sourceSlot, 0);
             EXPECT_EQ(c.Virtual().sourceChannel, -1);
             EXPECT_EQ(c.Virtual().operation, 0);
             EXPECT_EQ(c.Virtual().timeInterval, 1);
         }},
        {"IR", kIoKindIR, kIoTypeIR, [](const CIOChannelSetting& c) { EXPECT_EQ(c.Register().value, 0); }},
        {"FIR", kIoKindFIR, kIoTypeFIR, [](const CIOChannelSetting& c) { EXPECT_EQ(c.Register().realValue, 0.0); }},
        {"SYSTEM", kIoKindSystem, kIoTypeSystem, [](const CIOChannelSetting& c) { EXPECT_EQ(c.Register().value, 0); }},
        {"BIR", kIoKindBIR, kIoTypeBIR, [](const CIOChannelSetting& c) { EXPECT_EQ(c.Register().value, 0); }},
        {"DWIR", kIoKindDWIR, kIoTypeDWIR,
         [](const CIOChannelSetting& c) { EXPECT_EQ(c.Register().unsignedValue, 0u); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows of the same kind share the channel with index 0, for instance DI and Counter. The
        // blocks must therefore be dirtied again on each pass, or the second row would only see
        // what the first reset left behind.
        CIOChannelSetting& c = Channel(row.kind);
        // The values go in by position, so they depend on the member order of the struct. They are
        // chosen to differ from the expected defaults: the filter is 77 against 3000, the scaling
        // slope 7 against 1 and the interval 9 against 5.
        c.Input() = IOInputSettings{77, 9, 2, 1, 1, 9, 1, 7, 7, 9};
        c.Output() = IOOutputSettings{9, 9, 9, 1, 2, 9};
        c.Analog().slope = 3.0f;
        c.Analog().offset = 2.0f;
        c.Analog().burnoutValue = 9.0f;
        c.Analog().powerOnValue = 9.0f;
        c.Analog().safeModeValue = 9.0f;
        c.Analog().holdLast = 1;
        c.Analog().unitText = QStringLiteral("x");
        c.Sensor().slope = 3.0f;
        c.Sensor().unitText = QStringLiteral("x");
        c.Virtual() = IOVirtualSettings{1, 2, 3, 4, 5};
        c.Register() = IORegisterSettings{5, 5, 5.0};
        // Must come after the dirtying, as this call performs the reset that the row's check then
        // inspects.
        c.SetType(row.type);
        EXPECT_EQ(c.GetType(), row.type);
        row.check(c);
    }
}

TEST_F(IOChannelSettingTest, ATypeOutsideTheTableIsStoredAndResetsNothing)
{
    // A type without a row of defaults is still accepted. The filter is set to 42 rather than left
    // at 3000, so that an unwanted reset to the DI default would show.
    CIOChannelSetting& c = Channel(kIoKindDI);
    c.Input().filter = 42;
    c.SetType(16);
    EXPECT_EQ(c.GetType(), 16);
    EXPECT_EQ(c.Input().filter, 42);
}

TEST_F(IOChannelSettingTest, RangesAndSensorsSetTheirUnits)
{
    CIOChannelSetting& ao = Channel(kIoKindAO);
    // Range 0 runs from 4 to 20 mA, so the power-on and safe-mode values move to its lower end, 4,
    // and do not stay at 0. Choosing a range thus overwrites both values, and custom ones have to
    // be set afterwards.
    ao.SetAoRange(0);
    EXPECT_EQ(ao.Analog().powerOnValue, 4.0f);
    EXPECT_EQ(ao.Analog().safeModeValue, 4.0f);
    EXPECT_EQ(ao.Analog().unitText, QStringLiteral("mA"));

    CIOChannelSetting& rtd = Channel(kIoKindRTD);
    // This sensor forces the raw unit, and the text follows. Going back to sensor 0 must also undo
    // it, since a raw unit left over would not fit a temperature sensor.
    rtd.SetRtdSensor(13);
    EXPECT_EQ(rtd.Sensor().unit, kUnitRaw);
    EXPECT_EQ(rtd.Sensor().unitText, QStringLiteral("O"));
    rtd.SetRtdSensor(0);
    EXPECT_EQ(rtd.Sensor().unit, kUnitCelsius);
    EXPECT_EQ(rtd.Sensor().unitText, QStringLiteral("C"));
    // Fahrenheit survives a change between temperature sensors, so the user's choice of unit is
    // not lost. The 7 set further down is not kept in the same way but replaced with Celsius.
    rtd.Sensor().unit = kUnitFahrenheit;
    rtd.SetRtdSensor(1);
    EXPECT_EQ(rtd.Sensor().unit, kUnitFahrenheit);
    rtd.Sensor().unit = 7;
    rtd.SetRtdSensor(2);
    EXPECT_EQ(rtd.Sensor().unit, kUnitCelsius);

    CIOChannelSetting& tc = Channel(kIoKindTC);
    // Sensor 9 of the thermocouple table is a voltage input: the unit becomes raw as with RTD
    // sensor 13, but the text is mV instead of O.
    tc.SetTcSensor(9);
    EXPECT_EQ(tc.Sensor().unit, kUnitRaw);
    EXPECT_EQ(tc.Sensor().unitText, QStringLiteral("mV"));

    // A code without a row keeps the unit text it had.
    CIOChannelSetting& ai = Channel(kIoKindAI);
    ai.SetAiRange(2);
    EXPECT_EQ(ai.Analog().unitText, QStringLiteral("V"));
    ai.Analog().unitText = QStringLiteral("kept");
    ai.SetAiRange(42);
    // The code is stored although no row describes it, so a stored range code does not prove that
    // a table lookup will succeed.
    EXPECT_EQ(ai.Analog().rangeCode, 42);
    EXPECT_EQ(ai.Analog().unitText, QStringLiteral("kept"));
}

TEST_F(IOChannelSettingTest, TableLookupsByCodeAndByDeviceCode)
{
    struct Row {
        int code;
        int device;
        const char* name;
    };
    // A device code of -1 marks a range that cannot be found by device code. The name 4-20mA
    // stands in two rows, codes 5 and 7 with device codes 1 and 4, so a name does not identify a
    // range.
    const Row ai[] = {{0, -1, "+/-150mV"}, {3, -1, "+/-10V"}, {4, 2, "0-20mA"}, {5, 1, "4-20mA"}, {6, 0, "0-10V"}, {7, 4, "4-20mA"}};
    for (const Row& row : ai) {
        const IORangeRow* r = CIOChannelSetting::FindAiRange(row.code);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->deviceCode, row.device);
        EXPECT_STREQ(r->name, row.name);
        if (row.device >= 0) {
            // Compares pointers, not contents: both lookups must lead to the same table row.
            EXPECT_EQ(CIOChannelSetting::FindAiRangeByDevice(row.device), r);
        }
    }
    EXPECT_EQ(CIOChannelSetting::FindAiRange(8), nullptr);
    // Several rows carry -1, yet looking it up must give null and not the first of them. Device
    // code 3 is a gap in the numbering and gives null as well.
    EXPECT_EQ(CIOChannelSetting::FindAiRangeByDevice(-1), nullptr);
    EXPECT_EQ(CIOChannelSetting::FindAiRangeByDevice(3), nullptr);
    // The two AO codes are crossed: device code 1 belongs to range 0 and device code 0 to range 1.
    // Using one number in place of the other would swap current and voltage.
    EXPECT_EQ(CIOChannelSetting::FindAoRangeByDevice(1)->code, 0);
    EXPECT_EQ(CIOChannelSetting::FindAoRangeByDevice(0)->code, 1);
    // RTD codes and device codes differ as well: code 16 is device code 0, while device code 17 is
    // code 15. Code 4 has no row, so the codes cannot serve as positions in the table.
    EXPECT_EQ(CIOChannelSetting::FindRtdSensor(16)->deviceCode, 0);
    EXPECT_EQ(CIOChannelSetting::FindRtdSensorByDevice(17)->code, 15);
    EXPECT_EQ(CIOChannelSetting::FindRtdSensor(4), nullptr);
    EXPECT_STREQ(CIOChannelSetting::FindTcSensor(10)->name, "Voltage:19.532mV");
    EXPECT_EQ(CIOChannelSetting::FindTcSensorByDevice(11), nullptr);
}

TEST_F(IOChannelSettingTest, ScaledAndBurnoutRanges)
{
    CIOChannelSetting& ai = Channel(kIoKindAI);
    // Starting from -1 shows that the call really writes both results, since a lower bound of 0 is
    // among the expected answers.
    double lo = -1, hi = -1;
    ai.SetAiRange(7);
    ASSERT_EQ(ai.GetAiBurnoutRange(lo, hi), S_OK);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_NEAR(hi, 3.999, 1e-9);
    // A range without a burnout setting still returns S_OK and reports an upper bound of 0. A
    // caller has to look at the bounds as well as the result code.
    ai.SetAiRange(6);
    ASSERT_EQ(ai.GetAiBurnoutRange(lo, hi), S_OK);
    EXPECT_EQ(hi, 0.0);

    // Range 5 is 4 to 20 mA. With slope 2 and offset 1 the ends become 4*2+1=9 and 20*2+1=41, and
    // a single value of 3 becomes 3*2+1=7.
    ai.SetAiRange(5);
    ai.Analog().slope = 2.0f;
    ai.Analog().offset = 1.0f;
    ASSERT_EQ(ai.GetAiScaledRange(lo, hi), S_OK);
    EXPECT_DOUBLE_EQ(lo, 9.0);
    EXPECT_DOUBLE_EQ(hi, 41.0);
    EXPECT_DOUBLE_EQ(ai.ScaleValue(3.0), 7.0);
    // A slope of 1 does not switch scaling off: the offset still applies, so 3 becomes 3*1+1=4.
    ai.Analog().slope = 1.0f;
    EXPECT_DOUBLE_EQ(ai.ScaleValue(3.0), 4.0);

    // Written straight into the block, past SetAiRange, to reach the failing path with a code that
    // has no row.
    ai.Analog().rangeCode = 99;
    lo = hi = -5;
    EXPECT_EQ(ai.GetAiScaledRange(lo, hi), E_FAIL);
    EXPECT_EQ(ai.GetAiBurnoutRange(lo, hi), E_FAIL);
    // A failed call leaves the caller's variables alone, so the -5 is still there.
    EXPECT_EQ(lo, -5);

    CIOChannelSetting& ao = Channel(kIoKindAO);
    ao.SetAoRange(0);
    ASSERT_EQ(ao.GetAoScaledRange(lo, hi), S_OK);
    EXPECT_DOUBLE_EQ(lo, 4.0);
    EXPECT_DOUBLE_EQ(hi, 20.0);
}

TEST_F(IOChannelSettingTest, TwelveBitConversions)
{
    // Code 1 spans 0 to 10 V and code 0 spans 4 to 20 mA. The second has a lower end other than 0,
    // which shows that the conversion subtracts it first.
    const IORangeRow& volts = *CIOChannelSetting::FindAoRange(1);
    const IORangeRow& amps = *CIOChannelSetting::FindAoRange(0);
    struct Row {
        const IORangeRow* row;
        double value;
        int raw;
    };
    // The share of the span is multiplied by 4095 and cut, not rounded: 5 V is 0.5*4095=2047.5,
    // giving 2047, and 12 mA is (12-4)/16=0.5, giving the same. Values outside the range are held
    // at its ends, so -1 V gives 0 and 12 V gives 4095.
    const Row rows[] = {{&volts, 5.0, 2047}, {&volts, 0.0, 0}, {&volts, 10.0, 4095}, {&volts, -1.0, 0},
                        {&volts, 12.0, 4095}, {&amps, 4.0, 0}, {&amps, 12.0, 2047}, {&amps, 20.0, 4095}};
    for (const Row& row : rows)
        EXPECT_EQ(CIOChannelSetting::ToRaw12(*row.row, row.value), row.raw) << row.value;
    // Going back gives 2047/4095*10=4.998779, not 5: a value may lose up to one step, about
    // 0.00244 V, on the way through the raw form. The end points come back exactly.
    EXPECT_NEAR(CIOChannelSetting::FromRaw12(volts, 2047), 4.998779, 1e-6);
    EXPECT_DOUBLE_EQ(CIOChannelSetting::FromRaw12(amps, 4095), 20.0);
}

TEST_F(IOChannelSettingTest, CopySettingsTakesTheBlockButNotTheIdentity)
{
    CIOChannelSetting& from = Channel(kIoKindDI, 0);
    CIOChannelSetting& to = Channel(kIoKindDI, 1);
    // The type has to be set before the input block is filled, because SetType puts the block back
    // to its defaults.
    from.SetType(kIoTypeCounter);
    from.Input() = IOInputSettings{2000, 10, kTriggerBoth, 1, 1, 11, 1, -3, 4, 60};
    from.SetAlias(QStringLiteral("source"));
    to.SetType(kIoTypeCounter);
    // Success is reported as 1, not as 0 or S_OK, so callers must not test the result for zero.
    EXPECT_EQ(to.CopySettings(from), 1);
    EXPECT_EQ(to.Input().scalingSlope, -3);
    EXPECT_EQ(to.Input().scalingOffset, 4);
    EXPECT_EQ(to.Input().scalingInterval, 60);
    EXPECT_EQ(to.Input().initialCount, 10u);
    // The alias and the index belong to the receiving channel: it stays DI-01 at index 1 although
    // the source was renamed.
    EXPECT_EQ(to.GetAlias(), QStringLiteral("DI-01"));
    EXPECT_EQ(to.GetIndexInKind(), 1);
}

TEST_F(IOChannelSettingTest, CopySettingsRefusesAnAiRangeTheModelDoesNotList)
{
    CIOChannelSetting& from = Channel(kIoKindAI, 0);
    CIOChannelSetting& to = Channel(kIoKindAI, 1);
    from.SetAiRange(2); // not among 6, 5, 7
    from.Analog().slope = 4.0f;
    // The refusal covers the whole block. The source's slope of 4 must not arrive either, or the
    // channel would hold a mixture of old and new settings.
    EXPECT_EQ(to.CopySettings(from), E_FAIL);
    EXPECT_EQ(to.Analog().rangeCode, 6);
    EXPECT_EQ(to.Analog().slope, 1.0f);

    from.SetAiRange(7);
    // Set after SetAiRange, which would otherwise replace the text with the range's own unit. The
    // copy must carry the custom text across and not derive it again from range 7.
    from.Analog().unitText = QStringLiteral("bar");
    from.Analog().burnoutValue = 1.5f;
    EXPECT_EQ(to.CopySettings(from), 1);
    EXPECT_EQ(to.Analog().rangeCode, 7);
    EXPECT_EQ(to.Analog().unitText, QStringLiteral("bar"));
    EXPECT_EQ(to.Analog().burnoutValue, 1.5f);
}

TEST_F(IOChannelSettingTest, CopySettingsWithoutARangeListAllowsEveryRange)
{
    AddIOModel(QStringLiteral("NORANGE"), QStringLiteral("\n[IOSetting]\nChannelCount=2\nChannel1=4\nChannel2=4\n"));
    auto io = BuildIO(QStringLiteral("NORANGE"));
    // The 9 is there to show that a failed load neither clears nor extends the caller's list.
    std::vector<int> ranges{9};
    EXPECT_EQ(io->LoadAiInputRanges(ranges), E_FAIL);
    EXPECT_EQ(ranges, std::vector<int>{9});
    // Without a list the question itself fails, yet the copy below goes through. A missing list
    // means no restriction, unlike a list that leaves the code out.
    EXPECT_EQ(io->IsAiRangeAllowed(2), E_FAIL);
    io->GetChannel(0)->SetAiRange(2);
    EXPECT_EQ(io->GetChannel(1)->CopySettings(*io->GetChannel(0)), 1);
    EXPECT_EQ(io->GetChannel(1)->Analog().rangeCode, 2);
}

TEST_F(IOChannelSettingTest, SystemChannelsAreLookedUpByTheirAlias)
{
    CIOChannelSetting& rssi = Channel(kIoKindSystem, 0);
    double lo = -1, hi = -1;
    uint16_t percentage = 0;
    ASSERT_EQ(rssi.GetSystemRange(lo, hi), S_OK);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 31.0);
    ASSERT_EQ(rssi.GetSystemPercentage(percentage), S_OK);
    EXPECT_EQ(percentage, 1);
    // Index 3 comes from Channel24_Index=3 in the model section, although this is only the second
    // system channel listed.
    CIOChannelSetting& slot1 = Channel(kIoKindSystem, 3);
    ASSERT_EQ(slot1.GetSystemRange(lo, hi), S_OK);
    EXPECT_EQ(hi, 1.0);
    // Only the case of the letters differs from the name in the model, and both lookups now fail.
    // The alias is thus the exact, case-sensitive key, and renaming a system channel costs it its
    // range and percentage.
    slot1.SetAlias(QStringLiteral("i/o expansion status slot 1"));
    EXPECT_EQ(slot1.GetSystemRange(lo, hi), E_FAIL);
    EXPECT_EQ(slot1.GetSystemPercentage(percentage), E_FAIL);
}

TEST_F(IOChannelSettingTest, UnitTextsAndDataStoreAddresses)
{
    struct Row {
        int kind;
        int index;
        int type; // -1: keep the kind's first type
        const char* unit;
        int dcType;
        int dcIndex;
    };
    // DI 1 appears twice because switching it to Counter changes the unit text but not its
    // address. The registers share data type 8 one after another: three IR, then two FIR, two BIR
    // and two DWIR. FIR 1 is therefore 3+1=4, BIR 1 is 3+2+1=6 and DWIR 1 is 3+2+2+1=8.
    const Row rows[] = {
        {kIoKindDI, 1, kIoTypeDI, "On/Off", 0, 1},       {kIoKindDI, 1, kIoTypeCounter, "Counter", 0, 1},
        {kIoKindDO, 1, kIoTypePulse, "On/Off", 1, 1},    {kIoKindRelay, 0, kIoTypeRelayPulse, "On/Off", 3, 0},
        {kIoKindDIO, 3, kIoTypeDO, "On/Off", 2, 3},      {kIoKindAI, 1, -1, "V", 4, 1},
        {kIoKindAO, 0, -1, "V", 5, 0},                   {kIoKindRTD, 1, -1, "C", 6, 1},
        {kIoKindTC, 0, -1, "C", 7, 0},                   {kIoKindVC, 2, -1, "VC", 35, 2},
        {kIoKindIR, 2, -1, "IR", 8, 2},                  {kIoKindFIR, 1, -1, "FIR", 8, 4},
        {kIoKindBIR, 1, -1, "BIR", 8, 6},                {kIoKindDWIR, 1, -1, "DWIR", 8, 8},
        {kIoKindSystem, 3, -1, "SYSTEM", 10, 3},
    };
    for (const Row& row : rows) {
        CIOChannelSetting& c = Channel(row.kind, row.index);
        if (row.type >= 0)
            c.SetType(row.type);
        QString unit;
        EXPECT_EQ(c.GetUnitText(unit), 0);
        EXPECT_EQ(unit, QLatin1String(row.unit)) << row.kind;
        int type = -1, index = -1;
        EXPECT_EQ(c.GetDataCenterParameter(type, index), 0);
        EXPECT_EQ(type, row.dcType) << row.kind;
        EXPECT_EQ(index, row.dcIndex) << row.kind;
    }
}

TEST_F(IOChannelSettingTest, VirtualChannelOperationsMapOnlyTheSixCodes)
{
    // Runs two past the valid codes on either side. Codes 0 to 5 map to themselves and the others
    // to -1, so -1 cannot be confused with a valid operation.
    for (int code = -2; code <= 7; ++code)
        EXPECT_EQ(CIOChannelSetting::MapVcOperation(code), code >= 0 && code <= 5 ? code : -1) << code;
}

} // namespace
