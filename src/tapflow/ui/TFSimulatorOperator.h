#pragma once
// The "Tapflow Plus Simulator" window: the simulated start date and time, Run, Pause and Stop,
// the inputs of the configuration (channels, serial tags, relay counts, status values and server
// requests) to toggle or edit, and the log of what the inputs and the rules did, also kept in a
// CSV ring file in the log folder. One rule cycle runs per second in Run mode; the cycle itself
// is the rule property's.

#include "DataCenter.h"
#include "TFSimulatorWindow.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class CDeviceConfig;
class CScrollBarAdapter;
class CScrollHelper;
class QScrollBar;
class CTFproperty;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
struct TFCgiServerItem;
struct TFRemoteActionItem;

// One line of the input list.
struct TFSimulatorInputRow {
    enum Kind : int { kStoreObject = 0, kStatus = 1, kCgiServer = 2, kRemoteActionServer = 3, kSmsServer = 4 };
    enum Edit : int { kNumeric = 1, kOnOff = 2, kPress = 3 };

    uint8_t slot = 0;
    QString caption;
    QString alias;
    int editKind = kNumeric;
    int rowKind = kStoreObject;
    int statusIndex = -1;
    int type = 0; // the store type; for a status row its selector (1 index 13, 2 index 22)
    uint16_t index = 0;
    const TFCgiServerItem* commandServer = nullptr; // CGI and SMS server rows
    const TFRemoteActionItem* actionServer = nullptr;
    DataCenterValue value{};
};

class TFSimulatorOperator final : public QDialog, public ITFSimulatorWindow {
    Q_OBJECT
public:
    enum Mode : int { kRun = 0, kStop = 1, kPause = 2 };
    static constexpr int kMaxLogLines = 1000;
    // Type combo items that list content rather than values.
    static constexpr int kTypeAll = 20;
    static constexpr int kTypeSystem = 0;
    static constexpr int kTypeCgi = 15;
    static constexpr int kTypeRemoteAction = 16;
    static constexpr int kTypeSmsServer = 17;

    TFSimulatorOperator(CTFproperty* owner, QWidget* parent);
    ~TFSimulatorOperator() override;

    // ITFSimulatorWindow
    void SetDeviceConfig(CDeviceConfig* config) override;
    void AddLogLine(int column, const QString& text) override;
    void OnDataCenterChange(int event, const DataCenterChange& change) override;
    void Show() override;

    // Run from Stop or Pause, else Pause.
    void OnRun();
    void OnStop();
    // One tick of the one-second timer: the clock shown, one rule cycle, the pending inputs.
    void OnTick();
    // A click in the value column of a line of the input list.
    void OnInputClick(QTreeWidgetItem* line, int column);
    // The in-place editor lost the focus: the value is checked and written.
    void ApplyValueEdit();
    void ClearLog();

    int GetMode() const { return m_mode; }
    const std::vector<std::unique_ptr<TFSimulatorInputRow>>& Rows() const { return m_rows; }
    QTreeWidget* InputList() const { return m_inputs; }
    QTreeWidget* LogList() const { return m_log; }
    QComboBox* TypeCombo() const { return m_type; }
    QComboBox* ModuleCombo() const { return m_module; }
    QDateEdit* DatePicker() const { return m_date; }
    QTimeEdit* TimePicker() const { return m_time; }
    QPushButton* RunButton() const { return m_run; }
    QPushButton* StopButton() const { return m_stop; }
    QLineEdit* ValueEdit() const { return m_edit; }
    QTimer* Timer() const { return m_timer; }
    QString CsvPath() const { return m_csvPath; }
    QString IniPath() const { return m_iniPath; }
    // The line of the input list showing the row, null when the list does not show it.
    QTreeWidgetItem* LineOf(const TFSimulatorInputRow* row) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PlaceOnDesktop();
    void LayOutBars();
    void BuildRows();
    void FillCombos();
    void FillInputList();
    bool TypeShows(int typeItem, const TFSimulatorInputRow& row) const;
    QString ModuleCaption(int slot) const;
    QString ValueText(const TFSimulatorInputRow& row) const;
    void ShowValue(const TFSimulatorInputRow& row);
    void ShowEngineClock();
    void WriteRecord(const QString& date, const QString& time, const QString& trigger, const QString& event);
    void SetTitle(const QString& suffix);
    void ApplyPending();
    // Writes the row's value to the store; a refused write takes the store's value back.
    void WriteValue(TFSimulatorInputRow& row, const DataCenterValue& before);
    CTFproperty* RulePage() const;

    CTFproperty* m_owner = nullptr;
    CDeviceConfig* m_config = nullptr;
    int m_mode = kStop;
    std::vector<std::unique_ptr<TFSimulatorInputRow>> m_rows;
    std::vector<TFSimulatorInputRow*> m_pending;
    std::vector<TFSimulatorInputRow*> m_previous;
    TFSimulatorInputRow* m_editedRow = nullptr;
    QTreeWidgetItem* m_editedLine = nullptr;
    QString m_csvPath;
    QString m_iniPath;

    QComboBox* m_type = nullptr;
    QComboBox* m_module = nullptr;
    QTreeWidget* m_inputs = nullptr;
    QLineEdit* m_edit = nullptr;
    QDateEdit* m_date = nullptr;
    QTimeEdit* m_time = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_step = nullptr;
    QPushButton* m_clear = nullptr;
    QTreeWidget* m_log = nullptr;
    QTimer* m_timer = nullptr;
    QWidget* m_content = nullptr;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    CScrollBarAdapter* m_bars = nullptr;
    std::unique_ptr<CScrollHelper> m_scroll;
};
