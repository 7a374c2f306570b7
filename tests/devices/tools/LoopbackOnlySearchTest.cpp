// The LAN search on a machine whose only network is loopback: run by LoopbackOnly.sh in a network
// namespace of its own, with the system's interface table, the search lists the devices that the
// configured search targets answer for.

#include "SearchDlg.h"
#include "ToolAddLocalDlg.h"

#include "SearchTestSupport.h"

#include "InterfaceChoice.h"
#include "ProgramSettings.h"

namespace {

class LoopbackOnlySearchTest : public SearchToolsTest {
protected:
    CModeRecordingHost host;
};

TEST_F(LoopbackOnlySearchTest, AutoSearchListsTheTargetsDevices)
{
    const InterfaceSelection selection = SelectWorkstationInterface(QByteArray(), InterfaceMatch::Last);
    Dalvex_Exit();
    if (selection.status != kNoInterfaceStatus)
        GTEST_SKIP() << "this machine has a network interface besides loopback (run through LoopbackOnly.sh)";

    fakedev::CFakeSearchResponder first("127.0.0.21"), second("127.0.0.22");
    fakedev::SearchAnswer pump;
    pump.serverName = "Pump";
    pump.modHwId = kEthernetId;
    pump.ip = "127.0.0.21";
    pump.mac = {0x02, 0x00, 0x00, 0x38, 0x00, 0x01};
    fakedev::SearchAnswer tank = pump;
    tank.serverName = "Tank";
    tank.ip = "127.0.0.22";
    tank.mac[5] = 0x02;
    first.SetAnswer(pump);
    second.SetAnswer(tank);
    ASSERT_TRUE(first.Start() && second.Start());
    ASSERT_TRUE(WriteSettingValue(GetProfileIniPath(), QStringLiteral("Dalvo"), QStringLiteral("SearchTargets"),
                                  QString::fromStdString(first.Target() + "," + second.Target())));

    CToolAddLocalDlg page(&panel, &log, nullptr);
    page.OnSubmit();
    EXPECT_EQ(prompter.Count(), 0u);
    EXPECT_EQ(page.StatusText(), QStringLiteral("[Auto-Search] A total of 2 device(s) have been found."));
    ASSERT_EQ(CDeviceMgr::GetInstance()->GetCount(), 2);
    QStringList names;
    for (int i = 0; i < 2; ++i)
        names.append(QString::fromLatin1(CDeviceMgr::GetInstance()->GetAt(i)->GetRecord().ServerName));
    names.sort();
    EXPECT_EQ(names, QStringList({"Pump", "Tank"}));
}

} // namespace
