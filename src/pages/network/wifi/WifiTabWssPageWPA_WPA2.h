#pragma once
// The WPA/WPA2 settings below the security mode: the WPA type (personal with a passphrase, or
// enterprise with EAP), the encryption method and EAPOL version, and for enterprise the EAP
// protocol: TLS with a certificate file and its private password, or TTLS/PEAP with the inner
// authentication, an anonymous name, a user name and a password. The certificate path is only
// stored and shown here; the file is never opened.

#include "ConfigPage.h"

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CWifiTabWssPageWPA_WPA2 final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5046;
    static constexpr int kPassphraseMin = 8;
    static constexpr int kPassphraseMax = 63;
    static constexpr int kTextMax = 31;
    enum Text { kCertificatePassword, kAnonymousName, kUserName, kEapPassword, kTextCount };
    static inline const QString kCertificateFilter =
        QStringLiteral("Certificate/key files (*.pfx)|*.pfx|All files (*.*)|*.*|");

    explicit CWifiTabWssPageWPA_WPA2(QWidget* parent = nullptr);

    // Stores the page's edits as a tab switch does: the passphrase checked for a personal WPA
    // mode (a refusal puts the stored one back and stores nothing else), then the other texts.
    void CommitWpa();

    QComboBox* WpaTypeList() const { return m_wpaType; }
    QComboBox* EncryptionList() const { return m_encryption; }
    QComboBox* EapolList() const { return m_eapol; }
    QComboBox* EapProtocolList() const { return m_eapProtocol; }
    QComboBox* InnerAuthenticationList() const { return m_inner; }
    QLineEdit* PassphraseEdit() const { return m_passphrase; }
    QLineEdit* TextEdit(int text) const { return m_texts[static_cast<size_t>(text)]; }
    QPushButton* BrowseButton() const { return m_browse; }
    QLabel* CertificatePathText() const { return m_path; }
    const std::vector<QWidget*>& PersonalGroup() const { return m_personal; }
    const std::vector<QWidget*>& EnterpriseGroup() const { return m_enterprise; }
    const std::vector<QWidget*>& TlsGroup() const { return m_tls; }
    const std::vector<QWidget*>& TtlsPeapGroup() const { return m_ttlsPeap; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    bool IsEnterprise() const;
    void ApplyWpaType();
    void ApplyEapProtocol(int eap);
    void EnableEapGroups(int eap);
    bool CheckAndStorePassphrase(const QString& text);
    bool CheckAndStoreText(int text, const QString& value);
    QString StoredText(int text) const;
    void Browse();

    QComboBox* m_wpaType = nullptr;
    QComboBox* m_encryption = nullptr;
    QComboBox* m_eapol = nullptr;
    QComboBox* m_eapProtocol = nullptr;
    QComboBox* m_inner = nullptr;
    QLineEdit* m_passphrase = nullptr;
    std::array<QLineEdit*, kTextCount> m_texts{};
    QPushButton* m_browse = nullptr;
    QLabel* m_path = nullptr;
    std::vector<QWidget*> m_personal;
    std::vector<QWidget*> m_enterprise;
    std::vector<QWidget*> m_tls;
    std::vector<QWidget*> m_ttlsPeap;
};
