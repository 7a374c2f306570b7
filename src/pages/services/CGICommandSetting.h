#pragma once
// The "As Client" tab of the CGI command settings: the HTTP GET and POST requests that rule
// actions send, each with its server, path and query or content, retry count, interval and
// time-out.

#include "ServiceListPage.h"

#include "TFCgiCommandItem.h"

class QLabel;
class QLineEdit;
class QRadioButton;

class CCGICommandSetting final : public CServiceListPageOf<TFCgiCommandItem> {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60524;
    // The device builds path and query, or path and content, into a buffer of this many characters.
    static constexpr int kRequestLimit = 116;
    static constexpr int kDomainLimit = 99;
    enum Method : int { kGet = 0, kPost = 1 };

    explicit CCGICommandSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    // The edits of a method's group: domain, port, path, and the query (GET) or content (POST).
    struct MethodEdits {
        QRadioButton* radio = nullptr;
        QLineEdit* domain = nullptr;
        QLineEdit* port = nullptr;
        QLineEdit* path = nullptr;
        QLineEdit* extra = nullptr;
        QLabel* counter = nullptr;
    };
    const MethodEdits& Edits(int method) const { return m_methods[method == kPost ? 1 : 0]; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* RetryEdit() const { return m_retry; }
    QLineEdit* IntervalEdit() const { return m_interval; }
    QLineEdit* TimeoutEdit() const { return m_timeout; }
    int CheckedMethod() const;

    // Drops the control characters (C0 and DEL) a paste can bring into a request text.
    static QString WithoutControlCharacters(const QString& text);
    // Whether "http://" followed by the domain names a server and nothing else.
    static bool IsValidDomain(const QString& domain);

protected:
    std::vector<Column> PageColumns() const override;
    QStringList RowTexts(int entry) const override;
    void ShowEntry(int entry) override;
    void BuildForm(QVBoxLayout* form) override;
    int ModelLimit() const override;
    int SettingKind() const override;
    QString KindSuffix() const override { return QStringLiteral("5"); }
    TFCgiCommandItem* ListHead() const override;

    void CheckForm(int editedRow, QStringList& errors) override;
    void AddFromForm() override;
    void ApplyForm(int row) override;

private:
    void ReadForm(TFCgiCommandItem& target, int editedRow, QStringList& errors);
    void EnableMethodControls(bool post);
    void UpdateCounter(int method);

    QLineEdit* m_name = nullptr;
    MethodEdits m_methods[2];
    QLineEdit* m_retry = nullptr;
    QLineEdit* m_interval = nullptr;
    QLineEdit* m_timeout = nullptr;
};
