/*
 * Shows two columns of the same controls, one for each SIM, and moves their values to and from the
 * device's network settings. A table of member pointers tells the two SIMs apart, so BuildPage,
 * LoadPage and the store methods share one code path indexed by SIM and field. Texts go through
 * bound readers and writers, whereas the lists are filled in LoadPage and stored from the event
 * filter or StoreListChoices. BuildPage must run first, as the other methods reach the controls
 * through m_edits and m_lists.
 */
#include "NetworkCellularTabGenaralSetting.h"

#include "FieldBinder.h"
#include "MyComboBox.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "HeadProperties.h"
#include "PlainTextSource.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using Network = CDeviceNetworkSettingProperty;
using Page = CNetworkCellularTabGenaralSetting;

// Holds the accessors of one SIM. The text arrays are indexed by the Edit enum and the list arrays
// by the List enum, so a getter and its setter must stand at the same position; a swapped pair
// would still compile, since the signatures are alike.
struct SimFields {
    const char* title;
    QString (Network::*getText[Page::kEditCount])() const;
    int (Network::*setText[Page::kEditCount])(const QString&);
    QStringList (Network::*options[Page::kListCount])() const;
    int (Network::*getList[Page::kListCount])() const;
    int (Network::*setList[Page::kListCount])(int);
};

// The model gives one band list for both SIMs.
const std::array<SimFields, Page::kSimCount> kSims = {{
    {"Cellular Data Network Settings (SIM1)",
     {&Network::GetPriUserName, &Network::GetPriPassword, &Network::GetPriSimPin, &Network::GetPriAPN,
      &Network::GetPriDialATCmd},
     {&Network::SetPriUserName, &Network::SetPriPassword, &Network::SetPriSimPin, &Network::SetPriAPN,
      &Network::SetPriDialATCmd},
     {&Network::GetPriBandConfigOptions, &Network::GetPriPPPAuthConfigOptions},
     {&Network::GetPriBandConfig, &Network::GetPriPPPAuthConfig},
     {&Network::SetPriBandConfig, &Network::SetPriPPPAuthConfig}},
    {"Cellular Data Network Settings (SIM2) ",
     {&Network::GetSecUserName, &Network::GetSecPassword, &Network::GetSecSimPin, &Network::GetSecAPN,
      &Network::GetSecDialATCmd},
     {&Network::SetSecUserName, &Network::SetSecPassword, &Network::SetSecSimPin, &Network::SetSecAPN,
      &Network::SetSecDialATCmd},
     {&Network::GetPriBandConfigOptions, &Network::GetSecPPPAuthConfigOptions},
     {&Network::GetSecBandConfig, &Network::GetSecPPPAuthConfig},
     {&Network::SetSecBandConfig, &Network::SetSecPPPAuthConfig}},
}};

// These four tables follow the same enums as SimFields: the entry at kAPN labels and names the
// edit that the accessors at kAPN read and write.
const char* const kEditLabels[Page::kEditCount] = {"Username", "Password", "SIM PIN", "APN", "Dial AT Command"};
const char* const kEditNames[Page::kEditCount] = {"UserName", "Password", "SimPin", "APN", "DialATCmd"};
const char* const kListLabels[Page::kListCount] = {"Band", "PPP Authentication"};
const char* const kListNames[Page::kListCount] = {"Band", "PPPAuth"};

} // namespace

CNetworkCellularTabGenaralSetting::CNetworkCellularTabGenaralSetting() : CConfigPage(nullptr, nullptr) {}

bool CNetworkCellularTabGenaralSetting::BuildPage()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    // Looks the settings up at each call instead of keeping a pointer from the time the page was
    // built.
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    for (int sim = 0; sim < kSimCount; ++sim) {
        const SimFields& fields = kSims[static_cast<size_t>(sim)];
        auto* column = new QVBoxLayout;
        outer->addLayout(column);
        auto* group = new QGroupBox(QString::fromLatin1(fields.title), this);
        column->addWidget(group);
        column->addStretch(1);
        auto* form = new QFormLayout(group);
        // Numbers the SIMs from 1, so the second SIM's APN edit is named Sim2APN.
        const QString prefix = QStringLiteral("Sim%1").arg(sim + 1);
        // Captures by reference, which holds because it is called only inside this pass of the
        // loop. The lambdas it hands to the binder live on, so they capture copies of the member
        // pointers instead.
        auto addEdit = [&](int index) {
            auto* edit = new QLineEdit(group);
            edit->setObjectName(prefix + QString::fromLatin1(kEditNames[index]));
            edit->setMaxLength(kTextLimit);
            if (index == kPassword || index == kSimPin)
                edit->setEchoMode(QLineEdit::Password);
            // One flat array holds both SIMs: the APN of SIM2 lies at 1 * 5 + 3 = 8. EditAt uses
            // the same formula.
            m_edits[static_cast<size_t>(sim * kEditCount + index)] = edit;
            form->addRow(QString::fromLatin1(kEditLabels[index]), edit);
            // Only the dial command of SIM1 has its length checked before it is stored; the other
            // texts are held to kTextLimit by the edit alone.
            const bool checked = sim == kSim1 && index == kDialCommand;
            const auto getText = fields.getText[index];
            const auto setText = fields.setText[index];
            BindEditOnLeave(
                edit, [network, getText] { return network() ? (network()->*getText)() : QString(); },
                [network, setText, checked](const QString& text) {
                    if (!network())
                        return false;
                    const CPlainTextSource source(text);
                    if (checked && ValidateTextLength(&source, kDialCommandMin, kTextLimit) != S_OK)
                        return false;
                    (network()->*setText)(text);
                    return true;
                });
        };
        auto addList = [&](int index) {
            auto* list = new CMyComboBox(group);
            list->setObjectName(prefix + QString::fromLatin1(kListNames[index]));
            // The lists have no bound writer; losing the focus is what stores their choice, and
            // this page's eventFilter sees that event.
            list->installEventFilter(this);
            m_lists[static_cast<size_t>(sim * kListCount + index)] = list;
            form->addRow(QString::fromLatin1(kListLabels[index]), list);
        };
        // The dial command is left out here and added last, which puts it below the two lists.
        for (int index : {kUserName, kPassword, kSimPin, kAPN})
            addEdit(index);
        addList(kBand);
        addList(kPPPAuthentication);
        addEdit(kDialCommand);
    }
    return true;
}

void CNetworkCellularTabGenaralSetting::LoadPage()
{
    Network* network = NetworkOf(DeviceConfig());
    const CDeviceConfigSlot* head = DeviceConfig()->GetSlot(0);
    for (int sim = 0; sim < kSimCount; ++sim) {
        const SimFields& fields = kSims[static_cast<size_t>(sim)];
        for (int index = 0; index < kListCount; ++index) {
            QComboBox* list = ListAt(sim, index);
            // Cleared even without network settings, so choices of an earlier device do not stay
            // on show. Refilling stores nothing, because this page connects no slot to the
            // selection change.
            list->clear();
            if (!network)
                continue;
            list->addItems((network->*fields.options[index])());
            // Set after the items are added, since an index into an empty list selects nothing.
            list->setCurrentIndex((network->*fields.getList[index])());
        }
        // Mode 1 or lower disables the band list and mode 2 enables it; with no head in slot 0 it
        // is disabled as well.
        ListAt(sim, kBand)->setEnabled(network && head && head->GetCellularMode() > kFixedBandModeMax);
    }
    CConfigPage::LoadPage();
    if (!network) {
        for (QWidget* control : findChildren<QWidget*>())
            control->setEnabled(false);
    }
}

void CNetworkCellularTabGenaralSetting::StoreListChoice(int sim, int list)
{
    Network* network = NetworkOf(DeviceConfig());
    // The index is -1 when nothing is selected, as in an empty list, and the stored value is then
    // left alone. For SIM2 and PPP authentication the list is m_lists[1 * 2 + 1] and the setter
    // SetSecPPPAuthConfig.
    const int index = ListAt(sim, list)->currentIndex();
    if (network && index >= 0)
        (network->*kSims[static_cast<size_t>(sim)].setList[list])(index);
}

void CNetworkCellularTabGenaralSetting::StoreListChoices()
{
    for (int sim = 0; sim < kSimCount; ++sim) {
        for (int list = 0; list < kListCount; ++list) {
            // A disabled list, such as the band of a fixed-band head, offers the user no choice,
            // so its stored value is not rewritten.
            if (ListAt(sim, list)->isEnabled())
                StoreListChoice(sim, list);
        }
    }
}

bool CNetworkCellularTabGenaralSetting::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (int sim = 0; sim < kSimCount; ++sim) {
            for (int list = 0; list < kListCount; ++list) {
                if (watched == ListAt(sim, list))
                    StoreListChoice(sim, list);
            }
        }
    }
    // The event is passed on rather than consumed, so the list still does its own focus handling.
    return CConfigPage::eventFilter(watched, event);
}
