// Runs of the firmware update page against fake devices on their own loopback addresses: the
// version the device is asked about, its refusal, the image it receives, and the edge controller
// that restarts to install it.

#include "MassDeployWriteSupport.h"

#include "MassDeployFwrUpdatePage.h"

#include "FwImageBuilder.h"

#include "DeviceMgr.h"

#include <atomic>
#include <memory>

namespace {

using Page = CMassDeployFwrUpdatePage;

// Page runs from ticked row to final result, with the fake device recording what it received. The
// tests compare both ends: the cell and log on the page, the frames and stored file on the device.
class FwrUpdateRunTest : public MassDeployRunTest {
protected:
    // The boxes asked so far, for a failure's message.
    std::string Boxes() const
    {
        std::string texts;
        for (const PromptRequest& request : m_prompter.Requests())
            texts += request.text.toStdString() + " | ";
        return texts;
    }
    // An image for the product id whose first section carries version 3.4.7.
    QString ImageFile(uint32_t productId, size_t dataSize = 64)
    {
        CFwImageBuilder builder;
        builder.models = {0x80000000u | productId};
        CFwImageBuilder::Section section;
        section.data.assign(dataSize, 0x5A);
        section.version = 3u | (4u << 8) | (7u << 16);
        builder.sections.push_back(section);
        const std::vector<uint8_t> bytes = builder.Build();
        return m_folders.WriteFile(QStringLiteral("unit.hfm"),
                                   QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    }
    // Sets the cell and the device's path together, the same two places the page fills when a
    // chosen file is accepted. No dialog opens and no check is made here; the run makes its own.
    static void Choose(Page& page, int row, const QString& path)
    {
        page.DeviceList()->SetItemText(row, Page::kColFile, path);
        page.DeviceOfRow(row)->SetKeyFilePath(path);
    }
};

TEST_F(FwrUpdateRunTest, TheDeviceIsAskedAboutTheImagesVersionThenGetsTheImageAndReportsItInForce)
{
    FakeUnit unit("127.0.82.2", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(unit, 1);
    // The first state keeps the page waiting and the second ends the row as a success, which is
    // why command 30004 is counted twice below.
    unit.model.ScriptStates({'1', '2'});
    AddLoggedIn({"Boiler", "127.0.82.2", 0x7001, 1});
    auto page = MakePage<Page>({0});
    const QString image = ImageFile(0x7001, 3000);
    Choose(*page, 0, image);
    EXPECT_EQ(page->Run(), 0);
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
    const std::vector<fakedev::Frame> asked = FramesOf(unit.device, 30602);
    ASSERT_EQ(asked.size(), 1u);
    // The last three bytes are the image's version, 3.4.7, taken from its first section.
    EXPECT_EQ(asked[0].payload, fakedev::Bytes({1, 4, 3, 3, 4, 7}));
    // The whole file must arrive unchanged, including what the builder puts around the 3000 data
    // bytes.
    EXPECT_EQ(AsQBytes(unit.model.File(0)), CTestFolders::ReadFile(image));
    EXPECT_EQ(CountOf(unit.device, 30004), 2u);
    EXPECT_EQ(log.Lines(), QStringList({Line(0, "Korvu_Disconnect", "Success."), Page::kFinalLine}));
    EXPECT_EQ(page->PageTimeoutMs(), 180000);
}

TEST_F(FwrUpdateRunTest, AVersionTheDeviceRefusesFailsTheRowWithItsBoxAndSendsNoImage)
{
    FakeUnit refusing("127.0.83.2", kTestMask), sound("127.0.83.3", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(refusing, 1);
    START_DEVICE_FAKE_OR_SKIP(sound, 2);
    // Replaces the fake's normal answer to the version question with a refusal. The other device
    // keeps its own, so one image meets both outcomes in a single run.
    refusing.device.SetHandler(30602, [](const fakedev::Request&) { return fakedev::Bytes{0x01, 0x00}; });
    sound.model.ScriptStates({'2'});
    AddLoggedIn({"Refusing", "127.0.83.2", 0x7001, 1});
    AddLoggedIn({"Sound", "127.0.83.3", 0x7001, 2});
    auto page = MakePage<Page>({0, 1});
    const QString image = ImageFile(0x7001);
    Choose(*page, 0, image);
    Choose(*page, 1, image);
    m_prompter.Clear();
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Failed");
    EXPECT_EQ(Cell(*page, 1, Page::kColResult), "Success");
    // The refusal must stop the row before the upload: no file is stored and the state is never
    // polled.
    EXPECT_FALSE(refusing.model.HasFile(0));
    EXPECT_EQ(CountOf(refusing.device, 30004), 0u);
    // One box for two rows: the device that succeeds adds none.
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().text, Page::kIncompatibleHardware);
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::Error);
}

class EdgeFwrUpdateRunTest : public FwrUpdateRunTest {
protected:
    // The client gets the same key and iv that the tests hand to the fake through
    // EnableEdgeController; both sides must agree for the exchange to work. Member initialisers
    // run before this body, so m_secrets is already filled.
    EdgeFwrUpdateRunTest() { Korvu_SetProtocolSecrets(kTestMask, m_secrets.key.data(), m_secrets.iv.data()); }
    fakedev::EdgeSecrets m_secrets = EdgeTestSecrets();
    // Wraps the base fixture's clock and counts the waits by length, which lets a test check the
    // pause around a restart.
    CRestartWaitClock m_restartClock{&clock};
};

TEST_F(EdgeFwrUpdateRunTest, TheControllerRestartsToInstallTheImageAndALaterRefusedAnnouncementEndsAtOnce)
{
    const struct {
        const char* name;
        bool refuseAfterRestart;
        const char* result;
        int announcements;
    } cases[] = {
        {"comes back", false, "Success", 3},
        {"refuses the client type after the restart", true, "Failed", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again with an empty device list, so its controller is row 0 as MakePage
        // expects. The log and the boxes are emptied for the same reason.
        CDeviceMgr::GetInstance()->RemoveAll();
        log.Clear();
        m_prompter.Clear();
        FakeUnit unit("127.0.84.2", kTestMask);
        unit.model.EnableEdgeController(m_secrets);
        unit.model.ScriptStates({'2'});
        unit.model.ScriptRestart(50);
        // Shared with the handler, because the unit is declared earlier and so outlives this
        // local. It is atomic since the handler may run on another thread than the test.
        auto announcements = std::make_shared<std::atomic<int>>(0);
        const bool refuse = c.refuseAfterRestart;
        unit.device.SetHandler(30604, [announcements, refuse](const fakedev::Request&) {
            // The increment stands left of the && so that it happens in both cases. The first
            // announcement, before the restart, is accepted; with refuse set the second gets an
            // error status, so the count stops at 2 instead of reaching 3.
            return ++*announcements >= 2 && refuse ? fakedev::Bytes{0x01, 0x80} : fakedev::Bytes{0x00, 0x00};
        });
        START_DEVICE_FAKE_OR_SKIP(unit, 1, 0x8810);
        AddLoggedIn({"Edge", "127.0.84.2", 0x8810, 1});
        auto page = MakePage<Page>({0});
        const QString image = m_folders.WriteFile(QStringLiteral("edge.hfm"), QByteArray("any image for the controller"));
        Choose(*page, 0, image);
        // Without Ok to the edge controller's warning the run would end before any job is built.
        m_prompter.QueueAnswer(PromptAnswer::Ok);
        page->Run();
        EXPECT_EQ(m_prompter.Count(), 1u) << Boxes(); // the warning, asked once
        EXPECT_EQ(Cell(*page, 0, Page::kColResult), c.result);
        EXPECT_EQ(announcements->load(), c.announcements);
        EXPECT_EQ(unit.device.RestartCount(), 1u);
        // Holds in both cases: the upload is complete before the restart, so the later refusal
        // fails the row although the image arrived.
        EXPECT_EQ(AsQBytes(unit.model.File(0)), CTestFolders::ReadFile(image));
        // The clock lives as long as the test, so its count adds up over the cases: 1 after the
        // first, 2 after the second, one such wait per run. The index comes from the address of c,
        // so c must stay a reference into the array.
        EXPECT_EQ(m_restartClock.CountOf(5000), static_cast<size_t>(&c - cases + 1));
        // Longer than the 180000 of a run without an edge controller.
        EXPECT_EQ(page->PageTimeoutMs(), 200000);
        if (c.refuseAfterRestart) {
            EXPECT_TRUE(log.Lines()[0].startsWith("No.0 Korvu_Connect return ")) << log.Lines()[0].toStdString();
        } else {
            EXPECT_EQ(CountOf(unit.device, 30405), 2u);
        }
    }
}

TEST_F(EdgeFwrUpdateRunTest, AnEdgeControllersServiceConflictShowsItsCompatibilityBox)
{
    FakeUnit unit("127.0.85.2", kTestMask);
    unit.model.EnableEdgeController(m_secrets);
    // The device answers the upload's first request with the status of a service conflict.
    unit.device.SetHandler(30202, [](const fakedev::Request&) {
        // The status takes the first two bytes and the other 21 stay zero.
        fakedev::Bytes reply(23, 0);
        reply[0] = 0x19;
        reply[1] = 0x81;
        return reply;
    });
    START_DEVICE_FAKE_OR_SKIP(unit, 1, 0x8810);
    AddLoggedIn({"Edge", "127.0.85.2", 0x8810, 1});
    auto page = MakePage<Page>({0});
    Choose(*page, 0, m_folders.WriteFile(QStringLiteral("edge.hfm"), QByteArray("image")));
    m_prompter.QueueAnswer(PromptAnswer::Ok);
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Failed");
    // The first box is the edge controller's warning, answered with Ok; the second comes from the
    // failed upload. The count is asserted before Last() is read, so that Last() is the second
    // box.
    ASSERT_EQ(m_prompter.Count(), 2u) << Boxes();
    EXPECT_TRUE(m_prompter.Last().text.startsWith("Compatibility issue between the firmware and service setting."));
}

} // namespace
