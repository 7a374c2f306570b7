// The tag selection page: its module list, the I/O types offered from the channels' model kinds
// and the serial property, the page shown for a type and reloaded on every change, the buttons
// on the shown page, and a configuration that offers no type at all.

#include "VOPCTagSetting.h"

#include "InCellListCtrl.h"
#include "TagListPage.h"
#include "TagPageFixture.h"
#include "TagSelection.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceVOPCProperty.h"
#include "properties/TagSetting.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// The full list in the order the page offers it. It serves as the expected result and as a lookup:
// AI is at index 6, which is also the kind of its page.
const QStringList kEveryType = {"DI",
                                "Counter",
                                "DO",
                                "Pulse",
                                "Relay",
                                "Relay pulse",
                                "AI",
                                "AO",
                                "RTD",
                                "TC",
                                "Internal Register (WORD)",
                                "Internal Register (FLOAT)",
                                "Internal Register (BOOL)",
                                "Internal Register (DWORD)",
                                "Virtual Channel",
                                "Serial Tag",
                                "System"};

// Modules are added before Open, so they are already in the configuration when the page receives
// it. The tests then act through Pick and the buttons, and compare the type list, the visible
// pages and the tags.
class VOPCTagSettingTest : public TagPageTest {
protected:
    // A module with two DIO channels (both used as digital inputs) and, when asked, a serial port
    // without serial tags.
    CDeviceConfigSlot* AddDioModule(bool serial)
    {
        const QString key = serial ? QStringLiteral("DIO-SER") : QStringLiteral("DIO-ONLY");
        TestModel model = MakeModel(key, key,
                                    serial ? QStringList{"IO Setting", "VOPC", "Serial Port"} : QStringList{"IO Setting", "VOPC"});
        model.expansion = 1;
        // The SerialPort section is written for both variants. What makes the difference is the
        // Serial Port entry in the property list above, so DIO-ONLY offers no serial type although
        // its profile has a serial tag count.
        model.extra = QStringLiteral("\n[VOPC]\nServerCount=1\n\n[SerialPort]\nPortCount=1\nSerialTagCount=4\n"
                                     "\n[IOSetting]\nChannelCount=2\nChannel1=3\nChannel2=3\n");
        AddModel(model);
        // Using the slot count as the position appends the module: after the fixture's two slots
        // the first call gives slot 2, the next slot 3.
        return Config()->AddDeviceConfigSlot(key, Config()->GetSlotCount(), false, 1);
    }
    CVOPCTagSetting& Open(CDeviceConfig* config)
    {
        m_page = std::make_unique<CVOPCTagSetting>();
        EXPECT_TRUE(m_page->Create(CVOPCTagSetting::kTemplateId, m_harness.Window()));
        m_harness.Show(m_page.get());
        m_page->SetDeviceConfig(config);
        return *m_page;
    }
    static QStringList Items(const QComboBox* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items.append(list->itemText(i));
        return items;
    }
    void Pick(QComboBox* list, int index)
    {
        // QComboBox emits activated when a user chooses, not for setCurrentIndex, so the signal is
        // sent by hand to reach code connected to it.
        list->setCurrentIndex(index);
        emit list->activated(index);
        m_harness.Settle();
    }
    // The pages shown, by kind.
    std::vector<int> ShownKinds() const
    {
        // Goes through all the pages, not just the current one, so a page left visible by an
        // earlier choice appears as an extra entry.
        std::vector<int> kinds;
        for (CTagListPage* page : m_page->Selection()->Pages()) {
            if (page->isVisible())
                kinds.push_back(page->Kind());
        }
        return kinds;
    }

    std::unique_ptr<CVOPCTagSetting> m_page;
};

TEST_F(VOPCTagSettingTest, EverySlotOffersTheTypesOfItsChannelsAndSerialTags)
{
    CDeviceConfigSlot* dio = AddDioModule(false);
    CDeviceConfigSlot* dioSerial = AddDioModule(true);
    CVOPCTagSetting& page = Open(Config());
    CTagSelection* selection = page.Selection();
    EXPECT_EQ(Items(selection->Modules()),
              (QStringList{"All", "[Slot 00 Model: TAG-MAIN] - ", "[Slot 01 Model: TAG-MOD]", "[Slot 02 Model: DIO-ONLY]",
                           "[Slot 03 Model: DIO-SER]"}));
    EXPECT_EQ(Items(selection->Types()), kEveryType);
    EXPECT_EQ(ShownKinds(), std::vector<int>{0});
    // Eight digital inputs: two from each added module, the other four from the fixture's own
    // slots.
    EXPECT_EQ(selection->CurrentPage()->List()->GetItemCount(), 8);

    // DIO channels offer both directions whatever they are used as.
    Pick(selection->Modules(), 3);
    // "All" takes index 0, so a module's index is its slot number plus one: index 3 is slot 2.
    ASSERT_EQ(dio, Config()->GetSlot(2));
    EXPECT_EQ(Items(selection->Types()), (QStringList{"DI", "Counter", "DO", "Pulse"}));
    EXPECT_EQ(selection->CurrentPage()->List()->GetItemCount(), 2);
    // DO is offered, but both channels are in use as inputs, so its page comes up without rows.
    Pick(selection->Types(), 2);
    EXPECT_EQ(ShownKinds(), std::vector<int>{2});
    EXPECT_EQ(selection->CurrentPage()->List()->GetItemCount(), 0);

    // A serial property offers "Serial Tag" even without serial tags; a module change goes back
    // to the first type.
    Pick(selection->Modules(), 4);
    ASSERT_EQ(dioSerial, Config()->GetSlot(3));
    EXPECT_EQ(Items(selection->Types()), (QStringList{"DI", "Counter", "DO", "Pulse", "Serial Tag"}));
    EXPECT_EQ(ShownKinds(), std::vector<int>{0});
    // Entry 4 of this shorter list must lead to the serial page, so a position in the list is not
    // always the page's kind.
    Pick(selection->Types(), 4);
    EXPECT_EQ(ShownKinds(), std::vector<int>{kSerialTagKind});
    EXPECT_EQ(selection->CurrentPage()->List()->GetItemCount(), 0);
}

TEST_F(VOPCTagSettingTest, EveryChoiceReloadsTheShownPageAndTheButtonsActOnIt)
{
    CVOPCTagSetting& page = Open(Config());
    CTagSelection* selection = page.Selection();
    const int ai = static_cast<int>(kEveryType.indexOf(QStringLiteral("AI")));
    Pick(selection->Types(), ai);
    CTagListPage* aiPage = selection->CurrentPage();
    ASSERT_EQ(aiPage->Kind(), 6);
    const int desc = aiPage->ColumnOf(TagCell::Desc);
    EXPECT_EQ(aiPage->List()->GetItemText(0, desc), QStringLiteral("Desc"));

    // Changed in the property while the page still shows the old text. The cell has to pick it up
    // through the reload when the type is chosen again.
    PushTag(0, 10)->Desc = QStringLiteral("Changed");
    Pick(selection->Types(), 0);
    Pick(selection->Types(), ai);
    EXPECT_EQ(aiPage->List()->GetItemText(0, desc), QStringLiteral("Changed"));

    // Select All works on the rows of the shown page across both slots; the digital tag at (0, 0)
    // is not among them and stays unselected.
    m_harness.Click(selection->SelectAllButton());
    EXPECT_EQ(PushTag(0, 10)->selected, 1);
    EXPECT_EQ(PushTag(1, 11)->selected, 1);
    EXPECT_EQ(PushTag(0, 0)->selected, 0);
    // Row 0 is the source, and the ticks left by Select All make the tag in slot 1 a target.
    aiPage->List()->selectRow(0);
    m_harness.Click(selection->ApplyToAllButton());
    EXPECT_EQ(PushTag(1, 11)->Desc, QStringLiteral("Changed"));
    m_harness.Click(selection->UnselectAllButton());
    EXPECT_EQ(PushTag(0, 10)->selected, 0);

    // One module: its rows alone.
    Pick(selection->Modules(), 2);
    Pick(selection->Types(), ai);
    EXPECT_EQ(selection->CurrentPage()->List()->GetItemCount(), 2);
}

TEST_F(VOPCTagSettingTest, AConfigurationWithoutTagsOffersNoTypeAndTheButtonsDoNothing)
{
    // With no channel or serial settings the model yields no tags, so there is neither a type nor
    // a current page.
    TestModel model = MakeModel(QStringLiteral("BARE"), QStringLiteral("BARE"), {"GeneralInfo", "VOPC"});
    model.extra = QStringLiteral("\n[VOPC]\nServerCount=1\n");
    AddModel(model);
    CDeviceConfig* bare = m_group.AddDeviceConfig(QStringLiteral("BARE"));
    ASSERT_NE(bare, nullptr);
    CVOPCTagSetting& page = Open(bare);
    EXPECT_EQ(page.Selection()->Types()->count(), 0);
    EXPECT_EQ(page.Selection()->CurrentPage(), nullptr);
    EXPECT_TRUE(ShownKinds().empty());
    // CurrentPage is null here, so the buttons have to cope without a page and raise no prompt.
    m_harness.Click(page.Selection()->SelectAllButton());
    m_harness.Click(page.Selection()->UnselectAllButton());
    m_harness.Click(page.Selection()->ApplyToAllButton());
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(VOPCTagSettingTest, BeforeAConfigurationTheDefaultTypesAreOffered)
{
    // Built without Open, which would hand the page a configuration. Internal registers, virtual
    // channels and serial tags are not in the default list.
    m_page = std::make_unique<CVOPCTagSetting>();
    ASSERT_TRUE(m_page->Create(CVOPCTagSetting::kTemplateId, m_harness.Window()));
    EXPECT_EQ(Items(m_page->Selection()->Types()),
              (QStringList{"DI", "Counter", "DO", "Pulse", "Relay", "Relay pulse", "AI", "AO", "RTD", "TC", "System"}));
    EXPECT_TRUE(ShownKinds().empty());
}

} // namespace
