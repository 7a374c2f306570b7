/*
 * Tests system helpers on real files and on a made-up interface table: the start-up calls with
 * their registry value, the recursive folder removal and the list of network interfaces. The
 * removal tests build a tree with links leading out of it, then check both what is gone and what
 * must still be there. The interface tests swap the table's provider for the life of one object.
 */
#include "SystemUtilities.h"

#include "InterfaceTable.h"
#include "Registry.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(SystemUtilities, StartUpCallsSucceedWithoutPrivilegesOrRegistry)
{
    CTestFolders folders;
    EXPECT_TRUE(EnableDebugPrivilege());
    EXPECT_EQ(GetWindowsVersionCode(), 0); // a current system: the start-up stores 11000
    ASSERT_TRUE(SetBrowserEmulation(QStringLiteral("plexaro"), 11000));
    EXPECT_EQ(RegistryGetDword(BrowserEmulationKey(), QStringLiteral("plexaro"), 0), 11000u);
    // A second store under the same name replaces the first value; the default of 0 would show up
    // if nothing had been stored.
    ASSERT_TRUE(SetBrowserEmulation(QStringLiteral("plexaro"), 8000));
    EXPECT_EQ(RegistryGetDword(BrowserEmulationKey(), QStringLiteral("plexaro"), 0), 8000u);
    EXPECT_TRUE(RegistryFilePath().startsWith(folders.DataRoot()));
}

TEST(SystemUtilities, BrowserEmulationThatCannotBeStoredIsReportedAndChangesNothing)
{
    CTestFolders folders;
    // A folder where the registry file belongs: no write can replace it, not even as root.
    ASSERT_TRUE(QDir().mkpath(RegistryFilePath()));
    EXPECT_FALSE(SetBrowserEmulation(QStringLiteral("plexaro"), 11000));
    // The default of 7 comes back, so neither the refused 11000 nor anything else can be read.
    EXPECT_EQ(RegistryGetDword(BrowserEmulationKey(), QStringLiteral("plexaro"), 7), 7u);
    EXPECT_TRUE(QFileInfo(RegistryFilePath()).isDir());
}

// Gives each test a tree to remove and a file outside it that links in the tree point to. A
// removal that followed a link would destroy that file, which OutsideIntact detects.
class DeleteFolderTest : public ::testing::Test {
protected:
    // work/ with files, a hidden file, nested folders, and links to a file and a folder outside.
    QString MakeTree()
    {
        m_folders.WriteFile(QStringLiteral("outside/keep.txt"), "keep");
        m_folders.WriteFile(QStringLiteral("work/a.txt"), "a");
        m_folders.WriteFile(QStringLiteral("work/.hidden"), "h");
        m_folders.WriteFile(QStringLiteral("work/sub/b.txt"), "b");
        m_folders.WriteFile(QStringLiteral("work/sub/deeper/c.txt"), "c");
        QDir().mkpath(m_folders.Path(QStringLiteral("work/empty")));
        QFile::link(m_folders.Path(QStringLiteral("outside")), m_folders.Path(QStringLiteral("work/sub/to-folder")));
        QFile::link(m_folders.Path(QStringLiteral("outside/keep.txt")), m_folders.Path(QStringLiteral("work/to-file")));
        QFile::link(m_folders.Path(QStringLiteral("nothing")), m_folders.Path(QStringLiteral("work/dangling")));
        return m_folders.Path(QStringLiteral("work"));
    }
    bool OutsideIntact() const
    {
        return CTestFolders::ReadFile(m_folders.Path(QStringLiteral("outside/keep.txt"))) == "keep";
    }

    CTestFolders m_folders;
};

TEST_F(DeleteFolderTest, RemovesTheTreeWithOrWithoutTrailingSeparatorAndLinksAsLinks)
{
    for (const char* suffix : {"", "/", "//"}) {
        SCOPED_TRACE(suffix);
        // Built anew in each pass, since the pass before removed it.
        const QString work = MakeTree();
        EXPECT_TRUE(DeleteFolderRecursive(work + QString::fromLatin1(suffix)));
        EXPECT_FALSE(QFileInfo::exists(work));
        // exists() follows links and is false for a dangling one, so a link left under this name
        // needs its own check.
        EXPECT_FALSE(QFileInfo(work).isSymLink());
        EXPECT_TRUE(OutsideIntact());
    }
}

// A link to a folder is refused even with a separator at its end, where the system would resolve
// the path to the folder behind it. The checks after the loop show that neither the tree nor the
// link was touched.
TEST_F(DeleteFolderTest, RefusesWhatIsNoFolder)
{
    const QString work = MakeTree();
    const QString linkToFolder = m_folders.Path(QStringLiteral("link-to-work"));
    ASSERT_TRUE(QFile::link(work, linkToFolder));
    const struct {
        const char* name;
        QString path;
    } rows[] = {{"Missing", m_folders.Path(QStringLiteral("missing"))},
                {"File", m_folders.Path(QStringLiteral("work/a.txt"))},
                {"LinkToAFolder", linkToFolder},
                {"LinkToAFolderWithSeparator", linkToFolder + u'/'},
                {"Empty", QString()}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(DeleteFolderRecursive(row.path));
    }
    EXPECT_TRUE(QFileInfo(m_folders.Path(QStringLiteral("work/sub/deeper/c.txt"))).isFile());
    EXPECT_TRUE(QFileInfo(linkToFolder).isSymLink());
}

TEST_F(DeleteFolderTest, FirstEntryThatCannotBeRemovedStopsTheWalk)
{
    const QString work = MakeTree();
    const QByteArray stuck = QFile::encodeName(m_folders.Path(QStringLiteral("work/sub/b.txt")));
    QList<QByteArray> removed;
    // The callback takes over each removal. It refuses one chosen file and does the real removal
    // for the rest, so the failure comes at a known place, whatever the user's rights.
    const bool ok = DeleteFolderRecursive(work, [&](const QByteArray& path, bool isFolder) {
        if (path == stuck)
            return false;
        removed.append(path);
        return RemoveFolderEntry(path, isFolder);
    });
    EXPECT_FALSE(ok);
    // Name order: ".hidden", "a.txt", "dangling", "empty" go before "sub"; inside it "b.txt" fails first.
    EXPECT_TRUE(QFileInfo(work).isDir());
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/empty")));
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("/sub/b.txt")).isFile());
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("/sub/deeper/c.txt")).isFile());
    // Sorted after "sub", so it would be gone if the walk had carried on past the failure.
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("/to-file")).isSymLink());
    EXPECT_EQ(removed.size(), 4);
    EXPECT_TRUE(OutsideIntact());
}

// Removing a file needs write permission on the folder that holds it, so c.txt can't go while
// "deeper" is locked, and the folders above it can't become empty.
TEST_F(DeleteFolderTest, FolderThatRefusesRemovalLeavesTheTreeInPlace)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, where folder permissions do not stop a removal; "
                        "FirstEntryThatCannotBeRemovedStopsTheWalk covers the rule";
    const QString work = MakeTree();
    const QString locked = work + QStringLiteral("/sub/deeper");
    // Read and execute stay, so the folder can still be listed and entered; just the removal
    // fails.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(DeleteFolderRecursive(work));
    // Write permission is given back so that the tree can be removed later.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QFileInfo(work).isDir());
    EXPECT_TRUE(QFileInfo(locked + QStringLiteral("/c.txt")).isFile());
}

// An interface table as a test lays it out.
class CFakeInterfaceTable final : public IInterfaceTableProvider {
public:
    // Registers itself and unregisters when destroyed, so the table applies while the object
    // lives. Two at once would not work: the first one destroyed clears the provider for both.
    CFakeInterfaceTable() { SetInterfaceTableProvider(this); }
    ~CFakeInterfaceTable() override { SetInterfaceTableProvider(nullptr); }
    std::vector<NetInterface> List() override { return interfaces; }
    std::vector<NetInterface> interfaces;
};

// Addresses are numbers with the first octet highest: 0xC000020A is 192.0.2.10. They keep their
// order, which decides the one that gets listed.
NetInterface Nic(uint32_t index, const char* name, int type, bool up, std::vector<uint32_t> addresses)
{
    NetInterface n;
    n.index = index;
    n.name = name;
    n.type = type;
    n.operational = up;
    for (uint32_t a : addresses)
        n.ipv4.push_back({a, 0xFFFFFF00u, true});
    return n;
}

// Of five interfaces two remain, in table order: loopback, the one that is down and the one
// without an address drop out, and eth0 appears once, with its first address.
TEST(InterfaceTableList, OperationalInterfacesWithTheirFirstAddressLoopbackExcluded)
{
    CFakeInterfaceTable table;
    table.interfaces = {
        Nic(1, "lo", kIfTypeLoopback, true, {0x7F000001}),
        Nic(2, "eth0", kIfTypeEthernet, true, {0xC000020A, 0xC000020B}), // 192.0.2.10, then .11
        Nic(3, "eth1", kIfTypeEthernet, false, {0xC0000214}),            // down
        Nic(4, "br0", kIfTypeEthernet, true, {}),                        // no IPv4 address
        Nic(5, "wlan0", kIfTypeWireless, true, {0xC6336401}),            // 198.51.100.1
    };
    const std::vector<InterfaceTableEntry> list = GetInterfaceTableList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].address, QByteArray("192.0.2.10"));
    EXPECT_EQ(list[0].description, QByteArray("eth0"));
    EXPECT_EQ(list[1].address, QByteArray("198.51.100.1"));
    EXPECT_EQ(list[1].description, QByteArray("wlan0"));
}

// Uses no made-up table and asserts nothing about the count, so it also passes on a machine where
// the list is empty.
TEST(InterfaceTableList, TheSystemsTableNeverListsLoopback)
{
    for (const InterfaceTableEntry& e : GetInterfaceTableList())
        EXPECT_FALSE(e.address.startsWith("127.")) << e.description.constData();
}

} // namespace
