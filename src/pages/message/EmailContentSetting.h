#pragma once
// The "Email Content" tab of the e-mail settings: the e-mails rule actions send, each with a
// subject, a sender name and From address, one entry of the address book as its recipient and a
// body written in the embedded content editor (ASCII or UNICODE). An e-mail is added or changed
// only while the server tab's host, port and user name are filled in.

#include "ServiceListPage.h"

#include "TFEmailItem.h"

class CTFContentSetting;
class QComboBox;
class QLineEdit;

class CEmailContentSetting final : public CServiceListPageOf<TFEmailItem> {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60508;
    static constexpr int kTextMaxLength = 99;
    static inline const QString kFromInvalidText = QStringLiteral("[Email Content] From Address is invalid");
    static inline const QString kSubjectEmptyText = QStringLiteral("[Email Content] Subject is empty");
    static inline const QString kSenderEmptyText = QStringLiteral("[Email Content] Sender Name is empty");
    static inline const QString kNoRecipientText = QStringLiteral("[Email Content] Object E-mail is empty");
    static inline const QString kContentLimitText = QStringLiteral("[Email Content] Exceeds the character limit");

    explicit CEmailContentSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* SubjectEdit() const { return m_subject; }
    QLineEdit* SenderNameEdit() const { return m_senderName; }
    QLineEdit* FromEdit() const { return m_from; }
    QComboBox* RecipientList() const { return m_to; }
    CTFContentSetting* ContentEditor() const { return m_content; }

    // Gathers the form's errors in their order, the server record's after the e-mail's own, and
    // gives the target what the form holds; the edited e-mail (-1 for a new one) may keep its name.
    bool ReadForm(TFEmailItem& target, QStringList& errors, int editedEntry);

    // The limit is tested before anything else.
    bool OnAdd() override;

protected:
    std::vector<Column> PageColumns() const override;
    QStringList RowTexts(int entry) const override;
    void ShowEntry(int entry) override;
    void BuildForm(QVBoxLayout* form) override;
    int ModelLimit() const override;
    int SettingKind() const override;
    QString KindSuffix() const override { return QStringLiteral("2"); }
    TFEmailItem* ListHead() const override;
    // Each time the tab is chosen: the content editor takes the configuration, the To list the
    // address book as it now stands, then the list is refilled and its first e-mail shown.
    void LoadPage() override;

    void CheckForm(int editedRow, QStringList& errors) override;
    void AddFromForm() override;
    void ApplyForm(int row) override;

private:
    // One entry per address-book entry in book order, a group marked as one; the first chosen.
    void FillRecipients();

    QLineEdit* m_name = nullptr;
    QLineEdit* m_subject = nullptr;
    QLineEdit* m_senderName = nullptr;
    QLineEdit* m_from = nullptr;
    QComboBox* m_to = nullptr;
    CTFContentSetting* m_content = nullptr;
};
