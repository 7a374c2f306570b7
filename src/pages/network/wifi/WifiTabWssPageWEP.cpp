/*
 * Four lists and a masked key edit are bound to the WEP part of the network setting. Key type and
 * key length together fix the exact length of the key, kept in m_required and as the edit's limit,
 * so a change of either one discards the key. A typed key is stored through CheckAndStoreKey,
 * either when the visible edit loses focus or when CommitWepKey is called, which also works on a
 * hidden page.
 */
#include "WifiTabWssPageWEP.h"

#include "WifiTabWssBasePage.h"

#include "FieldBinder.h"
#include "PlacedWidgets.h"

#include "HeadProperties.h"
#include "PlainTextSource.h"
#include "Prompter.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using Network = CDeviceNetworkSettingProperty;

const QString kHexOnly = QStringLiteral("Only HEX data is allowed.");

} // namespace

CWifiTabWssPageWEP::CWifiTabWssPageWEP(QWidget* parent) : CConfigPage(nullptr, parent) {}

// Index 0 of the key type means text, any other index hexadecimal digits, two for each byte: type
// 0 with length 1 gives 13 characters, type 1 with length 1 gives 26.
int CWifiTabWssPageWEP::RequiredKeyLength(int keyType, int keyLength)
{
    if (keyType == 0)
        return keyLength == 0 ? 5 : 13;
    return keyLength == 0 ? 10 : 26;
}

// Upper-casing first lets "a1f" pass like "A1F". An empty text passes too, so the length has to be
// checked apart from this, as CheckAndStoreKey does.
bool CWifiTabWssPageWEP::IsHexKeyText(const QString& text)
{
    const QString digits = QStringLiteral("0123456789ABCDEF");
    for (QChar c : text.toUpper())
        if (!digits.contains(c))
            return false;
    return true;
}

bool CWifiTabWssPageWEP::BuildPage()
{
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    // One row for each list: the member to fill, the getter and setter of its index, and whether a
    // new choice makes the stored key invalid.
    struct ListField {
        const char* label;
        const char* name;
        QComboBox** list;
        int (Network::*get)() const;
        int (Network::*set)(int);
        bool resetsKey;
    };
    const ListField lists[] = {
        {"Authentication Type", "AuthenticationType", &m_authentication, &Network::GetWEPAuthenticationTypeSelect,
         &Network::SetWEPAuthenticationTypeSelect, false},
        {"Key Type", "KeyType", &m_keyType, &Network::GetWEPKeyTypeSelect, &Network::SetWEPKeyTypeSelect, true},
        {"Key Length", "KeyLength", &m_keyLength, &Network::GetWEPKeyLengthSelect, &Network::SetWEPKeyLengthSelect, true},
        {"Key Index", "KeyIndex", &m_keyIndex, &Network::GetWEPKeyIndexSelect, &Network::SetWEPKeyIndexSelect, false},
    };
    int top = 5;
    for (const ListField& field : lists) {
        MakePlacedLabel(QString::fromLatin1(field.label), this, QRect(20, top, 150, 22));
        auto* list = new QComboBox(this);
        list->setObjectName(QString::fromLatin1(field.name));
        list->setGeometry(180, top, 200, 24);
        *field.list = list;
        // Copied out of the row because the handlers outlive this local table.
        const auto get = field.get;
        const auto set = field.set;
        const bool resetsKey = field.resetsKey;
        BindComboOnChoice(
            list, [network, get] { return network() ? (network()->*get)() : -1; },
            [this, network, get, set, resetsKey](int index) {
                if (!network() || index < 0)
                    return false;
                // The same entry chosen again changes nothing, so the key stays.
                if (index == (network()->*get)())
                    return true;
                (network()->*set)(index);
                // Runs after the setter, since the new required length is worked out from the
                // stored indexes.
                if (resetsKey)
                    ResetWepKey();
                return true;
            });
        top += 32;
    }
    MakePlacedLabel(QStringLiteral("WEP Key"), this, QRect(20, top, 150, 22));
    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("WEPKey"));
    m_key->setGeometry(180, top, 250, 24);
    m_key->setEchoMode(QLineEdit::Password);
    BindEditOnLeave(
        m_key, [network] { return network() ? network()->GetWepKey(0) : QString(); },
        [this](const QString& text) {
            // A hidden page's key is stored by the host's commit instead.
            return !isVisible() || CheckAndStoreKey(text);
        });
    return true;
}

void CWifiTabWssPageWEP::LoadPage()
{
    const Network* network = NetworkOf(DeviceConfig());
    for (QComboBox* list : {m_authentication, m_keyType, m_keyLength, m_keyIndex})
        list->clear();
    if (network) {
        m_authentication->addItems(network->GetWEPAuthenticationTypeOptions());
        m_keyType->addItems(network->GetWEPKeyTypeOptions());
        m_keyLength->addItems(network->GetWEPKeyLengthOptions());
        m_keyIndex->addItems(network->GetWEPKeyIndexOptions());
    }
    // The edit's limit must be right before the base call puts the stored key in: a line edit cuts
    // longer text, so a 26-digit key would shrink to 5 characters under an old limit of 5.
    UpdateRequiredLength();
    CConfigPage::LoadPage();
    update();
}

// Must be called after each change of the stored key type or length; without a network setting it
// falls back to 5, the shortest length.
void CWifiTabWssPageWEP::UpdateRequiredLength()
{
    const Network* network = NetworkOf(DeviceConfig());
    m_required = network ? RequiredKeyLength(network->GetWEPKeyTypeSelect(), network->GetWEPKeyLengthSelect()) : 5;
    m_key->setMaxLength(m_required);
}

// A key for the old type or length would no longer fit, so both the edit and the stored first key
// are emptied until a new one is typed.
void CWifiTabWssPageWEP::ResetWepKey()
{
    UpdateRequiredLength();
    m_key->clear();
    if (Network* network = NetworkOf(DeviceConfig()))
        network->SetWepKey(0, QString());
}

bool CWifiTabWssPageWEP::CheckAndStoreKey(const QString& text)
{
    Network* network = NetworkOf(DeviceConfig());
    if (!network)
        return false;
    const CPlainTextSource source(text);
    // Minimum and maximum are the same, so only the exact length passes: with m_required at 10,
    // both 9 and 11 characters are refused.
    if (ValidateTextLength(&source, m_required, m_required) != S_OK)
        return false;
    // The digit check applies to hexadecimal keys only; for key type 0 each text of the right
    // length is stored as it is.
    if (network->GetWEPKeyTypeSelect() != 0 && !IsHexKeyText(text)) {
        Prompt(0, kHexOnly, PromptKind::Ok, this);
        return false;
    }
    network->SetWepKey(0, text);
    return true;
}

// The mode check keeps a key left in the edit from being stored while another security mode is
// chosen.
void CWifiTabWssPageWEP::CommitWepKey()
{
    const Network* network = NetworkOf(DeviceConfig());
    if (!network || network->GetSecurityModeSelect() != CWifiTabWssBasePage::kWepMode)
        return;
    if (!CheckAndStoreKey(m_key->text()))
        m_key->setText(network->GetWepKey(0));
}
