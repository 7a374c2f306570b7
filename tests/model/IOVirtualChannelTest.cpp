// Virtual channels kept consistent when a source channel changes type, a slot goes or a module
// moves, and the alias check of the internal-register pages.

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "IOTestSupport.h"
#include "properties/DeviceSerialSettingProperty.h"

#include <gtest/gtest.h>

namespace {

class IOVirtualChannelTest : public IOTest {
protected:
    IOVirtualChannelTest()
    {
        // The main unit needs virtual channels, which EVERY has. Both modules share one model with
        // DI 0-1 at flat indices 0 and 1 and DO 0-1 at 2 and 3, so the same channel number exists
        // in several slots and only the slot tells them apart.
        AddIOModel(QStringLiteral("EVERY"), EveryKindIOSection());
        AddIOModel(QStringLiteral("XMOD"), QStringLiteral("\n[IOSetting]\nChannelCount=4\nChannel1=0\nChannel2=0\nChannel3=1\nChannel4=1\n"),
                   0, 1);
        m_config = m_group.AddDeviceConfig(QStringLiteral("EVERY"));
        m_config->AddDeviceConfigSlot(QStringLiteral("XMOD"), 1, false, 1);
        m_config->AddDeviceConfigSlot(QStringLiteral("XMOD"), 2, false, 1);
        m_main = IOOf(m_config, 0);
    }
    // Dereferences the lookup without a check, so the index must be 0 to 2, the virtual channels
    // that EVERY has.
    CIOChannelSetting& Vc(int index) { return *m_main->FindChannel(kIoKindVC, index); }
    void Source(int vc, int slot, int channel)
    {
        Vc(vc).Virtual().enable = 1;
        Vc(vc).Virtual().sourceSlot = slot;
        Vc(vc).Virtual().sourceChannel = channel;
        // A nonzero operation and an enabled channel make a later reset to 0 visible.
        Vc(vc).Virtual().operation = 3;
    }

    CDeviceConfig* m_config = nullptr;
    CDeviceIOProperty* m_main = nullptr;
};

TEST_F(IOVirtualChannelTest, ATypeChangeOfASourceIsCheckedThenAppliedWithTheReset)
{
    Source(0, 0, 1); // DI 1 of the main unit
    Source(2, 0, 1);
    Source(1, 1, 1); // DI 1 of module 1: same flat index, another slot

    QStringList messages;
    // The first argument selects the mode: 1 only reports which virtual channels are affected, 0
    // also resets them. The channel is a flat index, so 3 is DO 1 of the main unit, after DI 0, DI
    // 1 and DO 0.
    m_config->BroadcastChannelTypeChanged(1, 0, 3, kIoTypePulse, messages);
    EXPECT_TRUE(messages.isEmpty()) << "nothing reads DO 1";

    m_config->BroadcastChannelTypeChanged(1, 0, 1, kIoTypeCounter, messages);
    // The list was still empty after the first call, so both entries come from this one. They
    // follow the order of the virtual channels: 0, then 2.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("[Virtual Channel] "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("0: Virtual Channel-00")));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("2: Virtual Channel-02")));
    EXPECT_EQ(Vc(0).Virtual().sourceChannel, 1) << "a check changes nothing";

    QStringList applied;
    m_config->BroadcastChannelTypeChanged(0, 0, 1, kIoTypeCounter, applied);
    ASSERT_EQ(applied.size(), 2);
    EXPECT_TRUE(applied[0].startsWith(QStringLiteral("[Virtual Channel] ")));
    EXPECT_NE(applied[0], messages[0]) << "the apply line has its own text";
    for (int vc : {0, 2}) {
        // -1 means no source. Index 0 could not serve for that, because it is a real channel.
        EXPECT_EQ(Vc(vc).Virtual().sourceChannel, -1);
        EXPECT_EQ(Vc(vc).Virtual().enable, 0);
        EXPECT_EQ(Vc(vc).Virtual().operation, 0);
    }
    EXPECT_EQ(Vc(1).Virtual().sourceChannel, 1) << "module 1's DI is another channel";
}

TEST_F(IOVirtualChannelTest, RemovingASlotReportsAndResetsTheVirtualChannelsReadingIt)
{
    Source(0, 2, 0);
    Source(1, 2, 3);
    Source(2, 1, 0);
    QStringList messages;
    // As with a type change, 1 reports and 0 applies. The slot alone decides, so sources on
    // channels 0 and 3 of slot 2 are both hit, while the one on slot 1 is left out.
    m_config->BroadcastSlotRemoved(1, 2, messages);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(Vc(0).Virtual().sourceSlot, 2);
    QStringList applied;
    m_config->BroadcastSlotRemoved(0, 2, applied);
    ASSERT_EQ(applied.size(), 2);
    EXPECT_TRUE(applied[1].contains(QStringLiteral("1: Virtual Channel-01")));
    EXPECT_EQ(Vc(0).Virtual().sourceChannel, -1);
    EXPECT_EQ(Vc(1).Virtual().sourceChannel, -1);
    EXPECT_EQ(Vc(2).Virtual().sourceChannel, 0);
}

TEST_F(IOVirtualChannelTest, AModuleMoveChangesOnlyTheMainUnitsSources)
{
    Source(0, 2, 1);
    Source(1, 1, 1);
    CDeviceIOProperty* module = IOOf(m_config, 2);
    // A value unlike the default shows later that the module's channels were renumbered in place
    // and not built again from the model.
    module->GetChannel(0)->Input().filter = 1234;
    // The call renumbers but does not move the module: it is still found at position 2, while its
    // channels and the sources that pointed to slot 2 now say 3.
    m_main->OnSlotIndexChanged(m_config, 2, 3);
    EXPECT_EQ(Vc(0).Virtual().sourceSlot, 3);
    EXPECT_EQ(Vc(0).Virtual().sourceChannel, 1);
    EXPECT_EQ(Vc(1).Virtual().sourceSlot, 1);
    for (uint32_t i = 0; i < module->GetChannelCount(); ++i)
        EXPECT_EQ(module->GetChannel(i)->GetSlotIndex(), 3);
    EXPECT_EQ(module->GetChannel(0)->Input().filter, 1234);
    for (uint32_t i = 0; i < IOOf(m_config, 1)->GetChannelCount(); ++i)
        EXPECT_EQ(IOOf(m_config, 1)->GetChannel(i)->GetSlotIndex(), 1);
    // A slot that does not exist changes the sources and nothing else.
    m_main->OnSlotIndexChanged(m_config, 7, 8);
    // Virtual channel 0 reads slot 3 by now, so this call would change it to 4 if it did not stop
    // at the null configuration.
    m_main->OnSlotIndexChanged(nullptr, 3, 4);
    EXPECT_EQ(Vc(0).Virtual().sourceSlot, 3);
}

TEST_F(IOVirtualChannelTest, ASwapOfTheModulesSwapsTheSourcesAndEachModulesChannels)
{
    Source(0, 1, 0);
    Source(1, 2, 3);
    CDeviceConfigSlot* first = m_config->GetSlot(1);
    CDeviceConfigSlot* second = m_config->GetSlot(2);
    // The user data holds the position each module is to take, and ApplyExpansionOrder carries it
    // out.
    first->SetUserData(2);
    second->SetUserData(1);
    m_config->ApplyExpansionOrder();
    ASSERT_EQ(m_config->GetSlot(1), second);
    // Both sources must change as one swap. Replacing 1 by 2 and then 2 by 1 in turn would catch
    // virtual channel 0 twice and leave both sources on slot 1.
    EXPECT_EQ(Vc(0).Virtual().sourceSlot, 2);
    EXPECT_EQ(Vc(1).Virtual().sourceSlot, 1);
    for (int slot : {1, 2}) {
        CDeviceIOProperty* io = IOOf(m_config, slot);
        for (uint32_t i = 0; i < io->GetChannelCount(); ++i)
            EXPECT_EQ(io->GetChannel(i)->GetSlotIndex(), slot) << "slot " << slot << " channel " << i;
    }
}

TEST_F(IOVirtualChannelTest, ChannelNamesInUse)
{
    CDeviceConfigSlot* main = m_config->GetSlot(0);
    // The last argument is the flat index of a channel to leave out, so that a channel can keep
    // its own name. DI-01 has index 1: leaving out 0 still finds it, leaving out 1 does not, and
    // -1 leaves out none.
    EXPECT_TRUE(IsChannelNameInUse(main, QStringLiteral("DI-01"), 0));
    EXPECT_FALSE(IsChannelNameInUse(main, QStringLiteral("DI-01"), 1)) << "its own name";
    EXPECT_FALSE(IsChannelNameInUse(main, QStringLiteral("di-01"), 0)) << "case counts";
    EXPECT_TRUE(IsChannelNameInUse(main, QStringLiteral("RSSI"), -1));
    EXPECT_FALSE(IsChannelNameInUse(main, QStringLiteral("nobody"), -1));
    EXPECT_FALSE(IsChannelNameInUse(nullptr, QStringLiteral("DI-01"), -1));
}

TEST_F(IOVirtualChannelTest, SerialTagsAndTheirContinuationNamesAreInUse)
{
    TestModel model = MakeModel(QStringLiteral("SERIAL"), QStringLiteral("SERIAL"),
                                {QStringLiteral("IO Setting"), QStringLiteral("Serial Port")});
    model.extra = EveryKindIOSection() + QStringLiteral("\n[SerialPort]\nPortCount=2\nSerialTagCount=16\n");
    AddModel(model);
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("SERIAL"));
    CDeviceConfigSlot* main = config->GetSlot(0);
    auto* serial = dynamic_cast<CDeviceSerialSettingProperty*>(main->GetPropertyByType(kPropSerial));
    ASSERT_NE(serial, nullptr);
    ASSERT_EQ(serial->GetPortCount(), 2);
    auto head = std::make_unique<CSerialTagSetting>();
    head->TagName = QStringLiteral("Tag");
    // A tag of length 3 takes up three entries, and AppendRun names the further ones by suffix:
    // Tag, Tag_1 and Tag_2. Tag_3 is therefore still free.
    head->Length = 3;
    // The tag goes on the second port, so a search that stopped after the first would miss it.
    // Name and length are set beforehand because ownership passes to the list here.
    serial->GetPort(1)->GetTagList().AppendRun(std::move(head));
    EXPECT_TRUE(IsChannelNameInUse(main, QStringLiteral("Tag"), -1));
    EXPECT_TRUE(IsChannelNameInUse(main, QStringLiteral("Tag_1"), -1));
    EXPECT_TRUE(IsChannelNameInUse(main, QStringLiteral("Tag_2"), -1));
    EXPECT_FALSE(IsChannelNameInUse(main, QStringLiteral("Tag_3"), -1));
    EXPECT_FALSE(IsChannelNameInUse(main, QStringLiteral("tag_1"), -1));
}

} // namespace
