#pragma once
// The general page of the tag push's server connection: whether the main unit pushes its tags
// and its heartbeat, the server mode (one server, two, or a second on failover), both servers'
// addresses, the port of every server, and the failover retries. Every accepted edit goes into
// the main unit's tag-push property at once; a refused one shows its message and the stored
// value comes back. On a K3100 main unit the mode is always "Dual Servers".

#include "ConfigPage.h"

class CDeviceVOPCProperty;
class CIPAddressCtrl;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class CVOPCGeneralPage : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 153;
    static inline const QString kSameAddressText =
        QStringLiteral("The IP addresses of the two VOPC servers cannot be the same.");

    explicit CVOPCGeneralPage(QWidget* parent = nullptr);
    ~CVOPCGeneralPage() override;

    // Reads the main unit's tag push again into every control.
    void Load(CDeviceConfig* config);

    QCheckBox* EnableBox() const { return m_enable; }
    QLineEdit* HeartbeatEdit() const { return m_heartbeat; }
    QRadioButton* ModeButton(int mode) const { return m_modes[mode]; }
    CIPAddressCtrl* ServerAddress(int index) const { return m_address[index]; }
    QLineEdit* PortEdit() const { return m_port; }
    QLineEdit* RetryTimesEdit() const { return m_retryTimes; }
    QLineEdit* RetryIntervalEdit() const { return m_retryInterval; }
    QPlainTextEdit* Note() const { return m_note; }

protected:
    bool BuildPage() override;
    void LoadPage() override;
    // Switches the controls that follow the enable box on or off.
    virtual void EnableControls(bool on);
    // The heights the page's own rows take, from the top; the Z3100 page adds its rows below.
    int ControlsBottom() const { return m_controlsBottom; }
    CDeviceVOPCProperty* Property() const { return m_property; }
    bool IsK3100Head() const;

private:
    void BuildControls();
    void BindControls();
    // The second server and the retries follow the stored mode.
    void ApplyModeRule();
    void OnModeClicked(int mode);
    bool CommitAddress(int index, const QString& text);
    void SetRetryEnabled(bool on);
    void SetSecondServerEnabled(bool on);

    CDeviceVOPCProperty* m_property = nullptr;
    QCheckBox* m_enable = nullptr;
    QLineEdit* m_heartbeat = nullptr;
    QLabel* m_heartbeatUnit = nullptr;
    QRadioButton* m_modes[3] = {};
    QLabel* m_addressLabel[2] = {};
    CIPAddressCtrl* m_address[2] = {};
    QLabel* m_portLabel = nullptr;
    QLineEdit* m_port = nullptr;
    QLabel* m_retryTimesLabel = nullptr;
    QLineEdit* m_retryTimes = nullptr;
    QLabel* m_retryIntervalLabel = nullptr;
    QLineEdit* m_retryInterval = nullptr;
    QLabel* m_retryUnit = nullptr;
    QPlainTextEdit* m_note = nullptr;
    int m_controlsBottom = 0;
};
