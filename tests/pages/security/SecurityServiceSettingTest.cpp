// The service page on the shipped models: one row per service record with the switch of the
// setting that owns it copied in, each tick written to the record and that setting at once (the
// network, SNMP, Modbus, tag push, data-logging and rule switches), the two port cells the owning
// settings give, the header box that switches every row, the note, and a K3100 head without rows.
// Also the shipped models' service lists, which name each service after the switch its id owns.

#include "SecurityServiceSetting.h"

#include "SecurityPagesTestSupport.h"

#include "HeadRuleProperty.h"
#include "ListCtrlEx.h"

#include "DeviceConfig.h"
#include "ModelProfiles.h"
#include "DeviceConfigSlot.h"
#include "HeadProperties.h"
#include "TFproperty.h"
#include "properties/DataLogFtpAccount.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/DeviceVOPCProperty.h"
#include "properties/SNMPAgentPropertyBase.h"
#include "properties/ServiceSetting.h"
#include "properties/VOPCServerEntry.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include <functional>

namespace {

using Page = CSecurityServiceSetting;
using Network = CDeviceNetworkSettingProperty;

// Looks the property up in slot 0, where the head's settings are, and gives null when the property
// found is not of the asked kind.
template <typename Kind>
Kind* HeadKind(const CDeviceConfig* config, int type)
{
    return dynamic_cast<Kind*>(config->GetSlot(0)->GetPropertyByType(type));
}

// Reads and sets one service's owning switch straight in its setting.
struct Owner {
    // Matched against a record's id to find the row that shows this switch.
    const char* id;
    std::function<int(const CDeviceConfig*)> get;
    std::function<void(const CDeviceConfig*, int)> set;
};

// Builds an Owner from a getter and setter pair of the network setting. The lambdas capture the
// member pointers by value, so they stay valid after this call, and they look the setting up again
// from the configuration they are handed.
Owner NetworkOwner(const char* id, int (Network::*get)() const, int (Network::*set)(int))
{
    return {id, [get](const CDeviceConfig* c) { return (NetworkOf(c)->*get)(); },
            [set](const CDeviceConfig* c, int on) { (NetworkOf(c)->*set)(on); }};
}

// Built once, on the first call, and shared by the tests. It holds no configuration, so one table
// serves them all. The order is U00 to U11, and a position here is the same position in the result
// of Switches.
const std::vector<Owner>& Owners()
{
    static const std::vector<Owner> owners = {
        NetworkOwner("U00", &Network::GetEnableWebAccess, &Network::SetEnableWebAccess),
        NetworkOwner("U01", &Network::GetEnCGISvr, &Network::SetEnCGISvr),
        NetworkOwner("U02", &Network::GetEnRestAPI, &Network::SetEnRestAPI),
        NetworkOwner("U03", &Network::GetEnableHTTPS, &Network::SetEnableHTTPS),
        {"U04", [](const CDeviceConfig* c) { return HeadKind<CSNMPAgentPropertyBase>(c, kPropSNMP)->GetModuleEnable(); },
         [](const CDeviceConfig* c, int on) { HeadKind<CSNMPAgentPropertyBase>(c, kPropSNMP)->SetModuleEnable(on); }},
        {"U05",
         [](const CDeviceConfig* c) { return HeadKind<CDeviceModbusSettingProperty>(c, kPropModbus)->GetModuleEnable(); },
         [](const CDeviceConfig* c, int on) { HeadKind<CDeviceModbusSettingProperty>(c, kPropModbus)->SetModuleEnable(on); }},
        NetworkOwner("U06", &Network::GetEnATSearch, &Network::SetEnATSearch),
        NetworkOwner("U07", &Network::GetEnPlexaro, &Network::SetEnPlexaro),
        {"U08",
         [](const CDeviceConfig* c) {
             // This switch is a plain field of the module setting, so it is read and written
             // through the pointer without a setter.
             return HeadKind<CDeviceVOPCProperty>(c, kPropVOPC)->GetModuleSetting()->ModuleEnable;
         },
         [](const CDeviceConfig* c, int on) {
             HeadKind<CDeviceVOPCProperty>(c, kPropVOPC)->GetModuleSetting()->ModuleEnable = on;
         }},
        {"U09", [](const CDeviceConfig* c) { return FindHeadRuleProperty(c)->GetModuleEnable(); },
         [](const CDeviceConfig* c, int on) { FindHeadRuleProperty(c)->SetModuleEnable(on); }},
        {"U10",
         [](const CDeviceConfig* c) {
             // The data-logging service is tied to the first FTP account, index 0, and its Enable
             // field.
             return HeadKind<CDeviceDataLoggingProperty>(c, kPropDataLogging)->GetFtpAccount(0)->Enable;
         },
         [](const CDeviceConfig* c, int on) {
             HeadKind<CDeviceDataLoggingProperty>(c, kPropDataLogging)->GetFtpAccount(0)->Enable = on;
         }},
        NetworkOwner("U11", &Network::GetEnP2P, &Network::SetEnP2P),
    };
    return owners;
}

class SecurityServiceSettingTest : public SecurityPagesTest {
protected:
    SecurityServiceSettingTest() : m_config(Add("N7600-C8A2")) {}

    // The shipped list holds U00 to U08; this gives its first four records the other owned ids
    // and one an id no setting owns.
    void UseTheOtherIds()
    {
        // The pointers lead to the configuration's own records, so SetId changes what the page
        // will read. With the shipped order the rows become U09, U10, U11, X99, U04, U05, U06,
        // U07, U08, and U00 to U03 no longer have a row. It has to run before Open.
        std::vector<CServiceSetting*> records = Records();
        const char* ids[] = {"U09", "U10", "U11", "X99"};
        for (size_t i = 0; i < 4 && i < records.size(); ++i)
            records[i]->SetId(QString::fromLatin1(ids[i]));
    }

    std::vector<CServiceSetting*> Records() const { return Info(m_config)->GetServiceList(); }
    // The page shows the records in their order, so a record's index is also its row. With the
    // other ids in place "U09" gives 0, "U04" gives 4, and "U00" gives -1, which callers must test
    // before using it as an index.
    int RowOf(const char* id) const
    {
        const std::vector<CServiceSetting*> records = Records();
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i]->GetId() == QLatin1String(id))
                return int(i);
        return -1;
    }
    // Opens on the fixture's configuration; the base template it hides stays reachable by its
    // qualified name.
    Page& Open() { return SecurityPagesTest::Open<Page>(m_config); }
    void ClickHeaderBox(Page& page)
    {
        // Clicks the middle of the first column's header. sectionViewportPosition allows for
        // scrolling, and the click goes to the viewport because that is the widget in which a
        // QHeaderView receives its mouse events.
        QHeaderView* header = page.List()->horizontalHeader();
        const int x = header->sectionViewportPosition(0) + header->sectionSize(0) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // Every owner's switch, in the order of the ids.
    std::vector<int> Switches() const
    {
        // Reads the owning settings and not the records, so a tick that reached the record alone
        // would show up as no change here.
        std::vector<int> on;
        for (const Owner& owner : Owners())
            on.push_back(owner.get(m_config));
        return on;
    }

    CDeviceConfig* m_config;
};

TEST_F(SecurityServiceSettingTest, EachRowShowsItsRecordWithTheOwningSwitchCopiedIn)
{
    // The row numbers and the loop below rest on nine records, so another count ends the test
    // here.
    ASSERT_EQ(Records().size(), 9u);
    UseTheOtherIds();
    // With all owners off first, the ticks expected below come from the three switches and the one
    // record set next.
    for (const Owner& owner : Owners())
        owner.set(m_config, 0);
    NetworkOf(m_config)->SetEnATSearch(1);
    HeadKind<CSNMPAgentPropertyBase>(m_config, kPropSNMP)->SetModuleEnable(1);
    FindHeadRuleProperty(m_config)->SetModuleEnable(1);
    // No setting owns X99, so there is no switch to copy in and the record's own state has to
    // survive the opening.
    Records()[size_t(RowOf("X99"))]->SetState(1);
    Page& page = Open();
    ASSERT_EQ(page.List()->GetItemCount(), 9);
    for (int row = 0; row < 9; ++row) {
        const CServiceSetting& record = *Records()[size_t(row)];
        // U04, U06 and U09 have their owners on and X99 its own state; the other five rows, U10
        // and U11 among them, must be off.
        const bool expected = record.GetId() == QLatin1String("U06") || record.GetId() == QLatin1String("U04")
                              || record.GetId() == QLatin1String("U09") || record.GetId() == QLatin1String("X99");
        EXPECT_EQ(page.List()->GetCheck(row), expected) << record.GetId().toStdString();
        // Opening the page also brings the record in line with its owner, so the stored state is
        // checked next to the visible tick.
        EXPECT_EQ(record.GetState(), expected ? 1 : 0) << record.GetId().toStdString();
        EXPECT_EQ(page.List()->GetItemText(row, Page::kNumberColumn), QString::number(row));
        EXPECT_EQ(page.List()->GetItemText(row, Page::kServiceColumn), record.GetName());
        EXPECT_EQ(page.List()->GetItemText(row, Page::kProtocolColumn), record.GetProtocol());
        QColor background, text;
        ASSERT_TRUE(page.List()->GetCellColors(row, Page::kPortColumn, &background, &text));
        EXPECT_EQ(text, QColor(150, 150, 150));
    }
    EXPECT_EQ(page.Note()->text(),
              "Note: If all services are disabled, this device will no longer be accessible, and you will need to "
              "load the factory default configuration to access the device.");
}

TEST_F(SecurityServiceSettingTest, TickingARowWritesTheRecordAndItsOwningSwitchAtOnce)
{
    // Starting from off makes each tick below a real change from 0 to 1.
    for (const Owner& owner : Owners())
        owner.set(m_config, 0);
    // Two layouts are needed to reach all twelve owners: the shipped ids cover U00 to U08, and the
    // second pass adds U09 to U11 while U04 to U08 are ticked again.
    for (bool otherIds : {false, true}) {
    if (otherIds)
        UseTheOtherIds();
    Page& page = Open();
    for (size_t i = 0; i < Owners().size(); ++i) {
        const Owner& owner = Owners()[i];
        const int row = RowOf(owner.id);
        if (row < 0)
            continue; // in the other layout
        // The whole set is taken before the tick and compared after it, with just position i
        // raised to 1. A tick that also wrote a neighbour's switch, such as U01 along with U00,
        // would fail this comparison.
        const std::vector<int> before = Switches();
        page.List()->SetCheck(row, true);
        EXPECT_EQ(Records()[size_t(row)]->GetState(), 1) << owner.id;
        std::vector<int> expected = before;
        expected[i] = 1;
        EXPECT_EQ(Switches(), expected) << owner.id << " changes its own switch only";
        page.List()->SetCheck(row, false);
        // The switch goes back to 0, so the next owner starts from the same state as this one.
        EXPECT_EQ(owner.get(m_config), 0) << owner.id;
        EXPECT_EQ(Records()[size_t(row)]->GetState(), 0) << owner.id;
    }
    }
    // The ids are still those of the second pass, so X99 has a row on this newly opened page.
    Page& page = Open();
    const std::vector<int> before = Switches();
    page.List()->SetCheck(RowOf("X99"), true);
    EXPECT_EQ(Records()[size_t(RowOf("X99"))]->GetState(), 1);
    EXPECT_EQ(Switches(), before) << "an id no setting owns changes only its record";
}

TEST_F(SecurityServiceSettingTest, VopcAndPeerToPeerShowThePortsOfTheirSettings)
{
    // Both ports are set before Open, which fills the port cells from the settings.
    HeadKind<CDeviceVOPCProperty>(m_config, kPropVOPC)->GetServer(0)->Port = 9911;
    auto* p2p = HeadKind<CDeviceP2PPropertyEx>(m_config, kPropP2P);
    ASSERT_NE(p2p, nullptr);
    // GetPortRef gives a reference, so the assignment writes the setting itself.
    p2p->GetPortRef().Port = 9120;
    UseTheOtherIds();
    Page& page = Open();
    // The cell joins two ports: 9500 from the service record and 9911 from the first server of the
    // VOPC setting. U11 shows the port of the peer-to-peer setting, and U05 keeps the 502 of its
    // record.
    EXPECT_EQ(page.List()->GetItemText(RowOf("U08"), Page::kPortColumn), "9500/9911");
    EXPECT_EQ(page.List()->GetItemText(RowOf("U11"), Page::kPortColumn), "9120");
    EXPECT_EQ(page.List()->GetItemText(RowOf("U05"), Page::kPortColumn), "502");

    page.List()->SetCheck(RowOf("U11"), false);
    EXPECT_EQ(NetworkOf(m_config)->GetEnP2P(), 0);
}

TEST_F(SecurityServiceSettingTest, TheHeaderBoxSwitchesEveryServiceEvenAllOff)
{
    UseTheOtherIds();
    Page& page = Open();
    // What the first click does depends on the ticks the page opened with. If it left row 0 off, a
    // second click turns the rows on, so the loop starts from all on either way.
    ClickHeaderBox(page);
    if (!page.List()->GetCheck(0))
        ClickHeaderBox(page);
    // The first pass checks all on and then clicks the header once; the second checks all off,
    // which the page must allow although the device would then offer no service.
    for (int on : {1, 0}) {
        for (int row = 0; row < page.List()->GetItemCount(); ++row) {
            EXPECT_EQ(page.List()->GetCheck(row), on != 0) << row;
            EXPECT_EQ(Records()[size_t(row)]->GetState(), on) << row;
        }
        for (const Owner& owner : Owners()) {
            // U00 to U03 gave their rows to the other ids, so the header box has no row through
            // which to change their switches.
            if (RowOf(owner.id) >= 0) {
                EXPECT_EQ(owner.get(m_config), on) << owner.id;
            }
        }
        if (on)
            ClickHeaderBox(page);
    }
}

TEST_F(SecurityServiceSettingTest, AK3100HeadShowsNoRowsAndNoNote)
{
    CDeviceConfig* k3100 = Add("K3100-D16");
    // The configuration does hold services, so the empty list and note are the page's answer to
    // the K3100 series.
    ASSERT_FALSE(Info(k3100)->GetServiceList().empty());
    Page& page = SecurityPagesTest::Open<Page>(k3100);
    EXPECT_EQ(page.List()->GetItemCount(), 0);
    EXPECT_TRUE(page.Note()->text().isEmpty());
}

// The shipped models' [Service] lists, read through the configuration model: each id names the
// service of the switch it owns.
TEST_F(SecurityServiceSettingTest, EveryShippedModelNamesEachServiceAfterTheSwitchItsIdOwns)
{
    struct Service {
        const char* id;
        const char* name;
        const char* protocol;
        const char* port;
    };
    // The order matters as well as the contents, since the records are compared by index.
    const Service expected[] = {
        {"U00", "Web Server", "TCP", "80"},        {"U01", "CGI Server", "TCP", "80"},
        {"U02", "RESTful API", "TCP", "80"},       {"U03", "Secure Web Server", "TCP", "443"},
        {"U04", "SNMP Agent", "UDP", "161"},       {"U05", "Modbus Server", "TCP", "502"},
        {"U06", "Auto Search", "UDP", "10124"},    {"U07", "Configuration Utility", "TCP/UDP", "10124"},
        {"U08", "VOPC Tag Push", "TCP", "9500"},
    };
    // The list comes from the model folder, so a newly added .ini file is checked without a change
    // here.
    const QStringList files = QDir(ModelFolderPath())
                                  .entryList({QStringLiteral("*.ini")}, QDir::Files);
    int checked = 0;
    for (const QString& file : files) {
        // chopped(4) takes off ".ini", so "N7600-C8A2.ini" becomes "N7600-C8A2". The temporary
        // byte array lives until Add returns, which keeps the pointer valid for the call.
        CDeviceConfig* config = Add(file.chopped(4).toLatin1().constData());
        const CDeviceGeneralInfoProperty* info = config ? Info(config) : nullptr;
        if (!info || info->GetServiceList().empty())
            continue; // expansion modules carry no services
        ++checked;
        const std::vector<CServiceSetting*> records = info->GetServiceList();
        // Equal sizes must be certain before the loop uses one index for both lists.
        ASSERT_EQ(records.size(), std::size(expected)) << file.toStdString();
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i]->GetId(), expected[i].id) << file.toStdString();
            EXPECT_EQ(records[i]->GetName(), expected[i].name) << file.toStdString() << " " << expected[i].id;
            EXPECT_EQ(records[i]->GetProtocol(), expected[i].protocol) << file.toStdString();
            EXPECT_EQ(records[i]->GetPort(), expected[i].port) << file.toStdString();
        }
    }
    // Without this the test would pass on an empty folder or when no model could be added.
    EXPECT_GT(checked, 0);
}

} // namespace
