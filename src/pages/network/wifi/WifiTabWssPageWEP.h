#pragma once
// The WEP settings below the security mode: authentication type, key type (ASCII text or
// hexadecimal digits), key length (64 or 128 bits), key index and the key itself. The key's
// length follows from its type and length; the page always edits the first of the four keys.

#include "ConfigPage.h"

class QComboBox;
class QLineEdit;

class CWifiTabWssPageWEP final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5045;

    explicit CWifiTabWssPageWEP(QWidget* parent = nullptr);

    // The key's length in characters for the key type and key length indexes: 5 or 13 ASCII
    // characters, 10 or 26 hexadecimal digits.
    static int RequiredKeyLength(int keyType, int keyLength);
    // Only the digits 0 to 9 and the letters A to F, in either case.
    static bool IsHexKeyText(const QString& text);

    // Stores the key edit's text as its focus loss does, also while the page is hidden, but
    // only while the security mode is WEP; a refused key is replaced by the stored one.
    void CommitWepKey();

    QComboBox* AuthenticationTypeList() const { return m_authentication; }
    QComboBox* KeyTypeList() const { return m_keyType; }
    QComboBox* KeyLengthList() const { return m_keyLength; }
    QComboBox* KeyIndexList() const { return m_keyIndex; }
    QLineEdit* KeyEdit() const { return m_key; }
    int RequiredLength() const { return m_required; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    // The length and hexadecimal checks of the key text; true when it was stored.
    bool CheckAndStoreKey(const QString& text);
    void ResetWepKey();
    void UpdateRequiredLength();

    QComboBox* m_authentication = nullptr;
    QComboBox* m_keyType = nullptr;
    QComboBox* m_keyLength = nullptr;
    QComboBox* m_keyIndex = nullptr;
    QLineEdit* m_key = nullptr;
    int m_required = 5;
};
