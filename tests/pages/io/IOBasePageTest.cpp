// The I/O channel list pages' shared base and the system channel page, on configurations of
// model files with every channel kind: which channels a page lists and how it numbers them, the
// name and limit look-ups of the member pages, "Apply to All", and a system page on which
// nothing can be edited.

#include "IOBasePage.h"
#include "SYSSettingPage.h"

#include "InCellListCtrl.h"
#include "ModelTestSupport.h"
#include "PageHarness.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "StringTable.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <QHeaderView>
#include <QLineEdit>

#include <array>

namespace {

// DI 0-1, DO 0-1, DIO 0-1, AI 0, VC 0, SYSTEM 0-1, then IR 0-1, FIR 0, BIR 0, DWIR 0 (16 channels).
const char kMainIO[] = "\n[IOSetting]\nChannelCount=11\n"
                       "Channel1=0\nChannel2=0\nChannel3=1\nChannel4=1\nChannel5=3\nChannel6=3\n"
                       "Channel7=4\nChannel8=8\nChannel9=11\nChannel10=11\nChannel11=11\n"
                       "Channel9_Name=RSSI\nChannel10_Name=I/O Expansion Status Slot 1\nChannel10_Index=3\n"
                       "Channel11_Index=5\nIRCount=2\nFIRCount=1\nBIRCount=1\nDWIRCount=1\n"
                       "NameLenLimit_Max=20\n";
// DI 0-3, DO 0-3: the DO rows are channels 4 to 7.
const char kModuleIO[] = "\n[IOSetting]\nChannelCount=8\nChannel1=0\nChannel2=0\nChannel3=0\nChannel4=0\n"
                         "Channel5=1\nChannel6=1\nChannel7=1\nChannel8=1\nNameLenLimit_Max=12\n";
// Only DO channels.
const char kOutputsIO[] = "\n[IOSetting]\nChannelCount=2\nChannel1=1\nChannel2=1\n";

// A member page as the family builds them: slot, channel, a grey name and one edited value.
class CProbePage final : public CIOBasePage {
public:
    explicit CProbePage(int kind) : CIOBasePage(kind) {}
    void ApplyToAll() override
    {
        // The cell text and the channel settings are copied together. A cell is filled only when
        // its row is added or edited, so copying the channel alone would leave the old number on
        // screen until the next Load.
        CopyToOtherRows([this](int source, int row) {
            List()->SetItemText(row, 3, List()->GetItemText(source, 3));
            ChannelAt(row)->CopySettings(*ChannelAt(source));
        });
    }
    // One string per row, made of the first eight characters of the slot text and the channel
    // number: "[Slot 00 Model: IO-MAIN]" with channel 2 gives "[Slot 00 2".
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < List()->GetItemCount(); ++row)
            rows.append(List()->GetItemText(row, 0).left(8) + u' ' + List()->GetItemText(row, 1));
        return rows;
    }
    using CIOBasePage::m_editChannel;
    using CIOBasePage::m_editColumn;
    using CIOBasePage::m_editRow;
    // Each text handed to OnCellEditEnded, in order, so that a test sees a missing commit as well
    // as a doubled one.
    QStringList commits;

protected:
    bool BuildPage() override
    {
        // Each entry holds the column index, the string id of its heading and its width. The
        // indexes must agree with the column numbers used in AddRow, OnCellClicked and IsHotCell.
        static const std::array<Column, 4> columns = {{{0, kSlotHeadingId, 150},
                                                       {1, kChannelHeadingId, 75},
                                                       {2, 2019, 150},
                                                       {3, 2039, 150}}};
        InitColumns(columns);
        return true;
    }
    void AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber) override
    {
        // BeginRow takes the slot text and the channel number for the first two cells and returns
        // the row index, which the calls below need to fill the rest.
        const int row = BeginRow(channel, slotText, channelNumber);
        List()->SetItemText(row, 2, channel.GetAlias());
        List()->SetItemText(row, 3, QString::number(channel.Input().filter));
        SetReadOnlyCell(row, 2);
    }
    void OnCellClicked(int row, int column) override
    {
        // The channel passed here is the one that OnCellEditEnded later finds in m_editChannel.
        // Clicks on other columns start no edit.
        if (column == 3)
            BeginCellEdit(row, column, ChannelAt(row));
    }
    void OnCellEditEnded(const QString& text) override
    {
        commits.append(text);
        // The cell and the channel are both updated, so the list stays right without a reload.
        // Text that is not a number becomes 0 in the channel, as toInt returns 0 when it fails.
        List()->SetItemText(m_editRow, m_editColumn, text);
        m_editChannel->Input().filter = text.toInt();
    }
    bool IsHotCell(int, int column) const override { return column == 3; }
};

class IOBasePageTest : public ModelTest {
protected:
    // The three models have to be registered before the configuration is built, because the main
    // unit and both modules are then added by their model keys.
    IOBasePageTest()
    {
        for (const auto& [key, section, expansion] : {std::tuple{"IO-MAIN", kMainIO, 0}, std::tuple{"IO-MOD", kModuleIO, 1},
                                                      std::tuple{"IO-OUT", kOutputsIO, 1}}) {
            TestModel model = MakeModel(QString::fromLatin1(key), QString::fromLatin1(key), {"IO Setting"});
            model.expansion = expansion;
            model.extra = QString::fromLatin1(section);
            AddModel(model);
        }
        m_config = m_group.AddDeviceConfig(QStringLiteral("IO-MAIN"));
        // The main unit is slot 0, so the modules take slots 1 and 2. The tests use these numbers
        // both for IO() and for the expected "[Slot 01" and "[Slot 02" texts.
        m_config->AddDeviceConfigSlot(QStringLiteral("IO-MOD"), 1, false, 1);
        m_config->AddDeviceConfigSlot(QStringLiteral("IO-OUT"), 2, false, 1);
    }
    // Takes slots 0 to 2 of this configuration. The slot pointer is used unchecked, and a property
    // of another class would come back as null from the cast.
    CDeviceIOProperty* IO(int slot) const
    {
        return dynamic_cast<CDeviceIOProperty*>(m_config->GetSlot(slot)->GetPropertyByType(kPropIO));
    }
    // The page created as the I/O page creates its members, shown in the harness.
    template <typename Page>
    void Place(Page& page)
    {
        // A failed ASSERT_TRUE leaves only this function, not the calling test. The page is a
        // local of the test body, so it is destroyed before the harness whose window it was
        // created in.
        ASSERT_TRUE(page.Create(CIOBasePage::kTemplateId, m_harness.Window()));
        m_harness.Show(&page);
    }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CDeviceConfig* m_config = nullptr;
    CPageHarness m_harness;
};

TEST_F(IOBasePageTest, AllSlotsListTheMainUnitFirstAndNumberChannelsWithinTheirSlot)
{
    CProbePage page(kIoTypeDO);
    Place(page);
    // A null slot asks for the channels of all slots, while a slot pointer limits the list to that
    // one.
    page.Load(m_config, nullptr);
    // The DIO channels are inputs until their mode changes.
    EXPECT_EQ(page.Rows(), (QStringList{"[Slot 00 2", "[Slot 00 3", "[Slot 01 4", "[Slot 01 5", "[Slot 01 6",
                                        "[Slot 01 7", "[Slot 02 0", "[Slot 02 1"}));
    EXPECT_EQ(page.List()->GetItemText(0, 0), QStringLiteral("[Slot 00 Model: IO-MAIN]"));
    // The main unit fills rows 0 and 1 with its two DO channels, so row 2 is the first row of
    // module 1. Its DO channels start at 4, after four DI channels.
    EXPECT_EQ(page.ChannelAt(2), IO(1)->GetChannel(4));

    // DIO 1 is channel 5 of the main unit, after DI 0-1, DO 2-3 and DIO 4. Once its type is DO it
    // joins the list on the next Load, which also replaces the rows of all slots with those of
    // slot 0.
    IO(0)->FindChannel(kIoKindDIO, 1)->SetType(kIoTypeDO);
    page.Load(m_config, m_config->GetSlot(0));
    EXPECT_EQ(page.Rows(), (QStringList{"[Slot 00 2", "[Slot 00 3", "[Slot 00 5"}));
}

TEST_F(IOBasePageTest, ASlotWithoutThePagesKindAddsNoRows)
{
    CProbePage page(kIoTypeDI);
    Place(page);
    page.Load(m_config, m_config->GetSlot(2));
    EXPECT_EQ(page.List()->GetItemCount(), 0);
    page.Load(m_config, nullptr);
    EXPECT_EQ(page.List()->GetItemCount(), 8); // DI 0-1 and DIO 0-1 of the main unit, DI 0-3 of the module
}

TEST_F(IOBasePageTest, TheChannelModePageListsEveryChannelButRegistersAndSystemChannels)
{
    CProbePage page(CIOBasePage::kChannelModeKind);
    Place(page);
    page.Load(m_config, m_config->GetSlot(0));
    EXPECT_EQ(page.Rows(), (QStringList{"[Slot 00 0", "[Slot 00 1", "[Slot 00 2", "[Slot 00 3", "[Slot 00 4",
                                        "[Slot 00 5", "[Slot 00 6", "[Slot 00 7"}));
    // The loop relies on the register types having consecutive values from IR to DWIR.
    for (int type = kIoTypeIR; type <= kIoTypeDWIR; ++type)
        EXPECT_FALSE(page.Lists(type)) << type;
    EXPECT_TRUE(page.Lists(kIoTypeVC));
}

TEST_F(IOBasePageTest, NamesAreCheckedWithinTheSlotAndLimitsComeFromTheSlotsModel)
{
    CProbePage page(kIoTypeDI);
    Place(page);
    page.Load(m_config, nullptr);
    // The alias is set after Load, so the list cells still show the old name. The check can find
    // "Pump" only by asking the channels themselves.
    IO(1)->GetChannel(0)->SetAlias(QStringLiteral("Pump"));
    // The last argument is the channel to leave out of the search, so that a channel can keep its
    // own name. Channel 3 clashes with "Pump" on channel 0, while channel 0 itself does not.
    EXPECT_TRUE(page.IsNameInUse(1, QStringLiteral("Pump"), 3));
    EXPECT_FALSE(page.IsNameInUse(1, QStringLiteral("Pump"), 0)) << "the channel's own name";
    EXPECT_FALSE(page.IsNameInUse(0, QStringLiteral("Pump"), 0)) << "another slot's channel";
    EXPECT_FALSE(page.IsNameInUse(7, QStringLiteral("Pump"), 0)) << "no such slot";

    EXPECT_EQ(page.GetSlotLimits(0)[kLimitAliasLength].intMaximum, 20);
    EXPECT_EQ(page.GetSlotLimits(1)[kLimitAliasLength].intMaximum, 12);
    // A slot that does not exist gets the default limits, where slots 0 and 1 get the 20 and 12 of
    // their model sections.
    EXPECT_EQ(page.GetSlotLimits(9)[kLimitAliasLength].intMaximum, DefaultIOLimits()[kLimitAliasLength].intMaximum);
}

TEST_F(IOBasePageTest, ApplyToAllCopiesTheFirstSelectedRowAndNothingWithoutOne)
{
    CProbePage page(kIoTypeDI);
    Place(page);
    page.Load(m_config, nullptr);
    // Row 2 is DIO 0 of the main unit, after DI 0 and DI 1. Setting the filter on the channel does
    // not touch the list, so the cell is set by hand as well.
    page.ChannelAt(2)->Input().filter = 9;
    page.List()->SetItemText(2, 3, QStringLiteral("9"));
    page.ApplyToAll();
    EXPECT_NE(page.ChannelAt(0)->Input().filter, 9);

    // Row 5 is selected before row 2, so the expected 9 everywhere shows that the topmost selected
    // row is the source, not the one selected first. The copy also crosses slots, as rows 4 to 7
    // belong to module 1.
    page.List()->selectRow(5);
    page.List()->selectionModel()->select(page.List()->model()->index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    page.ApplyToAll();
    for (int row = 0; row < page.List()->GetItemCount(); ++row) {
        EXPECT_EQ(page.ChannelAt(row)->Input().filter, 9) << row;
        EXPECT_EQ(page.List()->GetItemText(row, 3), QStringLiteral("9")) << row;
    }
    EXPECT_NE(page.List()->GetItemText(5, 2), page.List()->GetItemText(2, 2)) << "names are not copied";
}

TEST_F(IOBasePageTest, AnEditedCellCommitsOnEnterAndGreyCellsOpenNothing)
{
    CProbePage page(kIoTypeDI);
    Place(page);
    page.Load(m_config, nullptr);
    m_harness.ClickCell(page.List(), 1, 2);
    EXPECT_FALSE(page.List()->IsEditing());
    m_harness.ClickBelowLastRow(page.List());
    EXPECT_FALSE(page.List()->IsEditing());

    m_harness.ClickCell(page.List(), 1, 3);
    ASSERT_TRUE(page.List()->IsEditing());
    // The probe page gives BeginCellEdit no length, so 60 is what an editor gets without one.
    EXPECT_EQ(page.List()->CellEdit()->maxLength(), 60);
    EXPECT_EQ(page.List()->CellEdit()->text(), page.List()->GetItemText(1, 3));
    m_harness.Retype(page.List()->CellEdit(), QStringLiteral("44"));
    m_harness.PressEnter();
    // The whole list is compared, so a second commit of the same edit would fail here too.
    EXPECT_EQ(page.commits, QStringList{QStringLiteral("44")});
    EXPECT_EQ(page.ChannelAt(1)->Input().filter, 44);
    EXPECT_EQ(page.m_editChannel, page.ChannelAt(1)) << "the edited cell stays remembered";
    EXPECT_TRUE(page.isVisible()) << "Enter does not close the page";
}

TEST_F(IOBasePageTest, TheSystemPageListsSystemChannelsGreyAndEditsNothing)
{
    CSYSSettingPage page;
    Place(page);
    page.Load(m_config, nullptr);
    // Asserted rather than expected, because the header items read below are used without a null
    // check.
    ASSERT_EQ(page.List()->columnCount(), 2);
    EXPECT_EQ(page.List()->GetColumnWidth(0), 150);
    EXPECT_EQ(page.List()->GetColumnWidth(1), 75);
    EXPECT_EQ(page.List()->horizontalHeaderItem(0)->text(), LoadStr(2134));
    EXPECT_EQ(page.List()->horizontalHeaderItem(1)->text(), LoadStr(2018));
    ASSERT_EQ(page.List()->GetItemCount(), 3);
    for (int row = 0; row < 3; ++row) {
        // The system channels come after channels 0 to 7 of the main unit, so the three rows show
        // 8, 9 and 10. Neither module has a system channel.
        EXPECT_EQ(page.List()->GetItemText(row, 1), QString::number(8 + row));
        for (int column = 0; column < 2; ++column) {
            QColor background;
            QColor text;
            ASSERT_TRUE(page.List()->GetCellColors(row, column, &background, &text));
            EXPECT_EQ(text, QColor(150, 150, 150));
            EXPECT_EQ(background, QColor(Qt::white));
            m_harness.ClickCell(page.List(), row, column);
            EXPECT_FALSE(page.List()->IsEditing());
        }
    }
    // With a row selected there is a source to copy from, so the call does not end merely for want
    // of a selection.
    page.List()->selectRow(0);
    page.ApplyToAll();
    EXPECT_EQ(page.List()->GetItemCount(), 3);
}

} // namespace
