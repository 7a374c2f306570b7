#pragma once
// Common base of the operation pages of the Deployment tab: one row per found device with a tick
// box, the device's identity, its login and the page's own columns; logins and per-device choices
// typed into a cell go into the row's device at once, so they survive every rebuild. "Apply to
// All" copies one row's cells to the other ticked rows. A page supplies its column table, its
// rows and the predicates that say which columns are editable and copied.

#include "DeployPageLink.h"
#include "MassDeployBatch.h"
#include "SettingPage.h"

#include "Korvu.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <cstdint>
#include <vector>

class QComboBox;
class QLineEdit;

class CDevice;
class CDeviceForm;
class CInCellListCtrl;
class ILogSink;
class IMassDeployContainer;
struct ModelProfile;

// One column of a page's table: its final position, its header's string id and its width.
struct MassDeployColumn {
    int column;
    int stringId;
    int width;
};

class CMassDeployBasePage : public CSettingPage, public IMassDeployPage {
    Q_OBJECT
public:
    enum { IDD = 101, IDC_DEVICE_LIST = 2016, IDC_CELL_COMBO = 2037, IDC_CELL_EDIT = 2038, IDC_CELL_BROWSE = 1177 };
    enum {
        IDS_TICK = 5480,
        IDS_NUMBER = 5481,
        IDS_DEVICE_NAME = 5482,
        IDS_MODEL_NAME = 5483,
        IDS_IP_ADDRESS = 5484,
        IDS_GATEWAY_ADDRESS = 3186,
        IDS_MAC_ADDRESS = 5485,
        IDS_USERNAME = 5107,
        IDS_PASSWORD = 5108,
        IDS_LOCK = 5117,
        IDS_LOCKED = 5118,
        IDS_UNLOCKED = 5119,
        IDS_INVALID_PASSWORD = 5120,
        IDS_RESULT = 5491,
        IDS_SELECT_FOLDER = 5109,
    };
    // The identity columns every page starts with.
    enum { kColTick = 0, kColNumber = 1, kColDeviceName = 2, kColModelName = 3, kColAddress = 4, kColGateway = 5, kColMac = 6 };
    static constexpr int kIdentityColumnCount = 7;
    static const MassDeployColumn kIdentityColumns[kIdentityColumnCount];
    // What a cell's editor admits.
    static constexpr int kCellTextLimit = 30;
    // One per character of a password in its cell: the password itself is never shown.
    static constexpr char16_t kMaskChar = u'\u25CF';

    // The log lines of the page go to the sink (not owned).
    explicit CMassDeployBasePage(ILogSink* log, QWidget* parent = nullptr);
    ~CMassDeployBasePage() override;

    // ---- What the container and the pages of each operation fill ----

    // Runs the page's operation on every ticked row; returns when the run has ended. 0, or the
    // code of a library that could not start.
    virtual int Run() = 0;

    // The container's "Sync with PC" (true) or "Manual Setting" (false). Nothing in the base.
    virtual void SetSyncWithPC(bool /*sync*/) {}
    // The date and time of the container's pickers, as UTC and as local time. Nothing in the base.
    virtual void SetDeployTime(const DeviceDateTime& /*utc*/, const DeviceDateTime& /*local*/) {}
    // Rebuilds the rows: every device of the device list, or with a profile only the devices
    // whose product id is one of the profile's four.
    virtual void LoadDevices(const ModelProfile* profile);
    // Appends the row of one device; the text is its index in the device list.
    virtual void AddDeviceRow(CDevice* device, const QString& index) = 0;
    // Which of the page's columns "Apply to All" copies, and which hold the login, the new login
    // (second pair), the linked configuration and the per-device file. None in the base.
    virtual bool IsApplyToAllColumn(int /*column*/) const { return false; }
    virtual bool IsUserNameColumn(int /*column*/) const { return false; }
    virtual bool IsPasswordColumn(int /*column*/) const { return false; }
    virtual bool IsNewUserNameColumn(int /*column*/) const { return false; }
    virtual bool IsNewPasswordColumn(int /*column*/) const { return false; }
    virtual bool IsConfigColumn(int /*column*/) const { return false; }
    virtual bool IsFileColumn(int /*column*/) const { return false; }
    // Makes and queues one job per ticked row in row order; K3100-series rows get none. The jobs
    // of the retrieval pages get their output file: a row whose file cannot be named fails.
    virtual void BuildJobs(int type);

    // ---- IMassDeployPage: the device list and the progress window reach the page here ----

    // Asks the container to rebuild the shown page.
    void RefreshOperationPage() override;
    void SetCancelRequested(bool requested) override;
    bool IsCancelRequested() const { return m_cancelRequested; }

    // ---- The container's calls ----

    // Deletes every row and caches the device pane, for relabelling the device tree after a job.
    void ResetRows();
    // Once, after the page window is made.
    void SetContainer(IMassDeployContainer* container);
    IMassDeployContainer* GetContainer() const { return m_container; }
    void SetOverwriteNetwork(int overwrite) { m_overwriteNetwork = overwrite; }
    int GetOverwriteNetwork() const { return m_overwriteNetwork; }
    void SetFolder(const QString& folder) { m_folder = folder; }
    QString GetFolder() const { return m_folder; }
    // Copies the selected row's copied columns, and the device fields behind them, to every
    // other ticked row.
    void ApplyToAll();

    bool HasCheckedRow() const;
    bool HasSingleCheckedRow() const;
    // Whether the ticks let "Submit" run: any ticked row in the base.
    virtual bool SubmitAllowed() const { return HasCheckedRow(); }

    // The Model text of the model whose profile carries the product id; empty when none does.
    static QString GetModelName(uint16_t productId);

    CInCellListCtrl* DeviceList() const { return m_list; }
    // The in-cell edit of the login and new-value cells (the list's own).
    QLineEdit* CellEdit() const;
    // The in-cell drop-down list (the list's own).
    QComboBox* CellCombo() const;
    // The device of the last clicked or selected row.
    CDevice* CurrentDevice() const { return m_currentDevice; }
    // The row's device; null for a row that is not there.
    CDevice* DeviceOfRow(int row) const;
    CDeviceForm* CachedDeviceForm() const { return m_deviceForm; }
    // Profile.ini [General] Timeout in milliseconds: the span of a batch's progress.
    int PageTimeoutMs() const { return m_pageTimeoutMs; }
    // The jobs of the run: the running batch and the waiting list.
    const CMassDeployBatch& Jobs() const { return m_jobs; }
    // At most this many workers of a batch run at once; the others start as workers end.
    static constexpr int kMaxWorkers = 64;

protected:
    // What a page's run reports where.
    struct RunColumns {
        int lock = -1;
        int result = -1;
        int ip = -1;
    };

    // Fills a new job for the row: its device and record, the connect time-out and the page's
    // overwrite flag.
    void InitJob(MassDeployJob& job, int row, int type) const;
    // Into the running batch, or the waiting list when the batch holds a job for its address.
    void QueueJob(std::unique_ptr<MassDeployJob> job);
    // The run every page shares: builds the jobs of the type and runs them batch by batch, each
    // job's worker on a thread of its own under the progress window, then reports every job in
    // its row and the log; ends with the final line.
    int RunJobs(int type, const RunColumns& columns, const QString& finalLine);
    // The worker of one job, on its own thread: touches only the job. Its state is set done
    // after it returns.
    virtual void JobWorker(MassDeployJob& /*job*/) {}
    // A pending job of the batch about to start, on the user-interface thread just before its
    // worker: a page may prepare the job or raise the page time-out for it. Nothing in the base.
    virtual void PrepareJob(MassDeployJob& /*job*/) {}
    // True when the output folder is chosen; otherwise asks for one (5109) and nothing runs.
    bool AskForMissingFolder();
    // The row of a page that lists no K3100-series device: numbered by its place among the rows.
    void AddRowUnlessK3100(CDevice* device);
    // Whether the jobs of the retrieval types get an output file; the time page builds its jobs
    // with such a type and writes none.
    virtual bool NamesOutputFiles() const { return true; }
    // The job's output file in the output folder: model, IP address and MAC address, the
    // extension of the type (and the local time of the clock for the system log). False, with the
    // reason, when the device's texts cannot name a file there.
    bool OutputPath(MassDeployJob& job, QString& refusal) const;
    // The first steps of every run: empties the result column, deselects the rows, frees the old
    // jobs and clears the cancel request.
    void BeginRun(const RunColumns& columns);
    // The rest: builds the jobs of the type and runs them batch by batch, each job's worker on a
    // thread of its own under the progress window, then reports every job in its row and the log;
    // ends with the final line. 0, or the code of a library that could not start.
    int RunBatches(int type, const RunColumns& columns, const QString& finalLine);
    // The span of a batch's progress window.
    void SetPageTimeout(int ms) { m_pageTimeoutMs = ms; }
    void RaisePageTimeout(int ms) { m_pageTimeoutMs = std::max(m_pageTimeoutMs, ms); }
    // The log pane the page writes to; may be null.
    ILogSink* Log() const { return m_log; }
    // Runs the progress window over the running batch until its bar stands at 100.
    void ShowBatchProgress();
    // Waits for the job, then shows its outcome in its row, the record and the log.
    void ReportJobResult(MassDeployJob& job, const RunColumns& columns);
    // Sets the list's styles and inserts the identity columns and then the page's own columns of
    // the table (from column 7 on), in table order, left aligned; then initialises the list and
    // makes the device name, model and MAC columns sortable.
    void InitColumns(const MassDeployColumn* table, int count);
    // Appends a row with the first cell's text and the device as its data; the row's index.
    int InsertDeviceRow(const QString& firstCellText, CDevice* device);
    // Opens the in-cell edit over the cell with its text, at most 30 characters.
    void ShowCellEdit(int row, int column);
    // Opens the in-cell drop-down list over the cell, dropped down; the page has filled it.
    void ShowCellCombo(int row, int column);
    // Opens the file picker with the filter for the cell at once ("Description (*.x)|*.x|").
    void ShowCellBrowse(int row, int column, const QString& filter);
    // The columns whose cells show the I-beam and the hot colour under the mouse: the login and
    // new login columns; pages with new-value columns add theirs.
    virtual bool IsEditableColumn(int column) const;
    // The row most pages show: identity, "Lock", login and read-only colours (not on the
    // page's editable columns), filled with the row-filling flag set. The login and "Lock" cells go where the page's table put them.
    void AddStandardRow(CDevice* device, const QString& index);
    // The columns of the page's table with that header, -1 when it has none.
    int ColumnOfHeader(int stringId) const;
    // The password as its cell shows it.
    static QString MaskedText(const char* password);
    // The device name as every page's row shows it: behind a gateway with the gateway's name.
    static QString ShownName(const CDevice& device);
    // The password character of the in-cell edit, on for a password cell only.
    void SetPasswordEcho(bool on);
    // Whether the device's model is of the K3100 series, whose logins are not typed here.
    static bool IsK3100Device(const CDevice& device);

    // The page is shown: every device gets its row, and "Submit" follows the ticks.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A click on a cell of a row: the row's device becomes the current device, and the login
    // cells open the edit (never for a K3100-series device); a page handles its own columns
    // after calling this.
    virtual void OnListClick(int row, int column);
    // The in-cell edit ended with the text: the login and new login cells store it
    // (CommitLoginCell) and show the result. A page handles its own columns, then calls this.
    virtual void OnCellEditEnded(int row, int column, const QString& text);
    // The in-cell list closed with the entry, -1 for none. Nothing in the base.
    virtual void OnCellComboEnded(int row, int column, int index);
    // The file picker answered, an empty path when cancelled: a file column shows the chosen
    // path and keeps it as the row device's file.
    virtual void OnCellBrowseEnded(int row, int column, const QString& path);

    // Stores a login typed into the row's cell (the login or the new login of the second pair)
    // and gives the text the cell shows then: an empty text keeps the stored value; a password holding the mask character is refused with a log
    // line. The buffers of the converted login are cleared before it returns.
    QString CommitLoginCell(int row, int column, const QString& typed);

    bool m_rowFilling = false;

private:
    void OnItemChanged(int row, int column, unsigned changed);
    void OnSelectionChanged();
    void UpdateButtons();
    void EnableSubmit(bool enable);
    void EnableApplyToAll(bool enable);
    int SelectedRow() const;
    // Starts the workers of the running batch's pending jobs; they count themselves out of
    // running as they end.
    void StartWorkers(std::vector<std::thread>& threads, std::atomic<int>& running);
    bool BatchEnded() const;

    ILogSink* m_log = nullptr;
    CInCellListCtrl* m_list = nullptr;
    IMassDeployContainer* m_container = nullptr;
    CDevice* m_currentDevice = nullptr;
    CDeviceForm* m_deviceForm = nullptr;
    QString m_folder;
    int m_overwriteNetwork = 1;
    bool m_cancelRequested = false;
    int m_pageTimeoutMs = 0;
    CMassDeployBatch m_jobs;
    // 0 while a batch runs, -1 after it: the progress thread stops on it.
    std::atomic<int> m_batchOver{0};
    std::vector<MassDeployColumn> m_columns;
};
