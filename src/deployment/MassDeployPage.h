#pragma once
// The Deployment tab: the user picks an operation, sees its page with one row per found device,
// ticks rows, fills the operation's own settings (output folder, overwrite box, date and time)
// and presses "Submit". Holds the operation pages, shows one at a time, relays its shared
// controls to it and rebuilds it whenever the device list changes.

#include "HostedPages.h"
#include "MassDeployContainer.h"
#include "PaneLogSink.h"

#include "Korvu.h"

#include <QDateTime>
#include <QWidget>

#include <vector>

class CMassDeployBasePage;
class CMyComboBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

class CMassDeployPage final : public QWidget, public IDeployPage, public IMassDeployContainer {
    Q_OBJECT
public:
    enum {
        IDD = 157,
        IDC_OPERATION = 1181,
        IDC_FOLDER_LABEL = 1186,
        IDC_FOLDER = 1178,
        IDC_FOLDER_BUTTON = 1185,
        IDC_OVERWRITE = 1187,
        IDC_SYNC_WITH_PC = 5645,
        IDC_MANUAL = 5646,
        IDC_DATE_LABEL = 5647,
        IDC_DATE = 5648,
        IDC_TIME_LABEL = 5649,
        IDC_TIME = 5650,
        IDC_UTC = 1396,
        IDC_MODEL_FILTER = 1121,
        IDC_APPLY_TO_ALL = 2017,
        IDC_RESTORE = 1282,
        IDC_SUBMIT = 1183,
    };
    // Operations by the string id of their name.
    enum {
        IDS_UPDATE_CONFIG = 5492,
        IDS_GET_CONFIG = 5493,
        IDS_UPDATE_FIRMWARE = 5494,
        IDS_DATE_TIME = 5495,
        IDS_SYSTEM_LOG = 5499,
        IDS_RESTART = 5498,
        IDS_FACTORY_DEFAULT = 5497,
        IDS_CHANGE_IP = 5105,
        IDS_CHANGE_NAME = 5124,
        IDS_ACCOUNT = 5128,
        IDS_LOCATE = 5501,
        IDS_CERTIFICATE = 5502,
        IDS_ALL = 2133,
    };

    explicit CMassDeployPage(QWidget* parent = nullptr);
    ~CMassDeployPage() override;

    QWidget* Window() override { return this; }
    // Rebuilds and shows the chosen operation's page and the controls of its operation.
    void RefreshOperationPage() override;
    // The progress window's Cancel, for the page shown.
    void SetCancelRequested(bool requested) override;

    void EnableSubmit(bool enable) override;
    void EnableApplyToAll(bool enable) override;
    void EnableRestore(bool enable) override;

    // Puts the page under the operation's string id (as the container does with its own pages
    // when it is made) and offers the operation in the list at its place; the account page's id
    // is held but never offered. The container owns the page.
    void AddOperationPage(int stringId, CMassDeployBasePage* page);
    // The page of the chosen operation, or null.
    CMassDeployBasePage* GetCurrentOperationPage() const;
    // The page under an operation's id, or null.
    CMassDeployBasePage* OperationPage(int stringId) const;
    // Chooses the operation as the list does: the page is rebuilt with no row ticked.
    void ChooseOperation(int stringId);
    int CurrentOperation() const { return m_shownId; }

    // The chosen date and time, as UTC and as local time (day of week and milliseconds 0).
    DeviceDateTime GetDeployTimeUtc() const;
    DeviceDateTime GetDeployTimeLocal() const;

    QComboBox* OperationList() const { return m_operations; }
    QLabel* FolderLabel() const { return m_folderLabel; }
    QLineEdit* FolderField() const { return m_folder; }
    QPushButton* FolderButton() const { return m_folderButton; }
    QCheckBox* OverwriteBox() const { return m_overwrite; }
    QRadioButton* SyncWithPcButton() const { return m_sync; }
    QRadioButton* ManualButton() const { return m_manual; }
    QDateEdit* DatePicker() const { return m_date; }
    QTimeEdit* TimePicker() const { return m_time; }
    QLabel* UtcLabel() const { return m_utc; }
    CMyComboBox* ModelFilter() const { return m_modelFilter; }
    QPushButton* ApplyToAllButton() const { return m_applyToAll; }
    QPushButton* RestoreButton() const { return m_restore; }
    QPushButton* SubmitButton() const { return m_submit; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Operation {
        int stringId;
        CMassDeployBasePage* page; // a child of the container
    };

    void FillOperationList();
    void OnOperationChosen();
    void InitFolder();
    void OnFolderButton();
    void FillModelFilter();
    void OnModelFilterChosen();
    void OnSyncWithPc();
    void OnManualSetting();
    void OnPickerChanged();
    void UpdateDeployTime();
    void TellDeployTime();
    void LayoutDateTimeRow();
    void ShowDateTimeRow(bool show);
    void ShowFolderRow(bool show);
    void OnSubmit();

    CPaneLogSink m_log;
    std::vector<Operation> m_pages;
    int m_shownId = 0;
    QComboBox* m_operations = nullptr;
    QLabel* m_folderLabel = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_folderButton = nullptr;
    QCheckBox* m_overwrite = nullptr;
    QRadioButton* m_sync = nullptr;
    QRadioButton* m_manual = nullptr;
    QLabel* m_dateLabel = nullptr;
    QDateEdit* m_date = nullptr;
    QLabel* m_timeLabel = nullptr;
    QTimeEdit* m_time = nullptr;
    QLabel* m_utc = nullptr;
    CMyComboBox* m_modelFilter = nullptr;
    QPushButton* m_applyToAll = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_submit = nullptr;
    // The pickers' values and their combination, as local times.
    QDateTime m_dateValue;
    QDateTime m_timeValue;
    QDateTime m_deployTime;
};
