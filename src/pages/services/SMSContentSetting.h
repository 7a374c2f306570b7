#pragma once
// The "As Client" tab of the SMS settings: the messages rule actions send by SMS, each to one to
// three recipients of the phone book, either to all of them with retries or by escalation with
// an acknowledgement time-out. A setting is stored under its typed name followed by its id, its
// copy number and "9"; the list and the form show the typed name. Applying a setting passes the
// change on to the copies its rule actions use, and those actions keep naming their copies.

#include "ServiceListPage.h"

#include "TFSmsItem.h"

class CTFContentSettingSMS;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CSMSContentSetting final : public CServiceListPageOf<TFSmsItem> {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5034;
    // The id, the copy number and "9" behind the typed name.
    static constexpr int kNameSuffixLength = 6;
    static constexpr int kContentLimit = 120;
    enum SendMode : int { kSendAll = 0, kEscalation = 1 };

    explicit CSMSContentSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    // The stored name of a setting or copy, and the name shown for a stored one.
    static QString SmsStoredName(const QString& visibleName, int uniqueId, int copyIndex);
    static QString SmsVisibleName(const QString& storedName);

    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* RecipientCountList() const { return m_count; }
    QComboBox* RecipientList(int index) const { return m_recipients[index]; }
    QPushButton* PhoneBookButton() const { return m_phoneBook; }
    QRadioButton* SendModeRadio(int mode) const { return m_modes[mode == kEscalation ? 1 : 0]; }
    QLineEdit* RetryEdit() const { return m_retry; }
    QLineEdit* IntervalEdit() const { return m_interval; }
    QLineEdit* HourEdit() const { return m_hour; }
    QLineEdit* MinuteEdit() const { return m_minute; }
    QLineEdit* SecondEdit() const { return m_second; }
    QLineEdit* LoopEdit() const { return m_loop; }
    CTFContentSettingSMS* Content() const { return m_content; }

    // Runs the phone book, then shows its changes in the list and the recipient lists.
    void OnPhoneBook();

protected:
    std::vector<Column> PageColumns() const override;
    QStringList RowTexts(int entry) const override;
    void ShowEntry(int entry) override;
    void BuildForm(QVBoxLayout* form) override;
    int ModelLimit() const override;
    int SettingKind() const override;
    TFSmsItem* ListHead() const override;
    void LoadPage() override;

    void CheckForm(int editedRow, QStringList& errors) override;
    bool FormRefused() const override { return m_refused; }
    void AddFromForm() override;
    void ApplyForm(int row) override;

private:
    void ReadForm(TFSmsItem& target, int editedRow, QStringList& errors);
    bool IsVisibleNameTaken(const QString& typedName) const;
    void SetSendMode(int mode);
    int CheckedMode() const;
    int RecipientCount() const;
    void ApplyRecipientCount();
    // Refills the list from the phone book, keeping the name it showed, else the first entry.
    void FillRecipientList(int index);
    // Refills a list that shows a name: the name again, or none when the book lost it.
    void RefreshRecipientList(int index);
    void ShowRecipients(const TFSmsItem& setting);
    // Every per-rule copy takes the setting's values and its new name.
    void PropagateToCopies(TFSmsItem& setting);

    QLineEdit* m_name = nullptr;
    QComboBox* m_count = nullptr;
    QComboBox* m_recipients[TFSmsItem::kMaxRecipients] = {};
    QPushButton* m_phoneBook = nullptr;
    QRadioButton* m_modes[2] = {};
    QLineEdit* m_retry = nullptr;
    QLineEdit* m_interval = nullptr;
    QLineEdit* m_hour = nullptr;
    QLineEdit* m_minute = nullptr;
    QLineEdit* m_second = nullptr;
    QLineEdit* m_loop = nullptr;
    CTFContentSettingSMS* m_content = nullptr;
    bool m_refused = false;
};
