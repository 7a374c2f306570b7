// Building a slot's channels from the model file's [IOSetting].

#include "ModelTestSupport.h"
#include "properties/DeviceIOProperty.h"

#include <gtest/gtest.h>

namespace {

class IOChannelBuildTest : public ModelTest {
protected:
    // A model file with the given [IOSetting] lines, built into a free-standing I/O property.
    std::unique_ptr<CDeviceIOProperty> Build(const QString& ioLines)
    {
        TestModel model = MakeModel(QStringLiteral("IOFIX"), QStringLiteral("IO-FIX"), {QStringLiteral("IO Setting")});
        model.extra = QStringLiteral("\n[IOSetting]\n") + ioLines;
        AddModel(model);
        auto io = std::make_unique<CDeviceIOProperty>(nullptr, nullptr);
        EXPECT_EQ(io->InitFromModelIni(QStringLiteral("IOFIX")), 0);
        return io;
    }
};

TEST_F(IOChannelBuildTest, IndicesRestartWhenTheKindChanges)
{
    // Channel4 returns to kind 0 after a channel of kind 1, so its index in kind starts again at 0
    // instead of going on to 2. The flat index ignores kinds and runs 0 to 3.
    auto io = Build(QStringLiteral("ChannelCount=4\nChannel1=0\nChannel2=0\nChannel3=1\nChannel4=0\n"));
    ASSERT_EQ(io->GetChannelCount(), 4u);
    const int kinds[] = {kIoKindDI, kIoKindDI, kIoKindDO, kIoKindDI};
    const int indices[] = {0, 1, 0, 0};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(io->GetChannel(i)->GetKind(), kinds[i]);
        EXPECT_EQ(io->GetChannel(i)->GetIndexInKind(), indices[i]);
        EXPECT_EQ(io->GetChannel(i)->GetFlatIndex(), static_cast<int>(i));
    }
    // The count covers both runs of DI: channels 0, 1 and 3 make 3, although the highest DI index
    // is 1. Flat channels 0 and 3 share the pair DI/0, so a kind and index name a single channel
    // only while each kind's run is unbroken.
    EXPECT_EQ(io->GetTypeCount(kIoKindDI), 3);
    EXPECT_EQ(io->GetChannel(4), nullptr);
}

} // namespace
