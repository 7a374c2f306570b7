#pragma once
// The "Profile" page of data logging for every main unit outside the Z3100 series: the list of
// the configuration's logging profiles with the form that adds, changes and deletes them, the
// tag lists on which the logged tags are ticked, the network-failure buffer, the timestamp choice
// and the external memory all of it needs. The tag pools of the slots are the working set of the
// profile being edited: selecting a profile loads its tags into them, Add and Apply store the
// ticked tags as the profile's own copies. The Z3100 heads' editor is this one with its own
// storage and logging choices.

#include "ConfigPage.h"

#include <QStringList>

#include <vector>

class CDataLogProfile;
class CDataLoggingBasePage;
class CDeviceDataLoggingProperty;
class CListCtrlEx;
class CTagSelection;
class ILogSink;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDataLoggingProfileSetting_New : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5056;
    // Most tags one profile logs.
    static constexpr int kMaxTags = 100;
    // The network-failure buffer when it is on: 2000 units of 10,000 records, 2 GB.
    static constexpr int kBufferSize = 2000;
    // Profile numbers a profile can carry.
    static constexpr int kHighestProfileNumber = 50;
    static constexpr int kMaxRecordsPerFile = 65;

    explicit CDataLoggingProfileSetting_New(QWidget* parent = nullptr);
    ~CDataLoggingProfileSetting_New() override;

    // The configuration and the data-logging property of its main unit.
    void SetDeviceConfig(CDeviceConfig* config) override;
    // Where the lines of a deletion that removed rule uses go; the log pane when none is set.
    void SetLogSink(ILogSink* log) { m_log = log; }

    // The buttons' work, as the engineer clicks them.
    void OnAdd();
    void OnApply();
    void OnDelete();

    CListCtrlEx* ProfileList() const { return m_profiles; }
    CTagSelection* Selection() const { return m_selection; }
    QLineEdit* NameEdit() const { return m_name; }
    QCheckBox* PowerOnBox() const { return m_powerOn; }
    QLineEdit* MaxRecordsEdit() const { return m_maxRecords; }
    QLineEdit* RecordsPerFileEdit() const { return m_recordsPerFile; }
    QLineEdit* RequiredMemoryEdit() const { return m_requiredMemory; }
    QCheckBox* BufferBox() const { return m_buffer; }
    QRadioButton* LocalTimeButton() const { return m_localTime; }
    QRadioButton* UtcButton() const { return m_utc; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* DeleteButton() const { return m_delete; }

protected:
    bool BuildPage() override;
    void LoadPage() override;
    void resizeEvent(QResizeEvent* event) override;

    // What the variants of the editor for other heads make differently.
    // The storage controls above the timestamp choice.
    virtual void BuildStorageControls();
    // The tag lists the head can log, one per channel kind, and the serial tags.
    virtual std::vector<CDataLoggingBasePage*> MakeTagPages() const;
    // The first failed check of the form shows its text; false then. The row is the applied
    // profile's, -1 when adding.
    virtual bool CheckProfileInput(int row);
    virtual void FillProfileFromForm(CDataLogProfile& profile) const;
    virtual void UpdateProfileRow(int row, const CDataLogProfile& profile);
    virtual void ResetProfileForm();
    // The form with no profile selected.
    virtual void ClearProfileForm() { ResetProfileForm(); }
    // The selected profile's fields in the form.
    virtual void ShowProfile(const CDataLogProfile& profile);
    virtual void UpdateRequiredMemory();

    // Name, pattern and uniqueness; false after its box.
    bool CheckProfileName(int row);
    bool IsProfileNameFree(int row, const QString& name) const;
    bool CheckNumberField(const QLineEdit* edit, const QString& label);
    // The label followed by the invalid-value text in a box; false.
    static bool RefuseValue(const QString& label);
    // The records per file are a number within the bound; false after its box.
    bool CheckRecordsPerFile();
    // The maximum holds at least two files; false after its box.
    bool CheckHoldsTwoFiles();
    // One row per profile of the property, after the pools were rebuilt when there is none.
    void FillProfileRows();
    // Every slot's pool rebuilt, no tag chosen.
    void InitAllTagtoUnChecked();
    void RefreshTagPage();
    CDataLogProfile* ProfileOfRow(int row) const;
    // Places the list, the form, the buttons and the tags from the top of the list down.
    void PlaceBody(int listTop, int profileGroupHeight);

    CDeviceDataLoggingProperty* m_property = nullptr;
    CListCtrlEx* m_profiles = nullptr;
    CTagSelection* m_selection = nullptr;
    QLabel* m_timestampLabel = nullptr;
    QRadioButton* m_localTime = nullptr;
    QRadioButton* m_utc = nullptr;
    QGroupBox* m_profileGroup = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_powerOn = nullptr;
    QLabel* m_maxRecordsLabel = nullptr;
    QLineEdit* m_maxRecords = nullptr;
    QLabel* m_maxRecordsUnit = nullptr;
    QLabel* m_recordsPerFileLabel = nullptr;
    QLineEdit* m_recordsPerFile = nullptr;
    QLabel* m_recordsPerFileUnit = nullptr;
    QLabel* m_note = nullptr;
    int m_recordsPerFileMax = kMaxRecordsPerFile;
    // Set while the page itself changes the rows, whose selection changes are no pick.
    bool m_fillingList = false;

private:
    void BuildForm();
    // Refuses more than kMaxTags ticked tags with its message.
    bool CheckTagCount() const;
    int GetCheckedTagCount() const;
    // The ticked tags of every slot's pool, each with its slot.
    void CollectTags(CDataLogProfile& profile) const;
    int SelectedRow() const;
    // The selected row; without one a box says so and -1 comes back.
    int SelectedRowOrSay() const;
    void InsertProfileRow(int row, CDataLogProfile* profile);
    void RenumberProfileRows();
    // Every slot's pool marks the profile's own copies, each only in its own slot.
    void LoadProfileTags(const CDataLogProfile& profile);
    void OnProfileSelectionChanged();
    void OnBufferClicked(bool checked);
    void RemoveProfileRow(int row);

    ILogSink* m_log = nullptr;
    QLineEdit* m_requiredMemory = nullptr;
    QCheckBox* m_buffer = nullptr;
    QGroupBox* m_tagGroup = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_delete = nullptr;
};
