// "[3. Modbus address table]" of the K3100 device text: the fixed DEFAULT tables of the K31xx
// modules, the user-define block with its four lists, and the import of addresses and codes.

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextWriter.h"
#include "ModbusP2PTestSupport.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/ModbusDefaultBlocks.h"

namespace {

// Fixture for the tests that need a live configuration with a Modbus property. The tests of the
// DEFAULT tables use plain TEST instead, since they need nothing but the model name and a text
// writer.
class ModbusTextTest : public ModbusP2PTest {};

// One row as the module prints it: name, tabs, I/O type, reference, address in two forms.
QByteArray Row(const QByteArray& name, int tabs, bool output, int reference, int address)
{
    // The reference is padded to five digits and the address to four, in decimal and then in
    // upper-case hex. Reference 10011 with address 10 gives "10011", then "0010, 0x000A".
    return name + QByteArray(tabs, '\t') + (output ? "Output" : "Input") +
           QString::asprintf("\t\t%05d\t\t\t%04d, 0x%04X\r\n", reference, address, address).toLatin1();
}

// The format takes exactly one int, the row number counted from 0. Reference and address have
// separate steps, and both are 2 where a value takes two registers. Eight rows from 30009 and
// address 8 with step 2 end at 30023 and address 22.
QByteArray Rows(const char* format, int count, int tabs, bool output, int reference, int referenceStep, int address,
                int addressStep)
{
    QByteArray out;
    for (int n = 0; n < count; ++n)
        out += Row(QString::asprintf(format, n).toLatin1(), tabs, output, reference + referenceStep * n, address + addressStep * n);
    return out;
}

// K3140 differs from the other tables in two places: 18 dashes instead of 25 under the DEFAULT
// line, and a third tab after CHANNEL for its longer row names.
QByteArray Header(bool k3140 = false)
{
    return "[3. Modbus address table]\r\n-------------------------\r\nDEFAULT Modbus \r\n" +
           QByteArray(k3140 ? 18 : 25, '-') + "\r\n" + (k3140 ? "CHANNEL\t\t\t" : "CHANNEL\t\t") +
           "I/O TYPE\tMODBUS REFERENCE\tMODBUS ADDRESS (Dec, Hex)\r\n";
}

// Comes back empty when no table matches the name, which the exact-name checks rely on.
QByteArray Block(const char* model)
{
    CDeviceTextWriter writer;
    WriteModbusDefaultBlock(QString::fromLatin1(model), writer);
    return writer.Bytes();
}

// This table is spelled out in full, without Row, Rows or Header. The other tables are built with
// those helpers, so an error shared by helper and expectation could not show up here.
TEST(ModbusDefaultBlockTest, TheK3113TableStandsAsTheModulePrintsIt)
{
    const QByteArray expected =
        "[3. Modbus address table]\r\n"
        "-------------------------\r\n"
        "DEFAULT Modbus \r\n"
        "-------------------------\r\n"
        "CHANNEL\t\tI/O TYPE\tMODBUS REFERENCE\tMODBUS ADDRESS (Dec, Hex)\r\n"
        "DI00\t\tInput\t\t10001\t\t\t0000, 0x0000\r\n"
        "DI01\t\tInput\t\t10002\t\t\t0001, 0x0001\r\n"
        "DI02\t\tInput\t\t10003\t\t\t0002, 0x0002\r\n"
        "DI03\t\tInput\t\t10004\t\t\t0003, 0x0003\r\n"
        "DI04\t\tInput\t\t10005\t\t\t0004, 0x0004\r\n"
        "DI05\t\tInput\t\t10006\t\t\t0005, 0x0005\r\n"
        "DI06\t\tInput\t\t10007\t\t\t0006, 0x0006\r\n"
        "DI07\t\tInput\t\t10008\t\t\t0007, 0x0007\r\n"
        "DI08\t\tInput\t\t10009\t\t\t0008, 0x0008\r\n"
        "DI09\t\tInput\t\t10010\t\t\t0009, 0x0009\r\n"
        "DI10\t\tInput\t\t10011\t\t\t0010, 0x000A\r\n"
        "DI11\t\tInput\t\t10012\t\t\t0011, 0x000B\r\n"
        "DI00-DI15 Value\tInput\t\t30049\t\t\t0048, 0x0030\r\n"
        "\r\n"
        "DO00\t\tOutput\t\t00001\t\t\t0000, 0x0000\r\n"
        "DO01\t\tOutput\t\t00002\t\t\t0001, 0x0001\r\n"
        "DO02\t\tOutput\t\t00003\t\t\t0002, 0x0002\r\n"
        "DO03\t\tOutput\t\t00004\t\t\t0003, 0x0003\r\n"
        "DO04\t\tOutput\t\t00005\t\t\t0004, 0x0004\r\n"
        "DO05\t\tOutput\t\t00006\t\t\t0005, 0x0005\r\n"
        "DO06\t\tOutput\t\t00007\t\t\t0006, 0x0006\r\n"
        "DO07\t\tOutput\t\t00008\t\t\t0007, 0x0007\r\n"
        "DO00-DO07\tOutput\t\t40033\t\t\t0032, 0x0020\r\n"
        "\r\n";
    EXPECT_EQ(Block("K3113"), expected);
}

TEST(ModbusDefaultBlockTest, EveryK31xxTableFollowsItsRows)
{
    struct Case {
        const char* model;
        QByteArray text;
    };
    // In each row the reference is the address plus 1, 10001, 30001 or 40001, so the two can be
    // checked against each other: address 3072 gives 33073, and 1024 gives 41025. Every group ends
    // with an empty line, also inside a model that has several groups.
    const Case cases[] = {
        {"K3110", Header() + Rows("DI%02d", 16, 2, false, 10001, 1, 0, 1) + Row("DI00-DI15 Value", 1, false, 30049, 48) + "\r\n"},
        {"K3112", Header() + Rows("DI%02d", 16, 2, false, 10001, 1, 0, 1) + Row("DI00-DI15 Value", 1, false, 30049, 48) + "\r\n"},
        {"K3111", Header() + Rows("DO%02d", 16, 2, true, 1, 1, 0, 1) + Row("DO00-D15", 1, true, 40033, 32) + "\r\n"},
        {"K3114", Header() + Rows("DI%02d", 6, 2, false, 10001, 1, 0, 1) + Row("DI00-DI05", 1, false, 30049, 48) + "\r\n" +
                      Rows("DO%02d", 6, 2, true, 1, 1, 0, 1) + Row("DO00-DO5", 1, true, 40033, 32) + "\r\n"},
        {"K3140", Header(true) + Rows("AI%02d(RAW Data)", 8, 2, false, 30001, 1, 0, 1) +
                      Rows("AI%02d(Float Value)", 8, 1, false, 30009, 2, 8, 2) + "\r\n"},
        {"K3141", Header() + Rows("AO%02d (Float)", 4, 1, true, 30001, 2, 0, 2) +
                      Rows("AO%02d (RAW Data)", 4, 1, true, 41025, 1, 1024, 1) + "\r\n"},
        {"K3142", Header() + Rows("DI%02d", 8, 2, false, 10001, 1, 0, 1) + Row("DI00-DI07 Value", 1, false, 30049, 48) + "\r\n" +
                      Rows("DO%02d", 4, 2, true, 1, 1, 0, 1) + Row("DO00-DO03", 1, true, 40033, 32) + "\r\n" +
                      Rows("AI%02d(RAW Data)", 4, 1, false, 30513, 1, 512, 1) +
                      Rows("AI%02d(Float)", 4, 1, false, 30521, 2, 520, 2) + "\r\n"},
        {"K3160", Header() + Rows("RTD%02d", 6, 2, false, 33073, 1, 3072, 1) + "\r\n"},
        {"K3162", Header() + Rows("TC%02d", 8, 2, false, 32049, 2, 2048, 2) + "\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Block(c.model), c.text) << c.model;
    // Spot checks of the row form itself.
    EXPECT_TRUE(Block("K3162").contains("TC07\t\tInput\t\t32063\t\t\t2062, 0x080E\r\n\r\n"));
    // The fourth RAW row has n = 3, so 41025 + 3 = 41028 and 1024 + 3 = 1027, which is 0x0403.
    EXPECT_TRUE(Block("K3141").contains("AO03 (RAW Data)\tOutput\t\t41028\t\t\t1027, 0x0403\r\n"));
    // Exact names only.
    EXPECT_TRUE(Block("K3110-X").isEmpty());
    // The match is case-sensitive, and a longer name that merely begins with a known model finds
    // nothing either.
    EXPECT_TRUE(Block("k3110").isEmpty());
}

TEST_F(ModbusTextTest, TheSectionWritesTheUserBlockAndFourListsAfterTheTable)
{
    CDeviceConfig* config = m_group->AddDeviceConfig(QStringLiteral("K-3110"));
    CDeviceModbusSettingProperty* modbus = Modbus(config, 0);
    modbus->SetModuleEnable(1);
    // A start address other than 0 makes the calculation of the reference address visible in the
    // expected text.
    modbus->GetAddressItem(1)->StartAddress = 12345;
    const QByteArray text = ExportText(*modbus);
    // The reference follows from function code and start address: code 2 with address 0 gives
    // 10001, and code 4 with 12345 gives 30001 + 12345 = 42346. The enable line says 0 although
    // the module was enabled above.
    const QByteArray user = "User-Define MODBUS \r\n------------------\r\nEnableUserDefined_Modbus =0,(Disabled)\r\n"
                            "-Define Address(DEC)-\r\nDMBUS_ADDR00\t\t=00000\r\nDMBUS_ADDR01\t\t=12345\r\n"
                            "-Function Code-\r\nFunCode00\t\t=00002\r\nFunCode01\t\t=00004\r\n"
                            "-Reference Address(DEC)-\r\nREFADDR00\t\t=10001\r\nREFADDR01\t\t=42346\r\n"
                            "-Total Channels-\r\nTotal_Ch00\t\t=4\r\nTotal_Ch01\t\t=1\r\n\r\n";
    // The configuration is named K-3110, while the table is looked up as K3110. The table comes
    // first and the user block follows directly, as the table already ends with an empty line.
    EXPECT_EQ(text, Block("K3110") + user);

    // A model without a table writes no header at all, just the user block.
    const QByteArray plain = ExportText(*Modbus(MakeConfig(), 0));
    EXPECT_TRUE(plain.startsWith("User-Define MODBUS \r\n")) << plain.toStdString();
    EXPECT_TRUE(plain.contains("DMBUS_ADDR02\t\t=65534\r\n"));
    CDeviceTextWriter writer;
    // With enable 0 the section writes nothing, neither table nor user block, even for a model
    // that has a table.
    modbus->ExportCfgSection(writer, 0, 0);
    EXPECT_TRUE(writer.Bytes().isEmpty());
}

TEST_F(ModbusTextTest, ImportReadsEnableAddressesAndCodesAndStopsAtTheNetworkSection)
{
    CDeviceConfig* config = m_group->AddDeviceConfig(QStringLiteral("K-3110"));
    CDeviceModbusSettingProperty* modbus = Modbus(config, 0);
    modbus->SetModuleEnable(1);
    const QByteArray exported = ExportText(*modbus);
    // The exported text opens with the section's own bracketed header. The empty result shows that
    // this line does not end the reading and that no following section was met.
    EXPECT_TRUE(ImportText(*modbus, exported).isEmpty());
    // The export always says disabled, so a round trip switches the service off.
    EXPECT_EQ(modbus->GetModuleEnable(), 0);

    // Valid lines are mixed with lines that must change nothing: a reference address, an index
    // beyond the items, two malformed indexes, and an address that stands after the next section
    // header.
    const QByteArray text = "EnableUserDefined_Modbus =1,(Enabled)\r\n"
                            "DMBUS_ADDR01\t\t=00300\r\n"
                            "FunCode01\t\t=00003\r\n"
                            "REFADDR00\t\t=99999\r\n"
                            "DMBUS_ADDR07\t\t=00001\r\n" // past the items
                            "DMBUS_ADDRxx\t\t=00001\r\n" // no index
                            "FunCode-1\t\t=00001\r\n"
                            "[4. Network Settings]\r\n"
                            "DMBUS_ADDR00\t\t=00099\r\n";
    EXPECT_EQ(ImportText(*modbus, text), QStringLiteral("[4. Network Settings]"));
    EXPECT_EQ(modbus->GetModuleEnable(), 1);
    // Item 0 still has address 0, so neither the "xx" line was taken as index 0 nor the 99 behind
    // the network header read.
    EXPECT_EQ(modbus->GetAddressItem(0)->StartAddress, 0);
    EXPECT_EQ(modbus->GetAddressItem(1)->StartAddress, 300);
    EXPECT_EQ(modbus->GetAddressItem(1)->FuncCode, 3);
    EXPECT_EQ(modbus->GetAddressItem(0)->FuncCode, 2);

    // The flag was 1 just before, so the 0 comes from this import: a bare "=1" without
    // ",(Enabled)" does not enable the service.
    ImportText(*modbus, "EnableUserDefined_Modbus =1\r\n");
    EXPECT_EQ(modbus->GetModuleEnable(), 0);
}

TEST_F(ModbusTextTest, TheWholeDeviceTextReadsBackThroughTheConfiguration)
{
    CDeviceConfig* config = m_group->AddDeviceConfig(QStringLiteral("K-3110"));
    // Both values differ from what a new K-3110 holds, address 0 in the first item and code 4 in
    // the second, so a load that did nothing would fail the checks below.
    Modbus(config, 0)->GetAddressItem(0)->StartAddress = 42;
    Modbus(config, 0)->GetAddressItem(1)->FuncCode = 3;
    const QString path = m_folders.Path(QStringLiteral("k3110.txt"));
    ASSERT_EQ(config->SaveXML(path), 0);
    // A second, new configuration does the reading, so the expected values can reach it only
    // through the file.
    CDeviceConfig* again = m_group->AddDeviceConfig(QStringLiteral("K-3110"));
    ASSERT_EQ(again->LoadTextExport(path), 0);
    EXPECT_EQ(Modbus(again, 0)->GetAddressItem(0)->StartAddress, 42);
    EXPECT_EQ(Modbus(again, 0)->GetAddressItem(1)->FuncCode, 3);
}

} // namespace
