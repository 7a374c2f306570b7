/*
 * Exercises the CDeviceMgr singleton: removing devices, saving them to numbered folders, loading
 * them back and releasing the list. Each test starts with a counting page installed as the deploy
 * page host, so the number of page refreshes shows which list operations report a change. The last
 * byte of a device's MAC serves as its identity when order or survival is checked. The fixture
 * releases the singleton after each test, so no devices carry over.
 */
#include "DeployPageLink.h"
#include "DeviceMgr.h"
#include "DevicesTestSupport.h"
#include "ResultCodes.h"

#include <QDir>
#include <QFile>

namespace {

// Plays host and page at once by returning itself, so a refresh that goes through the host ends in
// this counter.
class CCountingPage : public IMassDeployPage, public IDeployPageHost {
public:
    int refreshes = 0;
    bool cancel = false;
    void RefreshOperationPage() override { ++refreshes; }
    void SetCancelRequested(bool requested) override { cancel = requested; }
    IMassDeployPage* GetMassDeployPage() override { return this; }
};

class DeviceList : public DevicesTest {
protected:
    DeviceList() { SetDeployPageHost(&m_page); }
    ~DeviceList() override
    {
        // The host is unset before the list is released, while m_page still exists, so nothing
        // done during the release can reach the page.
        SetDeployPageHost(nullptr);
        CDeviceMgr::ReleaseInstance();
    }
    QString Work() const { return m_folders.Path(QStringLiteral("work")); }

    CCountingPage m_page;
};

// A device that is not in the list and a null pointer both give E_FAIL. The count is still 0 at
// that point, so adding a device does not refresh the page either.
TEST_F(DeviceList, RemoveOfAForeignDeviceFailsWithoutRefreshing)
{
    CDeviceMgr* list = CDeviceMgr::GetInstance();
    CDevice* mine = list->AddFromSearchEntry(Entry("A", "10.0.0.1", 1));
    CDevice stranger(Entry("B", "10.0.0.2", 2));
    EXPECT_EQ(list->Remove(&stranger), E_FAIL);
    EXPECT_EQ(list->Remove(nullptr), E_FAIL);
    EXPECT_EQ(m_page.refreshes, 0);
    EXPECT_EQ(list->Remove(mine), 0);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(m_page.refreshes, 1);
    EXPECT_EQ(list->GetAt(0), nullptr);
}

TEST_F(DeviceList, RemoveAllOnAnEmptyListStillRefreshes)
{
    EXPECT_EQ(CDeviceMgr::GetInstance()->RemoveAll(), 0);
    EXPECT_EQ(m_page.refreshes, 1);
    // With no host installed RemoveAll still returns 0, and the old page's count stays at 1.
    SetDeployPageHost(nullptr);
    EXPECT_EQ(CDeviceMgr::GetInstance()->RemoveAll(), 0);
    EXPECT_EQ(m_page.refreshes, 1);
}

TEST_F(DeviceList, SavedDevicesComeBackInOrderWithoutTitlesOrTreeLinks)
{
    CDeviceMgr* list = CDeviceMgr::GetInstance();
    // Twenty devices give two-digit folder numbers, so an order by text, with Device10 ahead of
    // Device2, would fail the check below. Name and address are the same for all; only the MAC
    // tells them apart.
    for (int i = 0; i < 20; ++i) {
        SearchResultEntry entry = Entry("Dev", "10.0.0.1", static_cast<uint8_t>(i));
        entry.title = QStringLiteral("title");
        entry.treeLink = 5;
        list->AddFromSearchEntry(entry);
    }
    ASSERT_EQ(list->SaveDatabase(Work()), 0);
    EXPECT_TRUE(QFile::exists(Work() + QStringLiteral("/OnlineDevice/Device19/Device.cfg")));

    list->GetSearchResults().push_back(std::make_unique<SearchResultEntry>(Entry("R", "10.0.0.3", 99)));
    // Loading replaces the devices in the list, so the count is 20 and not 40, while the search
    // result added just before is kept.
    ASSERT_EQ(list->LoadDatabase(Work()), 0);
    ASSERT_EQ(list->GetCount(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(list->GetAt(i)->GetRecord().MAC[5], i);
        EXPECT_TRUE(list->GetAt(i)->GetEntry().title.isEmpty());
        EXPECT_EQ(list->GetAt(i)->GetEntry().treeLink, 0u);
    }
    EXPECT_EQ(list->GetSearchResults().size(), 1u);
}

TEST_F(DeviceList, AGapEndsLoadingAndBrokenFilesAreSkipped)
{
    CDeviceMgr* list = CDeviceMgr::GetInstance();
    for (int i = 0; i < 5; ++i)
        list->AddFromSearchEntry(Entry("Dev", "10.0.0.1", static_cast<uint8_t>(i)));
    ASSERT_EQ(list->SaveDatabase(Work()), 0);
    // Device1 is no XML, Device2 lacks its MAC, Device4 lies beyond the gap at Device3.
    QFile::remove(Work() + QStringLiteral("/OnlineDevice/Device1/Device.cfg"));
    m_folders.WriteFile(QStringLiteral("work/OnlineDevice/Device1/Device.cfg"), "not <xml");
    const QString second = Work() + QStringLiteral("/OnlineDevice/Device2/Device.cfg");
    QByteArray text = CTestFolders::ReadFile(second);
    // Renaming the attribute keeps the file well-formed XML, so this case tests a missing MAC and
    // not a parse error as in Device1.
    text.replace(" MAC=\"", " NOTMAC=\"");
    QFile::remove(second);
    m_folders.WriteFile(QStringLiteral("work/OnlineDevice/Device2/Device.cfg"), text);
    ASSERT_TRUE(QDir(Work() + QStringLiteral("/OnlineDevice/Device3")).removeRecursively());

    // Counting restarts here, so that only the refreshes of the load are compared.
    m_page.refreshes = 0;
    ASSERT_EQ(list->LoadDatabase(Work()), 0);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetAt(0)->GetRecord().MAC[5], 0);
    EXPECT_EQ(m_page.refreshes, 2); // the emptying and the end of loading
}

TEST_F(DeviceList, ReleaseAndGetGiveAnEmptyList)
{
    // Fills both the devices and the search results, since the release has to drop both.
    CDeviceMgr::GetInstance()->AddFromSearchEntry(Entry("A", "10.0.0.1", 1));
    CDeviceMgr::GetInstance()->GetSearchResults().push_back(std::make_unique<SearchResultEntry>());
    CDeviceMgr::ReleaseInstance();
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 0);
    EXPECT_TRUE(CDeviceMgr::GetInstance()->GetSearchResults().empty());
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetObjType(), 4);
}

TEST_F(DeviceList, AFolderThatCannotBeMadeFailsTheSave)
{
    CDeviceMgr::GetInstance()->AddFromSearchEntry(Entry("A", "10.0.0.1", 1));
    // A plain file takes the place of the work folder, so no OnlineDevice folder can be created
    // below it.
    const QString blocker = m_folders.WriteFile(QStringLiteral("blocked"), "a file, not a folder");
    EXPECT_NE(CDeviceMgr::GetInstance()->SaveDatabase(blocker), 0);
}

} // namespace
