/*
 * All WPA settings sit on one page, and the stored WPA type and EAP protocol decide which group
 * boxes can be used. BuildPage creates the controls, collects the widgets of each box into a
 * vector and binds each control to the network setting. ApplyWpaType and EnableEapGroups then
 * switch whole vectors, while ApplyEapProtocol also refills what depends on the protocol. Texts
 * pass a length check before they are stored, on focus loss as well as in CommitWpa.
 */
#include "WifiTabWssPageWPA_WPA2.h"

#include "WifiIndexList.h"
#include "WifiTabWssBasePage.h"

#include "FieldBinder.h"
#include "PlacedWidgets.h"

#include "FileDialogs.h"
#include "HeadProperties.h"
#include "PlainTextSource.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Network = CDeviceNetworkSettingProperty;

// These are compared with the stored EAP protocol index, so they must follow the order of the
// options that the setting supplies.
constexpr int kEapTls = 0;
constexpr int kEapTtls = 1;
constexpr int kEapPeap = 2;

// Describes one of the four plain text edits, so that creating, loading and storing them can share
// the same code.
struct TextField {
    const char* label;
    const char* name;
    bool masked;
    QString (Network::*get)() const;
    int (Network::*set)(const QString&);
};

// The rows must stand in the order of the Text enumeration, because its values index this table,
// m_texts and the places in BuildPage.
const std::array<TextField, CWifiTabWssPageWPA_WPA2::kTextCount> kTextFields = {{
    {"Certificate Private Password", "CertificatePassword", true, &Network::GetCertificatePrivatePassword,
     &Network::SetCertificatePrivatePassword},
    {"Anonymous Name", "AnonymousName", false, &Network::GetAnonymous_Name, &Network::SetAnonymous_Name},
    {"Username", "UserName", false, &Network::GetUser_Name, &Network::SetUser_Name},
    {"Password", "EapPassword", true, &Network::GetEapPassword, &Network::SetEapPassword},
}};

// The children are switched along with their box, since a widget disabled by its own call does not
// come back when its parent is enabled. The box stands first in each vector.
void SetEnabled(const std::vector<QWidget*>& group, bool on)
{
    for (QWidget* widget : group)
        widget->setEnabled(on);
}

} // namespace

CWifiTabWssPageWPA_WPA2::CWifiTabWssPageWPA_WPA2(QWidget* parent) : CConfigPage(nullptr, parent) {}

bool CWifiTabWssPageWPA_WPA2::BuildPage()
{
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    auto addList = [](const QString& label, QWidget* parent, int x, int y, const char* name) {
        MakePlacedLabel(label, parent, QRect(x, y, 170, 22));
        auto* list = new QComboBox(parent);
        list->setObjectName(QString::fromLatin1(name));
        list->setGeometry(x + 180, y, 200, 24);
        return list;
    };

    m_wpaType = addList(QStringLiteral("WPA Type"), this, 20, 5, "WPAType");
    m_encryption = addList(QStringLiteral("Encryption Method"), this, 20, 37, "EncryptionMethod");
    m_eapol = addList(QStringLiteral("EAPOL Version"), this, 20, 69, "EAPOLVersion");

    auto* personal = new QGroupBox(QStringLiteral("WPA Type: Personal"), this);
    personal->setGeometry(15, 100, 600, 55);
    MakePlacedLabel(QStringLiteral("Passphrase"), personal, QRect(10, 22, 160, 22));
    m_passphrase = new QLineEdit(personal);
    m_passphrase->setObjectName(QStringLiteral("Passphrase"));
    m_passphrase->setGeometry(190, 22, 250, 24);
    m_passphrase->setEchoMode(QLineEdit::Password);
    m_passphrase->setMaxLength(kPassphraseMax);
    m_personal = {personal};
    // Collected once the label and the edit exist; a child added to the box after this point would
    // not be in the vector.
    for (QWidget* child : personal->findChildren<QWidget*>())
        m_personal.push_back(child);

    auto* enterprise = new QGroupBox(QStringLiteral("WPA Type: Enterprise"), this);
    enterprise->setGeometry(15, 160, 600, 290);
    m_eapProtocol = addList(QStringLiteral("EAP Protocol"), enterprise, 10, 22, "EAPProtocol");

    auto* tls = new QGroupBox(QStringLiteral("EAP Protocol: TLS"), enterprise);
    tls->setGeometry(10, 52, 580, 85);
    MakePlacedLabel(QStringLiteral("Certificate Private Password"), tls, QRect(10, 20, 170, 22));
    MakePlacedLabel(QStringLiteral("Select Certificate/Key File"), tls, QRect(10, 52, 170, 22));
    m_browse = new QPushButton(QStringLiteral("Browser..."), tls);
    m_browse->setObjectName(QStringLiteral("BrowseCertificate"));
    m_browse->setGeometry(180, 52, 90, 26);
    m_path = new QLabel(tls);
    m_path->setObjectName(QStringLiteral("CertificatePath"));
    m_path->setGeometry(280, 52, 290, 22);

    auto* ttls = new QGroupBox(QStringLiteral("EAP Protocol: TTLS/PEAP"), enterprise);
    ttls->setGeometry(10, 142, 580, 140);
    m_inner = addList(QStringLiteral("TTLS Inner Authentication"), ttls, 10, 20, "InnerAuthentication");

    // Both arrays are indexed by the Text enumeration: entry 0, the certificate password, goes
    // into the TLS box, and entries 1 to 3 go into the TTLS/PEAP box at y = 50, 80 and 110.
    const std::array<QWidget*, kTextCount> parents = {tls, ttls, ttls, ttls};
    const std::array<QPoint, kTextCount> places = {QPoint(190, 20), QPoint(190, 50), QPoint(190, 80), QPoint(190, 110)};
    for (int text = 0; text < kTextCount; ++text) {
        const TextField& field = kTextFields[size_t(text)];
        // The certificate password already got its label when the TLS box was made.
        if (text != kCertificatePassword)
            MakePlacedLabel(QString::fromLatin1(field.label), parents[size_t(text)],
                            QRect(10, places[size_t(text)].y(), 170, 22));
        auto* edit = new QLineEdit(parents[size_t(text)]);
        edit->setObjectName(QString::fromLatin1(field.name));
        edit->setGeometry(QRect(places[size_t(text)], QSize(250, 24)));
        edit->setMaxLength(kTextMax);
        if (field.masked)
            edit->setEchoMode(QLineEdit::Password);
        m_texts[size_t(text)] = edit;
        // The handlers capture the index by value, as they run long after the loop has ended.
        BindEditOnLeave(
            edit, [this, text] { return StoredText(text); },
            [this, text](const QString& value) { return CheckAndStoreText(text, value); });
    }
    // The boxes are searched only after the loop above, so that the edits it made are in the
    // vectors too.
    m_tls = {tls};
    for (QWidget* child : tls->findChildren<QWidget*>())
        m_tls.push_back(child);
    m_ttlsPeap = {ttls};
    for (QWidget* child : ttls->findChildren<QWidget*>())
        m_ttlsPeap.push_back(child);
    // Only direct children are taken, without the two inner boxes. ApplyWpaType would otherwise
    // enable both of them for an enterprise type, while only the one for the chosen protocol may
    // be usable.
    m_enterprise = {enterprise};
    for (QWidget* child : enterprise->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != tls && child != ttls)
            m_enterprise.push_back(child);

    // A new WPA type also changes which EAP box is usable, so both steps are needed.
    // EnableEapGroups is called rather than ApplyEapProtocol, which would overwrite the typed
    // texts with the stored ones.
    BindWifiIndexList(m_wpaType, network, &Network::GetWPATypeSelect, &Network::SetWPATypeSelect, [this, network](int) {
        ApplyWpaType();
        EnableEapGroups(network()->GetWPAEAPProtocolSelect());
    });
    BindWifiIndexList(m_encryption, network, &Network::GetWPAEncryptionMethodSelect, &Network::SetWPAEncryptionMethodSelect);
    BindWifiIndexList(m_eapol, network, &Network::GetWPAEAPOLVrsionSelect, &Network::SetWPAEAPOLVrsionSelect);
    BindWifiIndexList(m_eapProtocol, network, &Network::GetWPAEAPProtocolSelect, &Network::SetWPAEAPProtocolSelect,
              [this](int index) { ApplyEapProtocol(index); });
    // One list serves two stored values. The stored EAP protocol picks between them at each read
    // and write: PEAP uses its own index, any other protocol the TTLS one.
    BindComboOnChoice(
        m_inner,
        [network] {
            if (!network())
                return -1;
            return network()->GetWPAEAPProtocolSelect() == kEapPeap ? network()->GetWPAPEAPInnerAuthenticationSelect()
                                                                     : network()->GetWPATTLSInnerAuthenticationSelect();
        },
        [network](int index) {
            if (!network() || index < 0)
                return false;
            if (network()->GetWPAEAPProtocolSelect() == kEapPeap)
                network()->SetWPAPEAPInnerAuthenticationSelect(index);
            else
                network()->SetWPATTLSInnerAuthenticationSelect(index);
            return true;
        });
    BindEditOnLeave(
        m_passphrase, [network] { return network() ? network()->GetPassphrase() : QString(); },
        [this, network](const QString& text) {
            // Not a personal WPA mode, or hidden: nothing to check here (the host's commit stores
            // a hidden page's passphrase).
            if (!network() || network()->GetSecurityModeSelect() < CWifiTabWssBasePage::kFirstWpaMode
                || network()->GetWPATypeSelect() == 1 || !isVisible())
                return true;
            return CheckAndStorePassphrase(text);
        });
    connect(m_browse, &QPushButton::clicked, this, [this] { Browse(); });
    return true;
}

// The inner authentication list is not cleared here because its entries depend on the protocol;
// ApplyEapProtocol refills it after the base call. Without a network setting the method ends with
// the four other lists empty and the remaining controls untouched.
void CWifiTabWssPageWPA_WPA2::LoadPage()
{
    const Network* network = NetworkOf(DeviceConfig());
    for (QComboBox* list : {m_wpaType, m_encryption, m_eapol, m_eapProtocol})
        list->clear();
    if (!network)
        return;
    m_wpaType->addItems(network->GetWPATypeOptions());
    m_encryption->addItems(network->GetWPAEncryptionMethodOptions());
    m_eapol->addItems(network->GetWPAEAPOLVrsionOptions());
    m_eapProtocol->addItems(network->GetWPAEAPProtocolOptions());
    // The bound controls show their stored values, the certificate password among them.
    CConfigPage::LoadPage();
    ApplyWpaType();
    ApplyEapProtocol(network->GetWPAEAPProtocolSelect());
    m_path->setText(network->GetCertificateKeyFilePath());
    update();
}

// Any index other than 0 counts as enterprise. Without a network setting the answer is false, so
// the personal box is the one enabled.
bool CWifiTabWssPageWPA_WPA2::IsEnterprise() const
{
    const Network* network = NetworkOf(DeviceConfig());
    return network && network->GetWPATypeSelect() != 0;
}

// Exactly one of the two groups is enabled. The inner EAP boxes are not in the enterprise vector,
// so callers follow this with EnableEapGroups or ApplyEapProtocol.
void CWifiTabWssPageWPA_WPA2::ApplyWpaType()
{
    SetEnabled(m_enterprise, IsEnterprise());
    SetEnabled(m_personal, !IsEnterprise());
    // The WPA type, encryption and EAPOL lists stay usable in every state.
}

// Both boxes need an enterprise type. With WPA type 1, protocol 0 enables the TLS box and protocol
// 2 the TTLS/PEAP box; with WPA type 0 both are disabled.
void CWifiTabWssPageWPA_WPA2::EnableEapGroups(int eap)
{
    SetEnabled(m_tls, eap == kEapTls && IsEnterprise());
    SetEnabled(m_ttlsPeap, eap != kEapTls && IsEnterprise());
}

// The protocol passed in should be the stored one, because the binding of the inner list chooses
// its value by the stored protocol. Under a different one, the list would show TTLS entries but
// store a PEAP index, or the reverse.
void CWifiTabWssPageWPA_WPA2::ApplyEapProtocol(int eap)
{
    const Network* network = NetworkOf(DeviceConfig());
    if (!network)
        return;
    EnableEapGroups(eap);
    // TLS has no inner authentication, so the list then keeps its former entries inside the
    // disabled box.
    if (eap == kEapTtls || eap == kEapPeap) {
        m_inner->clear();
        m_inner->addItems(eap == kEapTtls ? network->GetWPATTLSInnerAuthenticationOptions()
                                          : network->GetWPAPEAPInnerAuthenticationOptions());
        m_inner->setCurrentIndex(eap == kEapTtls ? network->GetWPATTLSInnerAuthenticationSelect()
                                                 : network->GetWPAPEAPInnerAuthenticationSelect());
    }
    // Starts after the certificate password, which belongs to the TLS box and keeps what was
    // typed. The other three edits go back to their stored values, so text not yet stored there is
    // lost.
    for (int text = kAnonymousName; text < kTextCount; ++text)
        m_texts[size_t(text)]->setText(StoredText(text));
}

// The index is used unchecked and must be one of the Text values below kTextCount.
QString CWifiTabWssPageWPA_WPA2::StoredText(int text) const
{
    const Network* network = NetworkOf(DeviceConfig());
    return network ? (network->*kTextFields[size_t(text)].get)() : QString();
}

// Both limits are allowed lengths: 8 and 63 characters are stored, 7 are refused. The return value
// matters to CommitWpa, which stops at a refusal.
bool CWifiTabWssPageWPA_WPA2::CheckAndStorePassphrase(const QString& text)
{
    Network* network = NetworkOf(DeviceConfig());
    const CPlainTextSource source(text);
    if (!network || ValidateTextLength(&source, kPassphraseMin, kPassphraseMax) != S_OK)
        return false;
    network->SetPassphrase(text);
    return true;
}

// The minimum of 0 lets an empty text through, which is how a stored name or password is emptied;
// 31 characters is the longest accepted.
bool CWifiTabWssPageWPA_WPA2::CheckAndStoreText(int text, const QString& value)
{
    Network* network = NetworkOf(DeviceConfig());
    const CPlainTextSource source(value);
    if (!network || ValidateTextLength(&source, 0, kTextMax) != S_OK)
        return false;
    (network->*kTextFields[size_t(text)].set)(value);
    return true;
}

// The setting is looked up after the dialog has closed, so the path goes to the configuration in
// use at that moment. An empty path changes neither the setting nor the label.
void CWifiTabWssPageWPA_WPA2::Browse()
{
    const QString path = OpenFileDialog(kCertificateFilter);
    Network* network = NetworkOf(DeviceConfig());
    if (path.isEmpty() || !network)
        return;
    network->SetCertificateKeyFilePath(path);
    // Shows the path as the setting now returns it, not the one picked.
    m_path->setText(network->GetCertificateKeyFilePath());
}

void CWifiTabWssPageWPA_WPA2::CommitWpa()
{
    Network* network = NetworkOf(DeviceConfig());
    if (!network || network->GetSecurityModeSelect() == 0)
        return;
    // The passphrase is checked only for a WPA mode with type 0. With mode 2, type 0 and a
    // five-character passphrase the check fails and the commit ends here; with type 1 the
    // passphrase is skipped and the other texts are stored.
    if (network->GetSecurityModeSelect() >= CWifiTabWssBasePage::kFirstWpaMode && network->GetWPATypeSelect() == 0
        && !CheckAndStorePassphrase(m_passphrase->text())) {
        m_passphrase->setText(network->GetPassphrase());
        return;
    }
    // The other texts get the same check their focus loss makes, so none reaches the setting
    // unchecked.
    for (int text = 0; text < kTextCount; ++text)
        if (!CheckAndStoreText(text, m_texts[size_t(text)]->text()))
            m_texts[size_t(text)]->setText(StoredText(text));
}
