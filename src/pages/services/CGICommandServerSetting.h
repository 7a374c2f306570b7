#pragma once
// The "As Server" tab of the CGI command settings: the command strings the device accepts over
// CGI and that rule conditions wait for. The SMS command page is this page with its own list,
// kind, limit, names and command length.

#include "ServiceListPage.h"

#include "TFCgiServerItem.h"

#include <functional>

class QLabel;
class QLineEdit;

class CCGICommandServerSetting : public CServiceListPageOf<TFCgiServerItem> {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60528;

    // What sets a command list page apart.
    struct Params {
        std::function<TFCgiServerItem*(CTFproperty&)> list;
        std::function<int(const CTFproperty&)> limit;
        QString kindSuffix;
        int settingKind = 0;
        QString startName;   // the Name edit when the page opens
        QString blankName;   // the Name edit of an empty form
        int commandLimit = 0; // characters the command edit admits
        // A line below the counter on what the command may hold; none when empty.
        QString formatNote;
        // Appends the page's own checks of the command text.
        std::function<void(const QString& command, QStringList& errors)> checkCommand;
    };
    // The CGI command server parameters.
    static Params CgiParams();

    explicit CCGICommandServerSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* CommandEdit() const { return m_command; }
    QLabel* Counter() const { return m_counter; }
    const Params& GetParams() const { return m_params; }

protected:
    CCGICommandServerSetting(Params params, CDeviceConfig* config, QWidget* parent);

    std::vector<Column> PageColumns() const override;
    QStringList RowTexts(int entry) const override;
    void ShowEntry(int entry) override;
    void BuildForm(QVBoxLayout* form) override;
    int ModelLimit() const override;
    int SettingKind() const override { return m_params.settingKind; }
    QString KindSuffix() const override { return m_params.kindSuffix; }
    TFCgiServerItem* ListHead() const override;

    void CheckForm(int editedRow, QStringList& errors) override;
    void AddFromForm() override;
    void ApplyForm(int row) override;

private:
    void StoreForm(TFCgiServerItem& target) const;
    void OnCommandChanged();

    Params m_params;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_command = nullptr;
    QLabel* m_counter = nullptr;
};
