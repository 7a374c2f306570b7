/*
 * Builds the gallery's picture list by walking the live main window instead of reading a fixed
 * table. ListViews selects one configuration after another, reads its settings tree and tabs, and
 * turns a registered page class it has not met before into a view, so the first configuration
 * offering a class supplies its picture. The I/O page is held back until the configurations have
 * been compared and is then put in at its remembered place. Deployment and dialog views come last.
 * The walk can leave another configuration or tab selected than it found.
 */
#include "GalleryViews.h"

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "GalleryFixture.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "PictureSteps.h"
#include "SettingForm.h"
#include "SettingPageFactory.h"

#include "IOSetting.h"
#include "MassDeployBasePage.h"
#include "MassDeployPage.h"
#include "TypeList.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "StringTable.h"

#include <QRegularExpression>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>
#include <map>

using galleryfixture::RulesComplete;
using picturesteps::SelectConfig;
using picturesteps::Settle;
using picturesteps::TreeItems;

namespace galleryviews {

namespace {

// The Deployment tab's operations pictured with rows filled in, besides the tab as it opens.
constexpr int kPicturedOperations[] = {CMassDeployPage::IDS_UPDATE_CONFIG, CMassDeployPage::IDS_UPDATE_FIRMWARE,
                                       CMassDeployPage::IDS_SYSTEM_LOG, CMassDeployPage::IDS_DATE_TIME,
                                       CMassDeployPage::IDS_CHANGE_IP, CMassDeployPage::IDS_CHANGE_NAME,
                                       CMassDeployPage::IDS_LOCATE};

// The pages that list tags by I/O type are pictured with the analog inputs ("AI").
constexpr int kAnalogInputTypeId = 3013;
const char* const kTagTypePages[] = {"CDataLoggingProfileSetting_New", "CVOPCTagSetting"};

// Makes a label fit for a file name: a run of other characters becomes one hyphen, so "TCP/UDP
// message" gives "TCP-UDP-message". Trimming first keeps outer blanks from turning into hyphens.
// Letters outside ASCII are replaced as well.
QString Safe(const QString& text)
{
    QString safe = text.trimmed();
    safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]+")), QStringLiteral("-"));
    return safe;
}

// The class a hosted tab shows, empty while the tab has no maker installed.
QString TabClass(CSettingForm* form, int kind)
{
    QWidget* window = nullptr;
    // Asking for an installed provider or maker first keeps placeholder pages out of the gallery.
    // RulePage() can still be null before the rule tab's first visit.
    if ((kind == CSettingForm::kRuleEditorTab || kind == CSettingForm::kSimulatorTab) && HasRulePageProvider())
        window = form->RulePage() ? form->RulePage()->Window() : nullptr;
    else if (kind == CSettingForm::kP2PTab && HasP2PPageMaker())
        window = form->P2PPage() ? form->P2PPage()->Window() : nullptr;
    if (!window)
        return {};
    const QString name = QString::fromLatin1(window->metaObject()->className());
    // The rule editor and simulator tabs share the rule page's window and so its class name;
    // without the suffix, the second of them would count as seen and be dropped.
    return kind == CSettingForm::kSimulatorTab ? name + QStringLiteral("-Simulator") : name;
}

// The type entries the I/O page offers for every slot of the configuration.
std::vector<int> IOTypeEntries(const CDeviceConfig* config)
{
    return CIOSetting::TypeEntriesFor(CollectIoKindFlags(config, nullptr));
}

// Pages pictured a second time with another row of their list selected (the fixture's rows).
struct RowView {
    const char* className;
    // Joined to the class name with a hyphen and not passed through Safe, so it must already suit
    // a file name and be unique for its class.
    const char* suffix;
    int row;
    const char* shown;
};
const RowView kRowViews[] = {
    {"CScheduleBasePage", "Holiday", 1, "a holiday schedule selected"},
};

// Host pages pictured a second time on another of their tabs (the first is the plain view's).
struct PageTabView {
    const char* className;
    const char* suffix;
    int tab;
    const char* shown;
};
// A class may stand here more than once: ListViews adds a view per row in this order, so the
// cellular page gives "CNetworkCellularBasePage-VPN" and then
// "CNetworkCellularBasePage-Port-Forwarding".
const PageTabView kPageTabViews[] = {
    {"CCGICommandSettingBasePage", "As-Client", 1, "the \"As Client\" tab"},
    {"CRemoteActionBasePage", "As-Client", 1, "the \"As Client\" tab"},
    {"CSMSSettingBasePage", "As-Client", 1, "the \"As Client\" tab"},
    {"CNetworkCellularBasePage", "VPN", 1, "the VPN tab"},
    {"CNetworkCellularBasePage", "Port-Forwarding", 3, "the Port Forwarding tab"},
    {"CWifiBasePage", "Security", 1, "the \"Security\" tab"},
    {"CWifiBasePage", "Advanced", 2, "the \"Advanced\" tab"},
};

} // namespace

// Without a configuration root the walk is skipped, and just the Deployment and dialog views can
// come back.
std::vector<View> ListViews(CMainFrame* frame)
{
    std::vector<View> views;
    std::map<QString, int> seen; // a class shown once, from the first configuration offering it
    const QStringList registered = RegisteredSettingPageClasses();
    // The I/O page is pictured once per type entry, on the configuration that offers the most,
    // where its item would stand first.
    const QString io = QStringLiteral("CIOSetting");
    size_t ioViewsAt = 0;
    int ioConfig = -1;
    size_t ioEntries = 0;
    QString ioModel;
    CSettingForm* form = frame->GetSettingForm();
    QTreeWidgetItem* root = frame->GetDeviceForm()->ConfigRoot();
    for (int position = 0; root && position < root->childCount(); ++position) {
        // The tree and tabs read below show the selected configuration, so the selection has to
        // come first.
        CDeviceConfig* config = SelectConfig(frame, position);
        if (!config || !config->GetSlot(0))
            continue;
        const bool z3100 = config->GetSlot(0)->IsZ3100Model();
        const QString model = config->GetSlot(0)->GetModelString();
        for (QTreeWidgetItem* item : TreeItems(form->SettingTree()->Tree())) {
            const int id = item->data(0, CDeviceSettingDlg::kItemIdRole).toInt();
            const SettingPageEntry* entry = FindSettingPageEntry(id, z3100);
            if (!entry || !registered.contains(QString::fromLatin1(entry->className)))
                continue;
            QString name = QString::fromLatin1(entry->className);
            if (name == io) {
                // The index follows the I/O item until some configuration has offered at least one
                // type entry; after that it stays, even when a later configuration wins the
                // comparison.
                if (ioConfig < 0)
                    ioViewsAt = views.size();
                // Strictly more, so the earliest of equals is kept: with 2, 5 and 5 entries at
                // positions 0, 1 and 2, the pictures come from position 1 but stand where position
                // 0's I/O item was met.
                if (IOTypeEntries(config).size() > ioEntries) {
                    ioEntries = IOTypeEntries(config).size();
                    ioConfig = position;
                    ioModel = model;
                }
                // Leaves before the seen check, because the I/O page has to be compared on each
                // configuration and not just on the first.
                continue;
            }
            // One class on two items of a tree (the serial ports) is told apart by the item, a
            // host showing other sub-pages on other main units by its variant.
            if (entry->portIndex >= 0)
                name += u'-' + Safe(item->text(0));
            // Asked with the plain class name, since name may already carry the port item's text.
            const QString variant = SettingPageVariant(QString::fromLatin1(entry->className), config);
            if (!variant.isEmpty())
                name += u'-' + Safe(variant);
            // Checked after the suffixes are added, so two ports or two variants of one class each
            // get their own view.
            if (seen.count(name))
                continue;
            seen[name] = 1;
            const QString path = item->parent() ? item->parent()->text(0) + QStringLiteral(" › ") + item->text(0) : item->text(0);
            // The position is the configuration's index under the root and the id is the tree
            // item's: 2 and 1234 give "--item 2:1234".
            QString args = QStringLiteral("--item %1:%2").arg(position).arg(id);
            QString caption = QStringLiteral("%1: Settings › %2").arg(model, path);
            // Compares the finished name, so a page whose name gained a port or variant suffix
            // does not match here, nor in the two tables of extra views below.
            if (std::find_if(std::begin(kTagTypePages), std::end(kTagTypePages),
                             [&name](const char* page) { return name == QLatin1String(page); })
                != std::end(kTagTypePages)) {
                args += QStringLiteral(" --tag-type %1").arg(kAnalogInputTypeId);
                caption += QStringLiteral(", the AI tags of all slots");
            }
            views.push_back({name, args, caption});
            // The extra views need no entry in seen: they are reached just once, right after their
            // plain view was entered there.
            for (const RowView& extra : kRowViews) {
                if (name == QLatin1String(extra.className))
                    views.push_back({name + u'-' + QLatin1String(extra.suffix),
                                     QStringLiteral("--item %1:%2 --row %3").arg(position).arg(id).arg(extra.row),
                                     QStringLiteral("%1: Settings › %2, %3").arg(model, path, QLatin1String(extra.shown))});
            }
            for (const PageTabView& extra : kPageTabViews) {
                if (name == QLatin1String(extra.className))
                    views.push_back({name + u'-' + QLatin1String(extra.suffix),
                                     QStringLiteral("--item %1:%2 --page-tab %3").arg(position).arg(id).arg(extra.tab),
                                     QStringLiteral("%1: Settings › %2, %3").arg(model, path, QLatin1String(extra.shown))});
            }
        }
        QTabBar* tabs = form->TabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            const int kind = tabs->tabData(i).toInt();
            // The rule page is made by the first visit of its tab.
            if (kind == CSettingForm::kRuleEditorTab && !form->RulePage()) {
                // Without this visit RulePage() stays null and TabClass returns an empty name,
                // which would leave out the rule editor and, as it uses the same page, the
                // simulator tab.
                tabs->setCurrentIndex(i);
                Settle(50);
            }
            const QString name = TabClass(form, kind);
            // The rules check stands before seen is set, so a configuration with incomplete rules
            // does not use up the simulator's view; a later one with complete rules can still
            // supply it.
            if (name.isEmpty() || seen.count(name) || (kind == CSettingForm::kSimulatorTab && !RulesComplete(config)))
                continue;
            seen[name] = 1;
            views.push_back({name, QStringLiteral("--tab %1:%2").arg(position).arg(kind),
                             QStringLiteral("%1: %2 tab").arg(model, tabs->tabText(i).trimmed())});
            // Tied to the simulator tab's first view, so the separate window is pictured once,
            // from the same configuration as the tab.
            if (kind == CSettingForm::kSimulatorTab)
                views.push_back({QStringLiteral("TFSimulatorOperator"), QStringLiteral("--simulator %1").arg(position),
                                 QStringLiteral("%1: the simulator window after a few cycles").arg(model)});
        }
    }
    if (ioConfig >= 0) {
        std::vector<View> ioViews;
        // By now another configuration may be selected, so the winner is fetched again from its
        // tree item. The root cannot be null here, as ioConfig is set only inside the loop.
        for (int typeId : IOTypeEntries(CDeviceForm::ObjectOf(root->child(ioConfig)).Config())) {
            const QString label = LoadStr(typeId);
            ioViews.push_back({io + u'-' + Safe(label), QStringLiteral("--io-type %1:%2").arg(ioConfig).arg(typeId),
                               QStringLiteral("%1: Settings › I/O › %2").arg(ioModel, label)});
        }
        // Views were only appended since the index was noted, so it still marks the I/O page's
        // place in tree order.
        views.insert(views.begin() + static_cast<std::ptrdiff_t>(ioViewsAt), ioViews.begin(), ioViews.end());
    }
    // Belongs to no configuration and is therefore handled once after the walk; a placeholder
    // Deployment page gives no view.
    if (HasDeployPageMaker() && form->DeployPage() && form->DeployPage()->Window()) {
        views.push_back({QString::fromLatin1(form->DeployPage()->Window()->metaObject()->className()),
                         QStringLiteral("--deployment"), QStringLiteral("Device Library: Deployment tab")});
        // Operation pages can be asked only of this class; a window of another class keeps just
        // the opening view.
        if (auto* container = qobject_cast<CMassDeployPage*>(form->DeployPage()->Window())) {
            for (int id : kPicturedOperations) {
                if (CMassDeployBasePage* page = container->OperationPage(id))
                    views.push_back({QString::fromLatin1(page->metaObject()->className()),
                                     QStringLiteral("--deployment-operation %1").arg(id),
                                     QStringLiteral("Device Library: Deployment tab, \"%1\" with chosen rows").arg(LoadStr(id))});
            }
        }
    }
    // The dialog views are added whatever the walk found. The word after --dialog must be one
    // SaveDialogView knows, and the captions name a fixed model and rule, so they have to follow
    // changes to the fixture.
    views.push_back({QStringLiteral("CConflictDlg"), QStringLiteral("--dialog conflict"),
                     QStringLiteral("The settings a change removes, confirmed before it is made")});
    views.push_back({QStringLiteral("CTriggerSettingDlg"), QStringLiteral("--dialog condition"),
                     QStringLiteral("N7600-C8A2: Condition Setting of the rich rule's first condition")});
    views.push_back({QStringLiteral("CLogicSelectedDlg"), QStringLiteral("--dialog gate"),
                     QStringLiteral("N7600-C8A2: Logic Gate Setting of a layer 2 gate of the rich rule")});
    views.push_back({QStringLiteral("CEventBaseTypeSettingDlg"), QStringLiteral("--dialog action"),
                     QStringLiteral("N7600-C8A2: Action Settings of the rich rule's first THEN action, "
                                    "switching a DO channel off")});
    views.push_back({QStringLiteral("CTFContentSetting"), QStringLiteral("--dialog content"),
                     QStringLiteral("N7600-C8A2: the message content editor of the TCP/UDP message, e-mail and "
                                    "SNMP trap pages, with keywords")});
    views.push_back({QStringLiteral("CPhoneEdit"), QStringLiteral("--dialog phone-book"),
                     QStringLiteral("N7600-C8A2: Settings › Tapflow Plus › SMS, \"As Client\" tab, \"Phone Book\"")});
    views.push_back({QStringLiteral("CTFContentSettingSMS"), QStringLiteral("--dialog content-sms"),
                     QStringLiteral("N7600-C8A2: the SMS content editor, with keywords")});
    views.push_back({QStringLiteral("CP2PRuleSettingDlg"), QStringLiteral("--dialog p2p-rule"),
                     QStringLiteral("N7600-C8A2: Peer-to-Peer › a new rule, an X-D16 input driving a DO output")});
    return views;
}

} // namespace galleryviews
