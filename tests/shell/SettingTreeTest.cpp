// The settings tree: rows from the head's properties in their order, the row filters on the
// model's values, the remembered row, the item-to-page table through the page factory, and keys
// that must not close a page.

#include "DeviceSettingDlg.h"
#include "SettingPageFactory.h"
#include "ShellTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// "Head[Child,Child];Head" for the tree.
QString Dump(const QTreeWidget* tree)
{
    // Goes two levels deep and ignores anything below. A head without children gets no brackets,
    // and an empty tree gives an empty string, which the filter cases use to say that no row was
    // made.
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* head = tree->topLevelItem(i);
        QString row = head->text(0);
        QStringList children;
        for (int c = 0; c < head->childCount(); ++c)
            children.append(head->child(c)->text(0));
        if (!children.isEmpty())
            row += u'[' + children.join(u',') + u']';
        rows.append(row);
    }
    return rows.join(u';');
}

// Searches heads and children alike and returns the first match, or null when there is none. A
// caption that occurs twice would give only the first item.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Tests the dialog alone, without a main frame and with a group of its own instead of the group
// manager's.
class SettingTreeTest : public ShellTest {
protected:
    // The profile has to be loaded before the group can create a configuration by its key, hence
    // the order of the two calls.
    CDeviceConfig* AddConfig(const ShellTestModel& model)
    {
        AddModel(model);
        return m_group.AddDeviceConfig(model.key);
    }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    // Declared after the group, so it is destroyed first, while the configuration it shows still
    // exists.
    CDeviceSettingDlg m_dlg;
};

TEST_F(SettingTreeTest, RowsFollowTheHeadsPropertyOrder)
{
    // The order is deliberately unusual: "GeneralInfo" comes third, so a fixed row order in the
    // dialog would fail. The names in the profile are not the captions: "IO Setting" becomes "I/O"
    // and "GeneralInfo" becomes "System".
    CDeviceConfig* config = AddConfig({QStringLiteral("N-A"), {}, {"IO Setting", "Security", "GeneralInfo", "SNMP Server"}});
    m_dlg.LoadConfigTree(ShellObject::Of(config), 0);
    EXPECT_EQ(Dump(m_dlg.Tree()),
              "I/O;Security[User Settings,Access Control,Service Setting,User Account Settings];System;SNMP");
    // The first row is selected, and the page of its item opened.
    ASSERT_NE(m_dlg.Tree()->currentItem(), nullptr);
    EXPECT_EQ(m_dlg.Tree()->currentItem()->text(0), "I/O");
    // The I/O page is built and registered at start, so the item opens it, not a placeholder.
    CSettingPage* page = m_dlg.CurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->metaObject()->className(), "CIOSetting");
    EXPECT_EQ(page->TemplateId(), 2002);
}

// The first three inputs go into the model's profile: general into [General], settings into the
// numbered list, and extra as raw text at the end. The expected value is in the format of Dump.
// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct FilterCase {
    const char* name;
    std::map<QString, QString> general;
    QStringList settings;
    QString extra;
    QString expected;
};

class SettingTreeFilters : public SettingTreeTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(SettingTreeFilters, RowsAndItemsFollowTheModelValues)
{
    const FilterCase& c = GetParam();
    CDeviceConfig* config = AddConfig({QStringLiteral("N-F"), c.general, c.settings, c.extra});
    // 0 is enough here: the dialog is new and has no configuration yet, so the first load builds
    // the tree.
    m_dlg.LoadConfigTree(ShellObject::Of(config), 0);
    EXPECT_EQ(Dump(m_dlg.Tree()), c.expected);
}

// Left without its closing bracket, so that a case can end it with "]" or add ",SMS]" for a model
// with a cellular modem.
const QString kRules = QStringLiteral(
    "Tapflow Plus[Timer,SNMP Trap,TCP/UDP Message,Email,Schedule,Internal Register,Remote Action,CGI Command");

// The Network and rule rows show how the values combine. CellularEnable with mode 5 gives Cellular
// and the SMS item, with mode 20 it gives Wi-Fi and no SMS, and mode 5 without CellularEnable
// gives neither. The rule row comes from T&FEnable alone, without an entry in the settings list,
// and shrinks to Schedule on a Z3100. A missing PortCount counts as two ports, whereas 0 removes
// the whole row.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingTreeFilters,
    ::testing::Values(
        FilterCase{"NoNativeDataLogging", {}, {"DataLogging"}, {}, ""},
        FilterCase{"NativeDataLogging", {{"NativeDataLogEnable", "1"}}, {"DataLogging"}, {}, "Data Logging[Profile,FTP]"},
        FilterCase{"OneSerialPort", {}, {"Serial Port"}, "[SerialPort]\nPortCount=1\n", "Serial Port[Port 1]"},
        FilterCase{"NoSerialPort", {}, {"Serial Port"}, "[SerialPort]\nPortCount=0\n", ""},
        FilterCase{"SerialPortsByDefault", {}, {"Serial Port"}, {}, "Serial Port[Port 1,Port 2]"},
        FilterCase{"CellularModem",
                   {{"CellularEnable", "1"}, {"CellularMode", "5"}, {"T&FEnable", "1"}},
                   {"NetworkSetting"}, {},
                   "Network[General,LAN,Cellular];" + kRules + ",SMS]"},
        FilterCase{"WifiMode",
                   {{"CellularEnable", "1"}, {"CellularMode", "20"}, {"T&FEnable", "1"}},
                   {"NetworkSetting"}, {},
                   "Network[General,LAN,Wi-Fi];" + kRules + "]"},
        FilterCase{"NoCellular", {{"CellularMode", "5"}, {"T&FEnable", "1"}}, {"NetworkSetting"}, {},
                   "Network[General,LAN];" + kRules + "]"},
        FilterCase{"Z3100ScheduleOnly", {{"IsZ3100Device", "1"}, {"T&FEnable", "1"}}, {"GeneralInfo"}, {},
                   "System;Schedule"},
        FilterCase{"PeerToPeerHasNoRow", {{"P2PEnable", "1"}}, {"Modbus Setting"}, {},
                   "Modbus/TCP Slave;Modbus/TCP Master[Device,Address]"}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(SettingTreeTest, RebuildReselectsTheRememberedRowHeadOnly)
{
    CDeviceConfig* config = AddConfig({QStringLiteral("N-R"), {}, {"GeneralInfo", "NetworkSetting", "IO Setting"}});
    m_dlg.LoadConfigTree(ShellObject::Of(config), 0);

    // "I/O" is the last of the three rows, so finding it selected after the rebuild cannot come
    // from the default, which is the first row.
    m_dlg.Tree()->setCurrentItem(FindItem(m_dlg.Tree(), "I/O"));
    // The 1 forces the rebuild; with 0 the same configuration would leave the tree alone and the
    // check would prove nothing.
    m_dlg.LoadConfigTree(ShellObject::Of(config), 1);
    EXPECT_EQ(m_dlg.Tree()->currentItem()->text(0), "I/O");

    // A child is never remembered: the first row head is selected.
    m_dlg.Tree()->setCurrentItem(FindItem(m_dlg.Tree(), "LAN"));
    m_dlg.LoadConfigTree(ShellObject::Of(config), 1);
    EXPECT_EQ(m_dlg.Tree()->currentItem()->text(0), "System");
}

TEST_F(SettingTreeTest, SameConfigurationIsRebuiltOnlyWhenForced)
{
    AddModel({QStringLiteral("N-S"), {{"SupportExpansionCount", "2"}}, {"GeneralInfo"}});
    AddModel({QStringLiteral("X-1"), {{"BrainModel", "0"}, {"ExpansionModel", "1"}}, {"IO Setting"}});
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("N-S"));
    CDeviceConfigSlot* slot = config->AddDeviceConfigSlot(QStringLiteral("X-1"), 1, false, 1);
    ASSERT_NE(slot, nullptr);

    m_dlg.LoadConfigTree(ShellObject::Of(config), 0);
    // A mark that only a rebuild removes.
    m_dlg.Tree()->topLevelItem(0)->setText(0, "marked");
    // The QPointer turns null when the page is deleted, so it can tell a kept page from a new one
    // without touching freed memory.
    const QPointer<CSettingPage> page = m_dlg.CurrentPage();
    // A slot stands for its configuration.
    m_dlg.LoadConfigTree(ShellObject::Of(slot), 0);
    EXPECT_EQ(Dump(m_dlg.Tree()), "marked");
    EXPECT_EQ(m_dlg.CurrentPage(), page.data());
    // Objects that are no configuration change nothing.
    m_dlg.LoadConfigTree(ShellObject::Of(static_cast<CBaseObj*>(&m_group)), 1);
    EXPECT_EQ(m_dlg.CurrentConfig(), config);
    EXPECT_EQ(Dump(m_dlg.Tree()), "marked");

    m_dlg.LoadConfigTree(ShellObject::Of(slot), 1);
    EXPECT_EQ(Dump(m_dlg.Tree()), "System");
    // The old page has to be gone by the time the forced load returns, not merely hidden behind
    // the new one.
    EXPECT_TRUE(page.isNull());
}

TEST_F(SettingTreeTest, HeadWithoutPageExpandsAndLeavesThePageAreaEmpty)
{
    CDeviceConfig* config = AddConfig({QStringLiteral("N-N"), {}, {"GeneralInfo", "NetworkSetting"}});
    m_dlg.LoadConfigTree(ShellObject::Of(config), 0);
    ASSERT_NE(m_dlg.CurrentPage(), nullptr);
    QPointer<CSettingPage> before = m_dlg.CurrentPage();

    QTreeWidgetItem* network = FindItem(m_dlg.Tree(), "Network");
    m_dlg.Tree()->setCurrentItem(network);
    // "Network" has children but no page of its own: selecting it opens the branch so that the
    // user sees where to go on.
    EXPECT_TRUE(network->isExpanded());
    EXPECT_EQ(m_dlg.CurrentPage(), nullptr);
    EXPECT_TRUE(before.isNull()); // the page of "System" is gone
}

// A built page class that records how it was made.
class CRecordedPage : public CSettingPage {
public:
    // Static because the page is made inside the factory, where the test has no instance to ask.
    // It outlives each page and is shared by all cases, so it must be cleared before each one.
    static inline QStringList log;
    CRecordedPage() { log.append("ctor()"); }
    // Logging null apart from a real configuration shows whether the constructor was given it or a
    // later SetDeviceConfig has to supply it.
    explicit CRecordedPage(CDeviceConfig* config) { log.append(config ? "ctor(config)" : "ctor(null)"); }
    bool Create(int templateId, QWidget* parent) override
    {
        log.append(QStringLiteral("Create(%1)").arg(templateId));
        // The base call is still needed: it is what attaches the page to its parent, which the
        // table test checks.
        return CSettingPage::Create(templateId, parent);
    }
    void SetDeviceConfig(CDeviceConfig*) { log.append("SetDeviceConfig"); }
    // Used for the serial pages, which share one class and one template and differ only in the
    // port: item 6052 gives port 0, item 6053 port 1.
    void SetDeviceConfig(CDeviceConfig*, int port) { log.append(QStringLiteral("SetDeviceConfig(port %1)").arg(port)); }
};

// The expected value is the page's log joined with spaces, so it fixes the order of the calls as
// well as their arguments.
struct FactoryCase {
    const char* name;
    int itemId;
    bool z3100;
    const char* className;
    QString expected;
};

class PageFactoryTable : public SettingTreeTest, public ::testing::WithParamInterface<FactoryCase> {};

TEST_P(PageFactoryTable, BuildsTheRegisteredClassAsItsRowSays)
{
    const FactoryCase& c = GetParam();
    CDeviceConfig* config = AddConfig({QStringLiteral("N-P"), {}, {"GeneralInfo"}});
    // Replaces whatever maker the class name already has, so the factory builds the recording page
    // in place of the real one.
    RegisterSettingPageClass(c.className, MakeSettingPageMaker<CRecordedPage>());
    CRecordedPage::log.clear();
    // The page gets the dialog as its parent but is deleted first, by the unique_ptr at the end of
    // the test; Qt then takes it off the parent's list, so it is not deleted twice.
    std::unique_ptr<CSettingPage> page(CreateSettingPage(c.itemId, "title", config, c.z3100, &m_dlg));
    // An empty maker removes the entry. This comes before the assertions because a failing ASSERT
    // leaves the function at once.
    RegisterSettingPageClass(c.className, {});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), &m_dlg);
    EXPECT_EQ(CRecordedPage::log.join(u' '), c.expected);
}

// The rows cover the points at which a page can get its configuration: in the constructor, before
// Create, after it, or in the constructor and again after Create. Item 5210 also depends on the
// Z3100 flag: true gives template 5050, false gives 5056, each with its own class.
INSTANTIATE_TEST_SUITE_P(
    Rows, PageFactoryTable,
    ::testing::Values(
        FactoryCase{"ConstructorWithConfig", 5201, false, "CGeneralInfoBasePage", "ctor(config) Create(5013)"},
        FactoryCase{"ConfigBeforeCreate", 5203, false, "CNetworkLanSetting", "ctor(null) SetDeviceConfig Create(5001)"},
        FactoryCase{"ConfigAfterCreate", 1027, false, "CVOPCTagSetting", "ctor() Create(158) SetDeviceConfig"},
        FactoryCase{"ConfigAgainAfterCreate", 1026, false, "CVOPCServerSetting",
                    "ctor(config) Create(134) SetDeviceConfig"},
        FactoryCase{"FirstSerialPort", 6052, false, "CSerialSetting", "ctor() Create(168) SetDeviceConfig(port 0)"},
        FactoryCase{"SecondSerialPort", 6053, false, "CSerialSetting", "ctor() Create(168) SetDeviceConfig(port 1)"},
        FactoryCase{"DataLogProfileZ3100", 5210, true, "CDataLoggingProfileSetting_Z3100",
                    "ctor(null) SetDeviceConfig Create(5050)"},
        FactoryCase{"DataLogProfileOthers", 5210, false, "CDataLoggingProfileSetting_New",
                    "ctor(null) SetDeviceConfig Create(5056)"},
        FactoryCase{"CgiCommands", 60090, false, "CCGICommandSettingBasePage", "ctor(config) Create(60527)"},
        FactoryCase{"SmsOnTheSameTemplate", 65099, false, "CSMSSettingBasePage", "ctor(config) Create(60527)"},
        FactoryCase{"TimerBeforeCreate", 60036, false, "CTimerSetting", "ctor(null) SetDeviceConfig Create(60500)"},
        FactoryCase{"SnmpTrapsAfterCreate", 65106, false, "CSNMPTrapSetting", "ctor() Create(227) SetDeviceConfig"}),
    [](const ::testing::TestParamInfo<FactoryCase>& info) { return std::string(info.param.name); });

TEST(PageFactory, HeadsWithoutPageOpenNothingAndEveryPagedItemHasOneRow)
{
    for (int id : {3040, 5202, 5662, 1024, 6001, 5209, 60038, 65107})
        EXPECT_EQ(FindSettingPageEntry(id, false), nullptr) << id;
    // The two template-60527 forms are distinct classes.
    EXPECT_STRNE(FindSettingPageEntry(60090, false)->className, FindSettingPageEntry(65099, false)->className);
    for (const CDeviceSettingDlg::SettingTreeRow& row : CDeviceSettingDlg::Rows()) {
        for (int id : row.children) {
            // A child id of 0 names no item and is skipped.
            if (id != 0) {
                EXPECT_NE(FindSettingPageEntry(id, false), nullptr) << id;
            }
        }
    }
}

// A page that, like a dialog, closes itself on Escape and takes Enter as its default button.
class CClosingPage : public CSettingPage {
public:
    // The field gives the key events a starting point inside the page. QLineEdit ignores Enter and
    // Escape, so they would travel up to the page's own handler.
    CClosingPage() { m_edit = new QLineEdit(this); }
    QLineEdit* m_edit;
    int keysSeen = 0;

protected:
    void keyPressEvent(QKeyEvent*) override
    {
        ++keysSeen;
        close();
    }
};

TEST_F(SettingTreeTest, EnterAndEscapeNeverClosePageOrTree)
{
    CDeviceConfig* config = AddConfig({QStringLiteral("N-K"), {}, {"IO Setting"}});
    // Registered before the load, because loading selects the first row and opens its page at
    // once. The entry can be removed right after that, since the page already exists.
    RegisterSettingPageClass("CIOSetting", [](const SettingPageEntry& entry, CDeviceConfig*, QWidget* parent) {
        auto* page = new CClosingPage;
        page->Create(entry.templateId, parent);
        return page;
    });
    m_dlg.resize(900, 600);
    // Needed for the last checks: isVisible is true only when the parents are shown too.
    m_dlg.show();
    m_dlg.LoadConfigTree(ShellObject::Of(config), 0);
    RegisterSettingPageClass("CIOSetting", {});
    auto* page = dynamic_cast<CClosingPage*>(m_dlg.CurrentPage());
    ASSERT_NE(page, nullptr);

    // Return and Enter are separate codes in Qt, the second being the one on the keypad.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(page->m_edit, &press);
        // A new event for the second target, since an event carries its accepted state along.
        // Being accepted, it goes no further up and cannot trigger a default action there.
        QKeyEvent toTree(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&m_dlg, &toTree);
        EXPECT_TRUE(toTree.isAccepted());
    }
    // Zero means that the keys were stopped between the field and the page; one that got through
    // would have been counted and would have closed the page.
    EXPECT_EQ(page->keysSeen, 0);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(m_dlg.isVisible());
}

} // namespace
