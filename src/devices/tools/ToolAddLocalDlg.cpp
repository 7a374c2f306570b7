/*
 * Turns the page's controls into a SearchFilter and applies it to the answers of a finished
 * search. The radio handlers enable just the inputs that belong to the chosen filter, while
 * CurrentFilter reads all of them and lets the filter's kind say which ones count. OnSubmit takes
 * that filter first, runs the search, removes the answers that fail from the device list's own
 * results, and then has the panel add what is left. A failed search skips the filtering and the
 * panel and reports its status text instead.
 */
#include "ToolAddLocalDlg.h"

#include "DeviceTreeLink.h"
#include "ToolDialogHelpers.h"

#include "DeviceMgr.h"
#include "InterfaceChoice.h"
#include "IPv4Text.h"
#include "InterfaceSetting.h"
#include "KorvuReturnText.h"
#include "LogSink.h"
#include "MessageText.h"
#include "ModelProfiles.h"
#include "MyComboBox.h"
#include "Prompter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const char kAll[] = "All";
const char kSearchFailed[] = "Auto Search Device failed.";
const char kNoInterface[] = "Auto Search Device found no device: no network interface was found, so only the "
                            "search targets of Profile.ini [Dalvo] SearchTargets were asked.";
const char kIllegalMac[] = "Illegal MAC address value";
// Used both as the first contents of the three MAC edits and as the value an edit returns to after
// an illegal character.
const char* const kMacStart[3] = {"00", "00", "01"};

// A blank edit gives 0 without being parsed, so a second address left blank reaches the filter as
// last = 0.
uint32_t AddressOf(const QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? 0 : IPv4FromText(text);
}

// An empty text passes, so clearing a MAC edit while typing raises no warning. Lower case fails:
// callers convert to upper case first.
bool IsUpperHex(const QString& text)
{
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// The control id serves as the button's id in the group too, so idClicked hands the handlers the
// same IDC_ value that Radio takes.
QRadioButton* MakeRadio(QWidget* parent, int id, const char* text, QButtonGroup* group)
{
    auto* radio = new QRadioButton(QString::fromLatin1(text), parent);
    radio->setObjectName(QString::number(id));
    group->addButton(radio, id);
    return radio;
}

QLineEdit* MakeEdit(QWidget* parent, int id, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::number(id));
    return edit;
}

} // namespace

CToolAddLocalDlg::CToolAddLocalDlg(IDeviceTreeLink* panel, ILogSink* log, QDialog* searchDialog, QWidget* parent)
    : CSearchTabPage(panel, log, searchDialog, parent)
{
    setObjectName(QStringLiteral("CToolAddLocalDlg"));
    // Read before the label is made, which shows it; CurrentFilter later puts the same three bytes
    // in front of the edits' values.
    m_prefix = GetMakerMacPrefix();

    // Two groups, because radio buttons with one parent would otherwise exclude each other:
    // choosing "Mask" must not clear "By IP Address".
    auto* filters = new QButtonGroup(this);
    auto* ipModes = new QButtonGroup(this);
    m_radioSeries = MakeRadio(this, IDC_RADIO_SERIES, "By Product Series", filters);
    m_radioModel = MakeRadio(this, IDC_RADIO_MODEL, "By Product Model", filters);
    m_radioMac = MakeRadio(this, IDC_RADIO_MAC, "By MAC Address", filters);
    m_radioIp = MakeRadio(this, IDC_RADIO_IP, "By IP Address", filters);
    m_radioTo = MakeRadio(this, IDC_RADIO_TO, "to", ipModes);
    m_radioMask = MakeRadio(this, IDC_RADIO_MASK, "Mask", ipModes);

    m_series = new CMyComboBox(this);
    m_series->setObjectName(QString::number(IDC_SERIES));
    m_model = new CMyComboBox(this);
    m_model->setObjectName(QString::number(IDC_MODEL));

    m_prefixLabel = new QLabel(MakerPrefixLabel(m_prefix), this);
    m_prefixLabel->setObjectName(QString::number(IDC_MAC_PREFIX));
    const int macIds[3] = {IDC_MAC4, IDC_MAC5, IDC_MAC6};
    for (int i = 0; i < 3; ++i) {
        QLineEdit* edit = MakeEdit(this, macIds[i], QString::fromLatin1(kMacStart[i]));
        // Two characters at most, so each edit holds no more than one byte in hexadecimal.
        edit->setMaxLength(2);
        // textEdited reports the user's typing and not setText, so OnMacEdited can correct the
        // edit without calling itself again.
        connect(edit, &QLineEdit::textEdited, this, [this, i] { OnMacEdited(i); });
        m_mac[static_cast<size_t>(i)] = edit;
    }

    m_firstIp = MakeEdit(this, IDC_FIRST_IP, QStringLiteral("192.168.1.1"));
    m_lastIp = MakeEdit(this, IDC_LAST_IP, QStringLiteral("192.168.1.254"));
    m_maskIp = MakeEdit(this, IDC_MASK_IP, QStringLiteral("255.255.255.0"));
    m_lastHint = new QLabel(QStringLiteral("(leave second IP blank if searching for a single device)"), this);
    m_lastHint->setObjectName(QString::number(IDC_LAST_HINT));

    m_submit = new QPushButton(QStringLiteral("Submit"), this);
    m_submit->setObjectName(QString::number(IDC_SUBMIT));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QString::number(IDC_CANCEL));

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_radioSeries, 0, 0);
    layout->addWidget(m_series, 0, 1, 1, 4);
    layout->addWidget(m_radioModel, 1, 0);
    layout->addWidget(m_model, 1, 1, 1, 4);
    layout->addWidget(m_radioMac, 2, 0);
    layout->addWidget(m_prefixLabel, 2, 1);
    layout->addWidget(m_mac[0], 2, 2);
    layout->addWidget(m_mac[1], 2, 3);
    layout->addWidget(m_mac[2], 2, 4);
    layout->addWidget(m_radioIp, 3, 0);
    layout->addWidget(m_firstIp, 3, 1, 1, 4);
    layout->addWidget(m_radioTo, 4, 0);
    layout->addWidget(m_lastIp, 4, 1, 1, 4);
    layout->addWidget(m_lastHint, 5, 1, 1, 4);
    layout->addWidget(m_radioMask, 6, 0);
    layout->addWidget(m_maskIp, 6, 1, 1, 4);
    layout->addWidget(m_submit, 7, 3);
    layout->addWidget(m_cancel, 7, 4);
    // The empty row below the buttons takes the spare height and keeps the controls together at
    // the top.
    layout->setRowStretch(8, 1);

    connect(filters, &QButtonGroup::idClicked, this, &CToolAddLocalDlg::OnFilterRadio);
    connect(ipModes, &QButtonGroup::idClicked, this, &CToolAddLocalDlg::OnIpModeRadio);
    connect(m_submit, &QPushButton::clicked, this, &CToolAddLocalDlg::OnSubmit);
    connect(m_cancel, &QPushButton::clicked, this, &CToolAddLocalDlg::OnCancel);

    FillCombos();
    m_radioTo->setChecked(true);
    m_radioSeries->setChecked(true);
    // setChecked does not emit idClicked, so the enabled states for the first choice are set by a
    // direct call.
    OnFilterRadio(IDC_RADIO_SERIES);
}

CToolAddLocalDlg::~CToolAddLocalDlg() = default;

// Puts "All" at index 0 of both lists, which CurrentFilter relies on. The other items carry their
// profile's index as data; a series appears once, with the index of its first profile. Two
// profiles A1 and A2 of series A thus give one series item and two model items.
void CToolAddLocalDlg::FillCombos()
{
    const QString all = ToolText(IDS_ALL, kAll);
    m_series->addItem(all);
    m_model->addItem(all);
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        // Empty slots and profiles whose BrainModel is 0 are not offered.
        if (!profile || profile->BrainModel == 0)
            continue;
        if (m_series->findText(profile->SeriesName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            m_series->addItem(profile->SeriesName, QVariant::fromValue(i));
        m_model->addItem(profile->Model, QVariant::fromValue(i));
    }
    m_series->setCurrentIndex(0);
    m_model->setCurrentIndex(0);
}

// Gives null for an id that is not one of the six radio buttons.
QRadioButton* CToolAddLocalDlg::Radio(int radioId) const
{
    switch (radioId) {
    case IDC_RADIO_SERIES: return m_radioSeries;
    case IDC_RADIO_MODEL: return m_radioModel;
    case IDC_RADIO_MAC: return m_radioMac;
    case IDC_RADIO_IP: return m_radioIp;
    case IDC_RADIO_TO: return m_radioTo;
    case IDC_RADIO_MASK: return m_radioMask;
    default: return nullptr;
    }
}

void CToolAddLocalDlg::OnFilterRadio(int radioId)
{
    const bool ip = radioId == IDC_RADIO_IP;
    const bool mac = radioId == IDC_RADIO_MAC;
    m_series->setEnabled(radioId == IDC_RADIO_SERIES);
    m_model->setEnabled(radioId == IDC_RADIO_MODEL);
    m_prefixLabel->setEnabled(mac);
    for (QLineEdit* edit : m_mac)
        edit->setEnabled(mac);
    m_radioTo->setEnabled(ip);
    m_radioMask->setEnabled(ip);
    m_firstIp->setEnabled(ip);
    // Choosing the IP filter returns to the range mode, whatever mode was set before. That is why
    // the second address follows ip below and the mask is disabled in every case.
    if (ip)
        m_radioTo->setChecked(true);
    m_lastIp->setEnabled(ip);
    m_lastHint->setEnabled(ip);
    m_maskIp->setEnabled(false);
}

// Swaps the second address and the mask, so one of the two is open for input. It leaves the first
// address alone, which both modes use.
void CToolAddLocalDlg::OnIpModeRadio(int radioId)
{
    const bool range = radioId == IDC_RADIO_TO;
    m_lastIp->setEnabled(range);
    m_lastHint->setEnabled(range);
    m_maskIp->setEnabled(!range);
}

void CToolAddLocalDlg::OnMacEdited(int index)
{
    if (index < 0 || index >= 3)
        return;
    QLineEdit* edit = m_mac[static_cast<size_t>(index)];
    // The edit takes upper case only, as the device labels show MAC addresses.
    const QString upper = edit->text().toUpper();
    // Written back only when something changed, since setText moves the cursor to the end of the
    // edit.
    if (upper != edit->text())
        edit->setText(upper);
    if (IsUpperHex(upper))
        return;
    // Typing "g" after "0" gives "0G", which fails the check: the warning appears and the whole
    // edit is reset, to "00" in the first two and "01" in the third.
    Prompt(0, QString::fromLatin1(kIllegalMac), PromptKind::TopmostWarning, this);
    edit->setText(QString::fromLatin1(kMacStart[index]));
}

SearchFilter CToolAddLocalDlg::CurrentFilter() const
{
    // With "By Product Series" checked, none of the branches below applies and the kind keeps the
    // value SearchFilter starts with.
    SearchFilter filter;
    if (m_radioModel->isChecked())
        filter.kind = SearchFilter::Kind::Model;
    else if (m_radioMac->isChecked())
        filter.kind = SearchFilter::Kind::MacAddress;
    else if (m_radioIp->isChecked())
        filter.kind = SearchFilter::Kind::IpAddress;
    // Index 0 is "All" and -1 means no selection; both count as no restriction. The text is copied
    // even then, so the flag has to be looked at before the name.
    filter.allSeries = m_series->currentIndex() <= 0;
    filter.series = m_series->currentText();
    filter.allModels = m_model->currentIndex() <= 0;
    filter.model = m_model->currentText();
    filter.mac = FilterMacBytes(m_prefix, m_mac[0]->text(), m_mac[1]->text(), m_mac[2]->text());
    filter.ipMode = m_radioMask->isChecked() ? SearchFilter::IpMode::Mask : SearchFilter::IpMode::Range;
    filter.first = AddressOf(m_firstIp);
    filter.last = AddressOf(m_lastIp);
    filter.mask = AddressOf(m_maskIp);
    return filter;
}

void CToolAddLocalDlg::OnSubmit()
{
    // Qt stacks override cursors, so this needs the matching restore near the end. Both branches
    // fall through to it; an early return added between them would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Log(ToolText(IDS_BEGIN, "[Auto-Search] Begin..."));
    // Taken before the search runs, so the answers are judged by what the controls held when
    // Submit was pressed.
    const SearchFilter filter = CurrentFilter();
    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    const int result = devices->RunSearch();
    if (result != 0) {
        // The missing interface has its own fixed text; other codes are looked up, with the
        // general failure text passed along.
        m_statusText = result == kNoInterfaceStatus ? QString::fromLatin1(kNoInterface)
                                                    : GetKorvuReturnText(result, QString::fromLatin1(kSearchFailed));
        Prompt(0, m_statusText, PromptKind::Ok, this);
        Log(m_statusText);
    } else {
        // Held by reference, so the erasing below changes the device list's results and not a
        // copy.
        auto& results = devices->GetSearchResults();
        const int total = static_cast<int>(results.size());
        // Goes from the end because erasing shifts only the entries behind the erased one, which
        // are already done. With five answers, erasing index 3 moves the last one to 3, and the
        // loop goes on at 2. The log therefore names the devices in reverse order.
        for (int i = total - 1; i >= 0; --i) {
            auto it = results.begin() + i;
            // The null test comes first, as the filter reads the entry's record; null entries are
            // dropped like those that fail.
            if (!*it || !PassesSearchFilter(filter, (*it)->record)) {
                results.erase(it);
                continue;
            }
            Log(FormatStringId(IDS_FOUND, "[Auto-Search] Device %s has been found.", qUtf8Printable((*it)->title)));
        }
        // Comes after the filtering, so rejected answers are gone from the results by then, and
        // before the refresh, so that the expanding and relabelling follow the adding.
        if (m_panel)
            m_panel->AddNewDevicesToTree();
        RefreshAfterAdding();
        m_statusText = FormatStringId(IDS_TOTAL, "[Auto-Search] A total of %d device(s) have been found.", total);
        Log(m_statusText);
    }
    QApplication::restoreOverrideCursor();
    Log(ToolText(IDS_END, "[Auto-Search] End"));
}

