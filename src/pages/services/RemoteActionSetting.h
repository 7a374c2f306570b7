#pragma once
// The "As Client" tab of the remote-action settings: other devices' numbered remote actions that
// rule actions run, each device reached by its IP address or, on cellular models, through a
// cellular data access address with the device's unique ID and a port.

#include "RemoteActionPageBase.h"

class CRemoteActionSetting final : public CRemoteActionPageBase {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60523;
    static constexpr int kActionCount = 25;

    explicit CRemoteActionSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    CIPAddressCtrl* CellularAddressField() const { return m_cellularAddress; }
    QLineEdit* UniqueIdEdit() const { return m_uniqueId; }
    QLineEdit* PortEdit() const { return m_port; }
    QLineEdit* RetryEdit() const { return m_retry; }
    QLineEdit* IntervalEdit() const { return m_interval; }
    QLineEdit* TimeoutEdit() const { return m_timeout; }

protected:
    std::vector<Column> PageColumns() const override;
    QStringList RowTexts(int entry) const override;
    void ShowEntry(int entry) override;
    void BuildForm(QVBoxLayout* form) override;
    int ModelLimit() const override;
    int SettingKind() const override;
    QString KindSuffix() const override { return QStringLiteral("3"); }
    TFRemoteActionItem* ListHead() const override;
    void EnableModeControls(int mode) override;
    int FindIdentical(int mode) const override;
    bool IdentifiesEntry(int mode, const TFRemoteActionItem& entry) const override;

    void CheckForm(int editedRow, QStringList& errors) override;
    void AddFromForm() override;
    void ApplyForm(int row) override;

private:
    void ReadForm(TFRemoteActionItem& target, int editedRow, QStringList& errors);

    CIPAddressCtrl* m_cellularAddress = nullptr;
    QLineEdit* m_uniqueId = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_retry = nullptr;
    QLineEdit* m_interval = nullptr;
    QLineEdit* m_timeout = nullptr;
};
