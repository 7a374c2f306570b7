// What the CGI command and remote-action pages share, over one table of the four pages: stored
// names carry the page's kind character and are shown without it; a name is refused when its
// own list holds it; the form is read before the limit is tested, and each list meets the limit
// it shares with its other side on its own; Delete asks with the rule items of the page's
// setting kind, and on OK removes them and logs their lines.

#include "CGICommandServerSetting.h"
#include "CGICommandSetting.h"
#include "RemoteActionServerSetting.h"
#include "RemoteActionSetting.h"

#include "ServicePageFixture.h"
#include "../../tapflow/RuleItems.h"

#include "ListCtrlEx.h"
#include "TFActionData.h"
#include "TFConditionSource.h"
#include "TFGateLogic.h"
#include "TFSettingKind.h"
#include "TFproperty.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace {

// Both shared limits at two entries; slot 0 offers cellular data access.
const QString kLimits = QStringLiteral("\n[TFSetting]\nCGIMaxCount=2\nRemoteActionMaxCount=2\n");
const QString kCellular = QStringLiteral("CellularEnable=1\nCellularMode=10\n");

// The stored names of a list, in list order.
template <class Item>
QStringList NamesOf(const Item* head)
{
    QStringList names;
    for (const auto& item : head->list)
        names.append(item->name);
    return names;
}

// A stored entry of a list, as the rule model would have loaded it.
template <class Item>
void Seed(Item* head, const QString& storedName, int uniqueId)
{
    auto item = std::make_unique<Item>();
    item->name = storedName;
    item->uniqueId = uniqueId;
    head->list.push_back(std::move(item));
}

// A rule item of the first rule that uses the setting with the id.
void UseByThen(CTFproperty& rules, int eventType, int actionKind, int id)
{
    TFActionData action;
    action.EventType = eventType;
    action.PropertyType = actionKind;
    action.Word1 = id;
    PutThen(*RuleAt(rules, 0), 0, action);
}

void UseByCondition(CTFproperty& rules, int eventKind, int id)
{
    TFConditionData condition;
    condition.TriggerType = kTFTriggerEvent;
    condition.Kind = eventKind;
    condition.SourceRef = id;
    CTFRule* rule = RuleAt(rules, 0);
    Feed(UseGate(*rule, 0, OR_LOGIC), PutCondition(*rule, 0, condition));
}

struct SidePage {
    const char* name;
    int templateId;
    const char* kindCharacter;
    int settingKind;
    std::function<std::unique_ptr<CServiceListPage>(CDeviceConfig*)> make;
    // Fills a valid form under the name; n makes its target or source its own.
    std::function<void(CServiceListPage&, CPageHarness&, const QString& name, int n)> fill;
    std::function<QLineEdit*(CServiceListPage&)> nameEdit;
    // The page's own list and its other side's, as stored names.
    std::function<QStringList(CTFproperty&)> names;
    // Fills the other side's list up to the shared limit of two.
    std::function<void(CTFproperty&)> fillOtherSide;
    // A rule item that uses the entry with the id.
    std::function<void(CTFproperty&, int id)> use;
};

template <class Page>
Page& As(CServiceListPage& page)
{
    return static_cast<Page&>(page);
}

const SidePage kPages[] = {
    {"CGI client", CCGICommandSetting::kTemplateId, "5", kTFSettingCgiCommand,
     [](CDeviceConfig* config) { return std::make_unique<CCGICommandSetting>(config); },
     [](CServiceListPage& page, CPageHarness&, const QString& name, int) {
         auto& cgi = As<CCGICommandSetting>(page);
         cgi.NameEdit()->setText(name);
         cgi.Edits(CCGICommandSetting::kGet).domain->setText(QStringLiteral("plant.example.com"));
     },
     [](CServiceListPage& page) { return As<CCGICommandSetting>(page).NameEdit(); },
     [](CTFproperty& rules) { return NamesOf(rules.GetCgiCommandList()); },
     [](CTFproperty& rules) {
         Seed(rules.GetCgiServerList(), QStringLiteral("Other8"), 0);
         Seed(rules.GetCgiServerList(), QStringLiteral("More8"), 1);
     },
     [](CTFproperty& rules, int id) { UseByThen(rules, kTFEventMessage, kTFActionCgiCommand, id); }},
    {"CGI server", CCGICommandServerSetting::kTemplateId, "8", kTFSettingCgiServer,
     [](CDeviceConfig* config) { return std::make_unique<CCGICommandServerSetting>(config); },
     [](CServiceListPage& page, CPageHarness&, const QString& name, int) {
         auto& server = As<CCGICommandServerSetting>(page);
         server.NameEdit()->setText(name);
         server.CommandEdit()->setText(QStringLiteral("start_pump"));
     },
     [](CServiceListPage& page) { return As<CCGICommandServerSetting>(page).NameEdit(); },
     [](CTFproperty& rules) { return NamesOf(rules.GetCgiServerList()); },
     [](CTFproperty& rules) {
         Seed(rules.GetCgiCommandList(), QStringLiteral("Other5"), 0);
         Seed(rules.GetCgiCommandList(), QStringLiteral("More5"), 1);
     },
     [](CTFproperty& rules, int id) { UseByCondition(rules, kTFEventCgiServer, id); }},
    {"remote-action client", CRemoteActionSetting::kTemplateId, "3", kTFSettingRemoteAction,
     [](CDeviceConfig* config) { return std::make_unique<CRemoteActionSetting>(config); },
     [](CServiceListPage& page, CPageHarness& harness, const QString& name, int n) {
         auto& client = As<CRemoteActionSetting>(page);
         client.NameEdit()->setText(name);
         harness.Click(client.ModeRadio(CRemoteActionPageBase::kByAddress));
         CRemoteActionPageBase::SetAddressText(client.AddressField(), QStringLiteral("10.0.0.%1").arg(n + 1));
     },
     [](CServiceListPage& page) { return As<CRemoteActionSetting>(page).NameEdit(); },
     [](CTFproperty& rules) { return NamesOf(rules.GetRemoteActionList()); },
     [](CTFproperty& rules) {
         Seed(rules.GetRemoteActionServerList(), QStringLiteral("Other4"), 0);
         Seed(rules.GetRemoteActionServerList(), QStringLiteral("More4"), 1);
     },
     [](CTFproperty& rules, int id) { UseByThen(rules, kTFEventDevice, kTFActionRemoteAction, id); }},
    {"remote-action server", CRemoteActionServerSetting::kTemplateId, "4", kTFSettingRemoteActionServer,
     [](CDeviceConfig* config) { return std::make_unique<CRemoteActionServerSetting>(config); },
     [](CServiceListPage& page, CPageHarness& harness, const QString& name, int n) {
         auto& server = As<CRemoteActionServerSetting>(page);
         server.NameEdit()->setText(name);
         harness.Click(server.ModeRadio(CRemoteActionPageBase::kByAddress));
         CRemoteActionPageBase::SetAddressText(server.AddressField(), QStringLiteral("10.0.1.%1").arg(n + 1));
     },
     [](CServiceListPage& page) { return As<CRemoteActionServerSetting>(page).NameEdit(); },
     [](CTFproperty& rules) { return NamesOf(rules.GetRemoteActionServerList()); },
     [](CTFproperty& rules) {
         Seed(rules.GetRemoteActionList(), QStringLiteral("Other3"), 0);
         Seed(rules.GetRemoteActionList(), QStringLiteral("More3"), 1);
     },
     [](CTFproperty& rules, int id) { UseByCondition(rules, kTFEventRemoteAction, id); }},
};

class TwoSidedServicePagesTest : public ServicePageTest {
protected:
    std::unique_ptr<CServiceListPage> Open(const SidePage& side)
    {
        if (m_config)
            m_group.RemoveDeviceConfig(m_config);
        MakeServiceConfig(kLimits, false, QStringLiteral("IRCount=1\n"), kCellular);
        auto page = side.make(m_config);
        Place(*page, side.templateId);
        return page;
    }
};

TEST_F(TwoSidedServicePagesTest, NamesCarryTheKindCharacterAndEachListMeetsTheSharedLimitOnItsOwn)
{
    for (const SidePage& side : kPages) {
        SCOPED_TRACE(side.name);
        std::unique_ptr<CServiceListPage> page = Open(side);
        const QString kind = QString::fromLatin1(side.kindCharacter);
        // The other side already holds the limit; this list still takes as many.
        side.fillOtherSide(*Rules());
        side.fill(*page, m_harness, QStringLiteral("Alpha"), 0);
        ASSERT_TRUE(page->OnAdd());
        EXPECT_EQ(side.names(*Rules()), QStringList{QStringLiteral("Alpha") + kind});
        EXPECT_EQ(Rows(*page), QStringList{"Alpha"});
        EXPECT_EQ(side.nameEdit(*page)->text(), QStringLiteral("Alpha"));

        side.fill(*page, m_harness, QStringLiteral("Alpha"), 1);
        EXPECT_FALSE(page->OnAdd());
        EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("\"Name\" already exists.\r\n")});

        side.fill(*page, m_harness, QStringLiteral("Beta"), 1);
        ASSERT_TRUE(page->OnAdd());
        EXPECT_EQ(Rows(*page), (QStringList{"Alpha", "Beta"}));

        // At the limit a valid form meets the limit, an invalid one its own errors first.
        side.fill(*page, m_harness, QStringLiteral("Gamma"), 2);
        EXPECT_FALSE(page->OnAdd());
        EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});
        side.fill(*page, m_harness, QStringLiteral("9Gamma"), 2);
        EXPECT_FALSE(page->OnAdd());
        const QStringList boxes = TakeBoxes();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Invalid \"Name\"."))) << boxes[0].toStdString();
        EXPECT_FALSE(boxes.contains(QStringLiteral("Exceeds the limit")));
        EXPECT_EQ(side.names(*Rules()).size(), 2);
    }
}

TEST_F(TwoSidedServicePagesTest, DeleteAsksWithTheRuleItemsOfItsSettingKind)
{
    for (const SidePage& side : kPages) {
        SCOPED_TRACE(side.name);
        std::unique_ptr<CServiceListPage> page = Open(side);
        side.fill(*page, m_harness, QStringLiteral("Alpha"), 0);
        ASSERT_TRUE(page->OnAdd());
        side.fill(*page, m_harness, QStringLiteral("Beta"), 1);
        ASSERT_TRUE(page->OnAdd());
        side.use(*Rules(), 0);
        QStringList check;
        Rules()->CheckSettingInUse(1, 0, check, side.settingKind);
        ASSERT_FALSE(check.isEmpty());
        m_log.Clear();

        m_harness.ClickCell(page->List(), 0, 1);
        m_prompter.QueueAnswer(PromptAnswer::Cancel);
        EXPECT_FALSE(page->OnDelete());
        EXPECT_EQ(side.names(*Rules()).size(), 2);
        EXPECT_TRUE(m_log.Lines().isEmpty());

        m_harness.ClickCell(page->List(), 0, 1);
        ASSERT_TRUE(page->OnDelete());
        EXPECT_EQ(Rows(*page), QStringList{"Beta"});
        EXPECT_EQ(m_log.Lines().mid(0, check.size()), check);
        QStringList after;
        Rules()->CheckSettingInUse(1, 0, after, side.settingKind);
        EXPECT_TRUE(after.isEmpty());
        TakeBoxes();
    }
}

} // namespace
