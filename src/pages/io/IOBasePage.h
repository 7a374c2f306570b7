#pragma once
// What every I/O channel list page shares: one row per channel of the page's kind, the slot text
// and the channel's position among all channels of its slot in the first two columns, and the
// channel's settings edited inside the cells, by an edit or a drop-down list laid over the
// clicked cell. Each member page adds its columns, what a row shows, which cells it edits and
// what "Apply to All" copies. The rows point at the model's channel records, which they edit
// directly; every Load rebuilds them from the model.

#include "ConfigPage.h"

#include "properties/IOLimits.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

struct CodeLabel;

class CDeviceConfig;
class CDeviceConfigSlot;
class CIOChannelSetting;
class CInCellListCtrl;
class ILogSink;

class CIOBasePage : public CConfigPage {
    Q_OBJECT
public:
    // The template every member page is created from.
    static constexpr int kTemplateId = 2015;
    // The kind of the channel mode page: every channel but the internal registers and the
    // system channels (types 11 to 15).
    static constexpr int kChannelModeKind = 16;
    static constexpr int kSlotHeadingId = 2134;
    static constexpr int kChannelHeadingId = 2018;

    // One column of a page: its index, the string id of its header and its width in pixels.
    struct Column {
        int index = 0;
        int headerId = 0;
        int width = 0;
    };

    // The page lists the channels whose type is the kind (kChannelModeKind: see there).
    explicit CIOBasePage(int pageKind, QWidget* parent = nullptr);
    ~CIOBasePage() override;

    // Rebuilds the rows: the channels of the slot, or with no slot those of every slot of the
    // configuration in slot order.
    void Load(CDeviceConfig* config, CDeviceConfigSlot* slot);
    // Copies the selected row's settings to the other rows; the channel mode and system pages
    // copy nothing.
    virtual void ApplyToAll() = 0;

    // Where the settings a confirmed mode change removed are written; the log pane when none.
    void SetLogSink(ILogSink* log) { m_log = log; }

    int PageKind() const { return m_pageKind; }
    CInCellListCtrl* List() const { return m_list; }
    // The channel behind the row; null for a row the page does not have.
    CIOChannelSetting* ChannelAt(int row) const;
    // Whether the page lists a channel of that type.
    bool Lists(int channelType) const;

    // Whether another channel of the slot (other than the one at that position) or a serial tag
    // of the slot already has the name.
    bool IsNameInUse(int slotIndex, const QString& name, int channelIndex) const;
    // The bounds of the slot at that position; the model defaults for a slot without I/O.
    const IOLimits& GetSlotLimits(int slotPosition) const;

protected:
    // Adds the channel's row: the member starts it with BeginRow and fills its own cells.
    virtual void AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber) = 0;
    // A click on a cell of a row: the member opens the editor of a cell it edits (BeginCellEdit
    // or BeginCellCombo) and ignores every other.
    virtual void OnCellClicked(int row, int column);
    // The edit over the remembered cell closed with its text; the list with its entry (-1: none).
    virtual void OnCellEditEnded(const QString& text);
    virtual void OnCellComboEnded(int index);
    // The cells that turn light grey with the I-beam under the mouse.
    virtual bool IsHotCell(int row, int column) const;

    // Inserts the page's columns, every one left-aligned, with headers from the string table.
    void InitColumns(std::span<const Column> columns);
    // Appends a row with the text in column 0 and the channel as its data; the row index.
    int InsertChannelRow(const QString& text, CIOChannelSetting* channel);
    // What every member's row starts with: the slot text, the channel number, both grey.
    int BeginRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber);
    void SetReadOnlyCell(int row, int column);
    // Opens the edit (the cell's text, the page's limit) or the list the member filled and
    // pre-selected over the cell, and remembers the cell and its channel.
    void BeginCellEdit(int row, int column, CIOChannelSetting* channel, int textLimit = 60);
    void BeginCellCombo(int row, int column, CIOChannelSetting* channel);
    // "Apply to All": from the first selected row to every other row, through copy(source,
    // row); nothing without a selected row.
    void CopyToOtherRows(const std::function<void(int sourceRow, int row)>& copy);
    // The first selected row, the source of "Apply to All"; -1 without a selection.
    int SourceRow() const;

    void resizeEvent(QResizeEvent* event) override;

    // One entry of an in-cell list: its label and the code it stands for.
    struct Choice {
        QString label;
        int code = 0;
    };
    // The table's rows as entries, labels from the string table.
    static std::vector<Choice> ChoicesOf(std::span<const CodeLabel> table);
    // Fills the in-cell list with the entries, selects the one of the code (the first when none
    // has it) and opens it over the cell.
    void BeginChoiceList(int row, int column, CIOChannelSetting* channel, const std::vector<Choice>& choices,
                         int currentCode);
    // The analog kinds' mode list: "Disabled", then the AI ranges the slot's model lists (none
    // when it lists none), the AO ranges, or the RTD or TC sensors.
    static std::vector<Choice> AnalogModeChoices(const CIOChannelSetting& channel);
    // Whether an analog channel (AI, AO, RTD, TC) is enabled, and its stored range or sensor.
    static bool IsAnalogEnabled(const CIOChannelSetting& channel);
    static int StoredModeCode(const CIOChannelSetting& channel);
    // Whether choosing the code leaves the analog channel as it is: "Disabled" while disabled, or
    // its own range or sensor while enabled.
    static bool AnalogChoiceChangesNothing(const CIOChannelSetting& channel, int code);
    // The label the mode cells show: the range or sensor while enabled, else "Disabled"; for the
    // virtual channel "Enabled" or "Disabled"; else the channel type's label.
    static QString ModeLabel(const CIOChannelSetting& channel);
    // The change confirmed with the dependent settings for the channel becoming newType.
    bool ConfirmModeChange(const CIOChannelSetting& channel, int newType);

    // The code and label of the in-cell list's entry.
    int ChosenCode(int index) const;
    QString ChosenLabel(int index) const;
    // The text of the cell the last editor opened on.
    void SetEditedCellText(const QString& text);

    // The bounds of the channel's own slot; the model defaults for a channel without one.
    const IOLimits& LimitsOf(const CIOChannelSetting& channel) const;
    // The unsigned range check of the validators on a text, with its message when refused.
    static bool AcceptUInt(const QString& text, uint32_t minimum, uint32_t maximum);
    // The decimal range check and the length check, the same way.
    static bool AcceptDouble(const QString& text, double minimum, double maximum);
    static bool AcceptLength(const QString& text, const IOLimit& length);
    // The DI filter time base of the channel's slot model (0 when it declares none).
    static int DIFilterBase(const CIOChannelSetting& channel);
    // A float as the analog cells show it ("%f").
    static QString FloatText(double value);
    // An integer bound as unsigned: the counter bounds reach 4294967295, stored as -1.
    static uint32_t UnsignedMinimum(const IOLimit& limit) { return static_cast<uint32_t>(limit.intMinimum); }
    static uint32_t UnsignedMaximum(const IOLimit& limit) { return static_cast<uint32_t>(limit.intMaximum); }

    // The cell the last editor opened on; they stay set after the editor closed.
    CIOChannelSetting* m_editChannel = nullptr;
    int m_editRow = -1;
    int m_editColumn = -1;

private:
    void LoadSlot(CDeviceConfigSlot& slot);

    int m_pageKind = 0;
    CInCellListCtrl* m_list = nullptr;
    ILogSink* m_log = nullptr;
};
