#pragma once
// The "As Server" tab of the remote-action settings: the numbered actions other devices may run
// here, each allowed from one source, a client IP address or, on cellular models, a cellular
// data access ID. The sources are renumbered after every change of the list.

#include "RemoteActionPageBase.h"

class CRemoteActionServerSetting final : public CRemoteActionPageBase {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60525;
    static constexpr int kActionCount = 24;

    explicit CRemoteActionServerSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    QLineEdit* SourceIdEdit() const { return m_sourceId; }

protected:
    std::vector<Column> PageColumns() const override;
    QStringList RowTexts(int entry) const override;
    void ShowEntry(int entry) override;
    void BuildForm(QVBoxLayout* form) override;
    int ModelLimit() const override;
    int SettingKind() const override;
    QString KindSuffix() const override { return QStringLiteral("4"); }
    TFRemoteActionItem* ListHead() const override;
    void EnableModeControls(int mode) override;
    int FindIdentical(int mode) const override;
    bool IdentifiesEntry(int mode, const TFRemoteActionItem& entry) const override;

    void CheckForm(int editedRow, QStringList& errors) override;
    bool FormRefused() const override { return m_nameRefused; }
    void AddFromForm() override;
    void ApplyForm(int row) override;
    void DeleteItem(int row) override;

private:
    // The name's own check, shown in a box of its own; false when it failed.
    bool ReadForm(TFRemoteActionItem& target, int editedRow, QStringList& errors, bool tellName);
    void RegroupSources();

    QLineEdit* m_sourceId = nullptr;
    bool m_nameRefused = false;
};
