#pragma once
// The Modbus serial tag mode of a serial port: the port's tags in a list, one row per tag, and a
// form holding one tag being edited (the edit buffer) that "Add" appends, "Apply" puts in place
// of the selected tag and "Delete" takes away. Data logging, tag push and rules name a tag's
// entries by their position in the port's list, so every change keeps those references on the
// same tags and confirms first what it removes.

#include "SerialModePage.h"

#include "properties/SerialTagSetting.h"

#include <QString>
#include <QStringList>

#include <memory>

class CDeviceConfig;
class CDeviceSerialSettingProperty;
class CListCtrlEx;
class ILogSink;
class QComboBox;
class QPushButton;

class CSerialTagPage : public CSerialModePage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 194;
    static constexpr int kMaxNameLength = 30;
    static constexpr int kRuleCaptionId = 65126;
    static constexpr int kRuleTitleId = 65125;
    enum Column {
        kColNo = 0,
        kColName,
        kColDataType,
        kColConversion,
        kColDeviceId,
        kColStartAddress,
        kColFunctionCode,
        kColTagCount,
        kColumnCount
    };

    explicit CSerialTagPage(QWidget* parent = nullptr);
    ~CSerialTagPage() override;

    // Shows the port's tags and its first tag in the form, with a fresh buffer when it has none.
    void Fill(CDeviceConfig* config, CSerialPortSetting* port);
    // Where the lines of removed settings go; the log pane when none is set.
    void SetLogSink(ILogSink* log) { m_log = log; }

    bool Add();
    bool Apply();
    bool Delete();

    // The texts of a data type, a data conversion and a function code; empty for a value with
    // no entry.
    static QString DataTypeText(int type);
    static QString ConversionText(int conversion);
    static QString FunctionCodeText(int code);

    const CSerialTagSetting& Buffer() const { return *m_buffer; }
    CListCtrlEx* List() const { return m_list; }
    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* DataTypeList() const { return m_dataType; }
    QComboBox* ConversionList() const { return m_conversion; }
    QLineEdit* DeviceIdEdit() const { return m_deviceId; }
    QLineEdit* StartAddressEdit() const { return m_startAddress; }
    QComboBox* FunctionCodeList() const { return m_functionCode; }
    QLineEdit* TimeoutEdit() const { return m_timeout; }
    QLineEdit* TagCountEdit() const { return m_tagCount; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* DeleteButton() const { return m_delete; }

protected:
    bool BuildPage() override;

private:
    // Sets the busy flag for its lifetime, so the row handler ignores the page's own selections.
    class CBusy;

    // The selected row's tag: its row, head, first entry and run length.
    struct SelectedTag {
        int row = -1;
        CSerialTagSetting* head = nullptr;
        int start = -1;
        int length = 0;
    };
    // False without a selected tag of the port.
    bool SelectedRun(SelectedTag& selected) const;
    void OnRowSelectionChanged();
    int SelectedRow() const;
    void SelectRow(int row);
    void ShowBuffer();
    // The type list, then the function codes and conversions the buffer's type and code allow.
    void RunListChain();
    void RebuildFunctionCodes();
    void RebuildConversions();
    // The form's edits as they stand, as their leaving would store them.
    void ReadEdits();
    // The checks of the form in their order; the first refusal shows its message. The run at
    // skipStart (of the port) is left out of the name comparison; -1 for none.
    bool CheckForm(int entryCount, int skipStart, int skipSpan);
    bool IsNameTaken(const QStringList& candidates, int skipStart, int skipSpan, QString& taken) const;
    QStringList CandidateNames() const;
    // The buffer's run as entries: its head (run length N) and the continuation entries.
    std::vector<std::unique_ptr<CSerialTagSetting>> BufferRun() const;
    void SetRowTexts(int row, const CSerialTagSetting& head);
    // Each row's "No." from its head's position in the list.
    void RenumberRows();
    CSerialTagSetting* HeadAt(int row) const;
    int PortIndex() const;

    CDeviceConfig* m_config = nullptr;
    CDeviceSerialSettingProperty* m_serial = nullptr;
    std::unique_ptr<CSerialTagSetting> m_buffer = std::make_unique<CSerialTagSetting>();
    int m_selectedRow = -1;
    bool m_busy = false;
    ILogSink* m_log = nullptr;

    CListCtrlEx* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_dataType = nullptr;
    QComboBox* m_conversion = nullptr;
    QLineEdit* m_deviceId = nullptr;
    QLineEdit* m_startAddress = nullptr;
    QComboBox* m_functionCode = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_delete = nullptr;
    QLineEdit* m_timeout = nullptr;
    QLineEdit* m_tagCount = nullptr;
    QWidget* m_tagCountLabel = nullptr;
};
