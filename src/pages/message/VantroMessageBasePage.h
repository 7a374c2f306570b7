#pragma once
// The "TCP/UDP Message" page: the message targets rule actions push a text to, each with one or
// two servers, UDP or TCP with its port (and for TCP the retries, their interval and the
// connection time-out), and the message content in the embedded content editor. Targets are
// added, changed and deleted through the form; a target that rules use goes only after the
// engineer agrees to take it out of them.

#include "ServiceListPage.h"

#include "VantroMessageTarget.h"

class CIPAddressCtrl;
class CTFContentSetting;
class QComboBox;
class QLineEdit;

class CVantroMessageBasePage final : public CServiceListPageOf<VantroMessageTarget> {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60512;
    static constexpr int kUdp = 17;
    static constexpr int kTcp = 6;
    static inline const QString kNoAddressText = QStringLiteral("Please set IP address!");
    static inline const QString kRetryEmptyText = QStringLiteral("Retry value is empty");
    static inline const QString kIntervalEmptyText = QStringLiteral("Interval value is empty");
    static inline const QString kContentLimitText = QStringLiteral("Exceeds the character limit");

    explicit CVantroMessageBasePage(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    CIPAddressCtrl* ServerAddress(int index) const { return m_server[index]; }
    QComboBox* ProtocolList() const { return m_protocol; }
    QLineEdit* PortEdit() const { return m_port; }
    QLineEdit* RetryEdit() const { return m_retry; }
    QLineEdit* IntervalEdit() const { return m_interval; }
    QLineEdit* TimeoutEdit() const { return m_timeout; }
    CTFContentSetting* ContentEditor() const { return m_content; }

protected:
    std::vector<Column> PageColumns() const override;
    QStringList RowTexts(int entry) const override;
    void ShowEntry(int entry) override;
    void BuildForm(QVBoxLayout* form) override;
    int ModelLimit() const override;
    int SettingKind() const override;
    QString KindSuffix() const override { return QStringLiteral("1"); }
    VantroMessageTarget* ListHead() const override;

    void CheckForm(int editedRow, QStringList& errors) override;
    void AddFromForm() override;
    void ApplyForm(int row) override;

private:
    void StoreForm(VantroMessageTarget& target);
    bool IsTcp() const;
    // "Retry", "Interval" and "Timeout" serve TCP only.
    void UpdateTcpFields();
    QString AddressText(int index) const;

    QLineEdit* m_name = nullptr;
    CIPAddressCtrl* m_server[2] = {};
    QComboBox* m_protocol = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_retry = nullptr;
    QLineEdit* m_interval = nullptr;
    QLineEdit* m_timeout = nullptr;
    CTFContentSetting* m_content = nullptr;
};
