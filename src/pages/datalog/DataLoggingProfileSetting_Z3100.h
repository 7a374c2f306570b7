#pragma once
// The "Profile" page of data logging for Z3100 main units: the profile editor of the other heads
// with the storage these heads offer (the 4 MB internal memory or an external card of 1 to 32 GB,
// and a buffer for network failures sized in records within what the profiles leave), and per
// profile a logging mode (always, or during the rule schedules ticked for it) and an FTP upload
// of the past hours' files at the start of its ticked schedules. Sizes count units of 10,000
// records, 1 MB each.

#include "DataLoggingProfileSetting_New.h"

class CListCtrlEx;
class CTFproperty;
class QComboBox;

class CDataLoggingProfileSetting_Z3100 : public CDataLoggingProfileSetting_New {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5050;
    static constexpr int kInternalCapacity = 4;
    static constexpr int kUnitsPerGigabyte = 1000;
    static constexpr int kMaxExternalSize = 32;
    static constexpr int kMaxBuffer = 2000;
    static constexpr int kInternalRecordsPerFileMax = 5;
    static constexpr int kMaxUploadHours = 720;

    explicit CDataLoggingProfileSetting_Z3100(QWidget* parent = nullptr);

    // The storage capacity in units: 4 with internal memory, the external size x 1000 otherwise.
    int LoggingCapacity() const { return m_loggingCapacity; }

    QRadioButton* InternalButton() const { return m_internal; }
    QRadioButton* ExternalButton() const { return m_external; }
    QLineEdit* ExternalSizeEdit() const { return m_externalSize; }
    QLineEdit* BufferEdit() const { return m_bufferSize; }
    QRadioButton* AlwaysButton() const { return m_always; }
    QRadioButton* ByScheduleButton() const { return m_bySchedule; }
    CListCtrlEx* LoggingSchedules() const { return m_loggingSchedules; }
    QComboBox* UploadList() const { return m_upload; }
    CListCtrlEx* UploadSchedules() const { return m_uploadSchedules; }
    QLineEdit* UploadHoursEdit() const { return m_uploadHours; }
    QLabel* PerFileUnitLabel() const { return m_recordsPerFileUnit; }

protected:
    bool BuildPage() override;
    void LoadPage() override;
    void resizeEvent(QResizeEvent* event) override;

    void BuildStorageControls() override;
    std::vector<CDataLoggingBasePage*> MakeTagPages() const override;
    bool CheckProfileInput(int row) override;
    void FillProfileFromForm(CDataLogProfile& profile) const override;
    void UpdateProfileRow(int row, const CDataLogProfile& profile) override;
    void ResetProfileForm() override;
    void ClearProfileForm() override;
    void ShowProfile(const CDataLogProfile& profile) override;
    void UpdateRequiredMemory() override {}

private:
    void BuildScheduleControls();
    // The storage radio buttons, the external size and the buffer as the property holds them,
    // and the capacity they give.
    void InitStorageControls();
    // Units left by the profiles, and by the buffer when asked.
    int GetFreeCapacity(bool withBuffer) const;
    int ProfilesSize() const;
    // Every profile removed, the last first, with its row; no schedule ticked.
    void DeleteAllProfiles();
    // A box asking whether every profile may go; true on OK.
    bool ConfirmDeleteAllProfiles() const;
    void OnInternalClicked();
    void OnExternalClicked();
    bool CommitExternalSize(const QString& text);
    bool CommitBuffer(const QString& text);
    void ShowLoggingMode(bool bySchedule);
    void EnableUploadSchedules();
    int UploadOption() const;

    CTFproperty* m_rules = nullptr;
    int m_loggingCapacity = kInternalCapacity;
    QRadioButton* m_internal = nullptr;
    QRadioButton* m_external = nullptr;
    QLineEdit* m_externalSize = nullptr;
    QLabel* m_bufferLabel = nullptr;
    QLineEdit* m_bufferSize = nullptr;
    QRadioButton* m_always = nullptr;
    QRadioButton* m_bySchedule = nullptr;
    CListCtrlEx* m_loggingSchedules = nullptr;
    QComboBox* m_upload = nullptr;
    CListCtrlEx* m_uploadSchedules = nullptr;
    QLabel* m_uploadHoursLabel = nullptr;
    QLineEdit* m_uploadHours = nullptr;
};
