// The duplicate and expansion-order dialogs: copies with serial numbers and addresses counted up
// with carry, the range messages of both edits, the loop that "name too long" stops and "name
// taken" does not; the moves of the order list, the question on OK, the new order applied, the
// Modbus reset rule and the overlap report.

#include "ConfigShellTest.h"

#include "DuplicateDlg.h"
#include "SortExpansionDlg.h"

#include "ListCtrlEx.h"
#include "ResultCodes.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Messages for a copy count and for a first serial number outside their ranges, told apart so each
// edit can be checked for its own.
constexpr int kCountRangeId = 3226;
constexpr int kSerialRangeId = 3227;

CDeviceNetworkSettingProperty* NetworkOf(CDeviceConfig* config)
{
    return dynamic_cast<CDeviceNetworkSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropNetwork));
}

class ConfigDialogsTest : public ConfigShellTest {
protected:
    // Leaves the new configuration selected, because the dialog takes its source and its starting
    // address from the panel's selection.
    CDeviceConfig* Source(const QString& name, const QString& address)
    {
        CDeviceConfig* config = AddConfig(QStringLiteral("N-MAIN"), {}, name);
        NetworkOf(config)->SetIpAddress(address);
        Select(ItemOf(config));
        return config;
    }
    // Lists the configurations from the given index on as name and address. Each of them needs a
    // network property in slot 0, as NetworkOf is used unchecked.
    QStringList CopiesOf(int from)
    {
        QStringList copies;
        for (int i = from; i < Group()->GetCount(); ++i)
            copies.append(Group()->GetAt(i)->GetServerName() + u' ' + NetworkOf(Group()->GetAt(i))->GetIpAddress());
        return copies;
    }
};

TEST_F(ConfigDialogsTest, DuplicateOpensWithItsDefaultsAndTheSourceAddress)
{
    Source(QStringLiteral("Pump"), QStringLiteral("192.168.1.10"));
    CDuplicateDlg dialog(Panel());
    EXPECT_EQ(dialog.CountEdit()->text(), "1");
    // Two characters are just enough for the highest count, 99, and the four of the serial edit
    // for 1000.
    EXPECT_EQ(dialog.CountEdit()->maxLength(), 2);
    EXPECT_EQ(dialog.SerialEdit()->text(), "0");
    EXPECT_EQ(dialog.SerialEdit()->maxLength(), 4);
    EXPECT_TRUE(dialog.NewAddressCheck()->isChecked());
    EXPECT_EQ(dialog.NewAddressCheck()->text(), " IP address starts from ");
    EXPECT_EQ(dialog.AddressEdit()->text(), "192.168.1.10");
}

TEST_F(ConfigDialogsTest, CopiesCountSerialsAndAddressesUpWithCarry)
{
    struct Case {
        const char* name;
        const char* start;
        const char* count;
        const char* serial;
        bool newAddress;
        QStringList copies;
    };
    const Case cases[] = {
        {"ThreeFromFive", "192.168.1.10", "3", "5", true,
         {"Pump5 192.168.1.11", "Pump6 192.168.1.12", "Pump7 192.168.1.13"}},
        {"CarryAcrossOctets", "192.168.1.255", "2", "0", true, {"Pump0 192.168.2.0", "Pump1 192.168.2.1"}},
        {"CarryTwoOctets", "10.0.255.255", "1", "1", true, {"Pump1 10.1.0.0"}},
        {"WithoutNewAddress", "192.168.1.10", "2", "8", false, {"Pump8 192.168.1.10", "Pump9 192.168.1.10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the group for each case, so the source is at index 0 again, the copies start at
        // 1 and no name is taken from the case before.
        Panel()->ClearConfigTree();
        Source(QStringLiteral("Pump"), QString::fromLatin1(c.start));
        CDuplicateDlg dialog(Panel());
        dialog.CountEdit()->setText(QString::fromLatin1(c.count));
        // Setting the text from code is not an edit finished by the user, so the handler that
        // takes the number over is called by hand.
        dialog.OnCountEdited();
        dialog.SerialEdit()->setText(QString::fromLatin1(c.serial));
        dialog.OnSerialEdited();
        dialog.NewAddressCheck()->setChecked(c.newAddress);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(CopiesOf(1), c.copies);
        // Counting up must work on the copies only; the source keeps its name and address.
        EXPECT_EQ(Group()->GetAt(0)->GetServerName(), "Pump");
        EXPECT_EQ(NetworkOf(Group()->GetAt(0))->GetIpAddress(), QString::fromLatin1(c.start));
    }
}

TEST_F(ConfigDialogsTest, OutOfRangeEntriesShowTheirMessageAndRestoreTheNumber)
{
    Source(QStringLiteral("Pump"), QStringLiteral("10.0.0.1"));
    CDuplicateDlg dialog(Panel());
    struct Case {
        QLineEdit* edit;
        const char* text;
        int messageId; // 0: accepted
    };
    // The rows share one dialog and build on each other: 99 is accepted, so the refused text after
    // it must bring 99 back and not the 1 the dialog opened with. Accepted are 1 to 99 copies and
    // serials from 0 to 1000.
    const Case cases[] = {
        {dialog.CountEdit(), "0", kCountRangeId},
        {dialog.CountEdit(), "", kCountRangeId},    {dialog.CountEdit(), "99", 0},
        {dialog.CountEdit(), "abc", kCountRangeId}, {dialog.SerialEdit(), "1001", kSerialRangeId},
        {dialog.SerialEdit(), "-1", kSerialRangeId}, {dialog.SerialEdit(), "1000", 0},
        {dialog.SerialEdit(), "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const bool isCount = c.edit == dialog.CountEdit();
        // Read before the edit changes, as a refused entry has to restore exactly this number.
        const int before = isCount ? dialog.Count() : dialog.FirstSerial();
        m_prompter.Clear();
        // The count edit cuts the text to two characters, so abc arrives as ab and is refused as
        // no number.
        c.edit->setText(QString::fromLatin1(c.text));
        if (isCount)
            dialog.OnCountEdited();
        else
            dialog.OnSerialEdited();
        if (c.messageId) {
            ASSERT_EQ(m_prompter.Count(), 1u);
            EXPECT_EQ(m_prompter.Last().stringId, c.messageId);
            EXPECT_EQ(c.edit->text(), QString::number(before));
            // The stored number has to stay as well as the shown one, since the copies are made
            // from it.
            EXPECT_EQ(isCount ? dialog.Count() : dialog.FirstSerial(), before);
        } else {
            EXPECT_EQ(m_prompter.Count(), 0u);
            EXPECT_EQ(isCount ? dialog.Count() : dialog.FirstSerial(), QString::fromLatin1(c.text).toInt());
        }
    }
}

TEST_F(ConfigDialogsTest, ANameTooLongStopsTheCopiesAndATakenNameDoesNot)
{
    // 29 characters: serials 8 and 9 fit, 10 makes 31.
    Source(QString(29, u'p'), QStringLiteral("10.0.0.1"));
    // Takes the name that serial 9 would give. It is at index 1, so the copies start at index 2.
    AddConfig(QStringLiteral("N-SOLO"), {}, QString(29, u'p') + QStringLiteral("9"));
    // The dialog copies the selection, so the source is selected again after the second
    // configuration was added.
    Select(ItemOf(Group()->GetAt(0)));
    CDuplicateDlg dialog(Panel());
    dialog.CountEdit()->setText(QStringLiteral("5"));
    dialog.OnCountEdited();
    dialog.SerialEdit()->setText(QStringLiteral("8"));
    dialog.OnSerialEdited();
    m_prompter.Clear();
    dialog.accept();
    // 8 made, 9 taken (3173), 10 too long (5770): 11 and 12 are never tried.
    EXPECT_EQ(CopiesOf(2), QStringList{QString(29, u'p') + QStringLiteral("8 10.0.0.2")});
    EXPECT_EQ(PromptsWithId(3173), 1);
    EXPECT_EQ(PromptsWithId(5770), 1);
    // Copies that could not be made do not keep the dialog open.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// ---- Expansion order ----------------------------------------------------------------------------

class SortExpansionTest : public ConfigDialogsTest {
protected:
    // Gives the tests a second module with one Modbus item of its own (start 100, function code
    // 2), so a change of places shows in the models as well as in the addresses.
    void SetUp() override
    {
        AddModel({QStringLiteral("X-Two"), {{"Model", "X-Two"}, {"HWID", "0x8006"}, {"BrainModel", "0"}, {"ExpansionModel", "1"}},
                  {"Modbus Setting"},
                  QStringLiteral("\n[DefaultModbusSetting]\nModbusCount=1\nDescription1=DI\nStartAddress1=100\n"
                                 "FuncCode1=2\nTotalChannel1=8\n")});
    }
    // One text per row: new slot, present slot, model. "1 2 X-Two" means that X-Two is in slot 2
    // now and will go to slot 1.
    QStringList Rows(CSortExpansionDlg& dialog)
    {
        QStringList rows;
        for (int r = 0; r < dialog.List()->GetItemCount(); ++r)
            rows.append(dialog.List()->GetItemText(r, 0) + u' ' + dialog.List()->GetItemText(r, 1) + u' '
                        + dialog.List()->GetItemText(r, 2));
        return rows;
    }
    // Gives the slot's first Modbus item, or null when the slot has no Modbus property or no
    // items. Slot indexes follow the order of the moment, so after a sort the same index names
    // another module.
    CModbusAddressItem* ItemOfSlot(CDeviceConfig* config, int slotIndex)
    {
        auto* modbus = dynamic_cast<CDeviceModbusSettingProperty*>(config->GetSlot(slotIndex)->GetPropertyByType(kPropModbus));
        return modbus && modbus->GetAddressItemCount() > 0 ? modbus->GetAddressItem(0) : nullptr;
    }
};

TEST_F(SortExpansionTest, OneModuleShowsOneRowAndNeitherMoveDoesAnything)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4")});
    Select(ItemOf(config)->child(0));
    CSortExpansionDlg dialog(Panel());
    // The main unit in slot 0 is not listed, as it cannot change its place.
    EXPECT_EQ(Rows(dialog), QStringList{"1 1 X-Mod4"});
    EXPECT_EQ(dialog.List()->GetColumnWidth(0), 80);
    EXPECT_EQ(dialog.List()->horizontalHeaderItem(0)->text(), "New Slot #");
    dialog.OnMoveUp();
    dialog.OnMoveDown();
    EXPECT_EQ(Rows(dialog), QStringList{"1 1 X-Mod4"});
    EXPECT_EQ(dialog.SelectedRow(), 0);
    EXPECT_EQ(config->GetSlot(0)->GetUserData(), 0);
}

TEST_F(SortExpansionTest, MovesStopAtTheEndsAndOkAppliesTheOrderAfterTheQuestion)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4"), QStringLiteral("X-Two")});
    // Kept as pointers to show later that the slots themselves change places and are not built
    // anew.
    CDeviceConfigSlot* mod = config->GetSlot(1);
    CDeviceConfigSlot* two = config->GetSlot(2);
    Select(ItemOf(config)->child(0));
    CSortExpansionDlg dialog(Panel());
    EXPECT_EQ(Rows(dialog), (QStringList{"1 1 X-Mod4", "2 2 X-Two"}));
    dialog.OnMoveUp(); // the first row
    EXPECT_EQ(Rows(dialog), (QStringList{"1 1 X-Mod4", "2 2 X-Two"}));
    dialog.OnMoveDown();
    EXPECT_EQ(Rows(dialog), (QStringList{"1 2 X-Two", "2 1 X-Mod4"}));
    // The selection moves along with the row, so pressing the button again goes on with the same
    // module.
    EXPECT_EQ(dialog.SelectedRow(), 1);
    dialog.OnMoveDown(); // the last row
    EXPECT_EQ(Rows(dialog), (QStringList{"1 2 X-Two", "2 1 X-Mod4"}));
    EXPECT_EQ(config->GetSlot(1), mod); // nothing moves before OK

    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    dialog.accept();
    // A result of 0 is also what a dialog has before it is closed: accept returned without
    // finishing, and the order in the list is kept for the next try.
    EXPECT_EQ(dialog.result(), 0); // still open
    EXPECT_EQ(config->GetSlot(1), mod);
    EXPECT_EQ(m_prompter.Last().text, CSortExpansionDlg::kOrderQuestion);

    // No answer is queued this time, so the question is passed and the order goes to the
    // configuration.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(config->GetSlot(1), two);
    EXPECT_EQ(config->GetSlot(2), mod);
}

TEST_F(SortExpansionTest, TheResetGivesEveryModuleItemItsDefaultForItsNewSlot)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4"), QStringLiteral("X-Two")});
    // Both values differ from the module's defaults, so the reset has something to undo in the
    // address and in the function code.
    ItemOfSlot(config, 1)->StartAddress = 7;
    ItemOfSlot(config, 1)->FuncCode = 3;
    Select(ItemOf(config)->child(0));
    CSortExpansionDlg dialog(Panel());
    dialog.OnMoveDown();
    dialog.ResetModbusCheck()->setChecked(true);
    dialog.accept();
    // X-Mod4 is slot 2 now: 2 x 3000 + 100, with its own function code back.
    ASSERT_NE(ItemOfSlot(config, 2), nullptr);
    EXPECT_EQ(config->GetSlot(2)->GetModelString(), "X-Mod4");
    EXPECT_EQ(ItemOfSlot(config, 2)->StartAddress, 6100);
    EXPECT_EQ(ItemOfSlot(config, 2)->FuncCode, 4);
    // X-Two moved to slot 1: 1 x 3000 + 100. The item that did not start the move is reset too.
    EXPECT_EQ(ItemOfSlot(config, 1)->StartAddress, 3100);
}

TEST_F(SortExpansionTest, WithoutTheResetTheAddressesStayAndAnOverlapIsReported)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4"), QStringLiteral("X-Mod4")});
    // Both modules now start at the same address, which makes the overlap certain without any
    // move.
    ItemOfSlot(config, 2)->StartAddress = ItemOfSlot(config, 1)->StartAddress;
    Select(ItemOf(config)->child(0));
    CSortExpansionDlg dialog(Panel());
    m_prompter.Clear();
    dialog.accept();
    // The rows were not moved, yet both messages come: the question and the overlap check do not
    // depend on a changed order.
    ASSERT_EQ(m_prompter.Count(), 2u); // the question, then the overlap report
    EXPECT_FALSE(m_prompter.Last().text.isEmpty());
    // The overlap is only reported; the addresses are left for the user to correct.
    EXPECT_EQ(ItemOfSlot(config, 2)->StartAddress, ItemOfSlot(config, 1)->StartAddress);
}

TEST_F(SortExpansionTest, TheSortCommandRelabelsTheItemsInTheNewOrder)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4"), QStringLiteral("X-Two")});
    // The second module is selected in the tree, yet the dialog opens with its first row selected.
    // That is why the single move down below shifts X-Mod4 and not X-Two.
    Select(ItemOf(config)->child(1));
    // Stands in for running the dialog: it drives the real one on the form it is given and returns
    // whether it was accepted, which the command turns into its result.
    m_dialogs.onSort = [](CDeviceForm* form) {
        CSortExpansionDlg dialog(form);
        dialog.OnMoveDown();
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    ASSERT_EQ(Panel()->ConfigCommands().OnSortExpansion(), 0);
    EXPECT_EQ(ConfigTreeTexts(), (QStringList{"Configuration Library", "  [Slot 00 Model: N-Main] - Unit 1",
                                              "    [Slot 01 Model: X-Two]", "    [Slot 02 Model: X-Mod4]"}));
    // A dialog that was not accepted makes the command fail, and the labels must keep the order of
    // the sort before.
    m_dialogs.onSort = [](CDeviceForm*) { return false; };
    EXPECT_EQ(Panel()->ConfigCommands().OnSortExpansion(), E_FAIL);
    EXPECT_EQ(ItemOf(config)->child(0)->text(0), "[Slot 01 Model: X-Two]");
}

} // namespace
