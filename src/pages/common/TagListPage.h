#pragma once
// The tag lists of the data-logging profile editors and of the tag-push selection: the tags of
// one channel kind (or the serial tags) of one slot or of every slot, a check box per tag for
// whether it is logged or pushed, and the tag's criteria (on change, with a percentage; at an
// interval; a description) edited inside their cells. What each member page shows, edits, greys,
// copies and does on a tick is a row of its family's member table; the family says where the
// tags live, how a typed value is checked and what "Apply to All" copies of the tag record. The
// rows point at the model's tag records, which they edit at once; every load rebuilds them.

#include "ConfigPage.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class CDeviceConfig;
class CDeviceConfigSlot;
class CInCellListCtrl;
class CTagSetting;

// The kind of the serial tag pages; the other pages list the channels of that type (0-15).
inline constexpr int kSerialTagKind = 16;

// What a column of a tag list shows.
enum class TagCell { Slot, Channel, Port, Name, Desc, OnChange, Percentage, Interval, IntervalTime };
// How a cell is edited; a column without an editor is grey.
enum class TagEditor { None, Edit, List };
// What an on/off column reads: the stored state, always "Enabled", or "Enabled" or nothing.
enum class TagStateText { Stored, AlwaysEnabled, EnabledOrEmpty };
// What "Channel No." counts: the tag's index in its slot's pool, or the rows of the slot.
enum class TagNumbering { TagIndex, RowNumber };
// What a tick sets besides the tag's choice: nothing, on-change logging (with no percentage), or
// interval logging.
enum class TagCheckRule { Selected, OnChange, Interval };

struct TagColumn {
    TagCell cell;
    TagEditor editor = TagEditor::None;
    TagStateText state = TagStateText::Stored;
    bool copied = false; // "Apply to All" copies the text
    bool hover = false;  // light grey with the I-beam under the mouse
};

// The read-only columns every member starts with.
inline const TagColumn kSlotColumn{TagCell::Slot};
inline const TagColumn kChannelColumn{TagCell::Channel};
inline const TagColumn kNameColumn{TagCell::Name};

// One row of a family's member table; the columns follow the check-box column.
struct TagListMember {
    int kind = 0;
    std::vector<TagColumn> columns;
    TagNumbering numbering = TagNumbering::TagIndex;
    TagCheckRule checkRule = TagCheckRule::Selected;
    bool setsInterval = false; // building the row sets the tag's EnableInterval to 1
};

// The row of the kind in a family's table; an empty row (no columns) when it has none.
const TagListMember& FindTagListMember(const std::map<int, TagListMember>& members, int kind);

class CTagListPage : public CConfigPage {
    Q_OBJECT
public:
    // The template every member page is created from.
    static constexpr int kTemplateId = 2015;
    static constexpr int kCheckHeadingId = 3022;
    static constexpr int kEnabledId = 2118;
    static constexpr int kDisabledId = 2119;

    ~CTagListPage() override;

    int Kind() const { return m_kind; }
    bool IsSerialTagMode() const { return m_kind == kSerialTagKind; }
    CInCellListCtrl* List() const { return m_list; }
    // The tag behind the row; null for a row the page does not have.
    CTagSetting* TagAt(int row) const;
    // The column of the page showing that cell (counting the check-box column 0); -1 when none.
    int ColumnOf(TagCell cell) const;
    const TagListMember& Member() const { return m_member; }

    // Rebuilds the rows from the tag records as they stand: the slot's, or every slot's in slot
    // order when the slot is null.
    void LoadTags(CDeviceConfig* config, CDeviceConfigSlot* slot);
    // Ticks (unticks) every row; every row whose box changes follows the page's tick rule.
    void SelectAll();
    void DeselectAll();
    // "Apply to All": the highlighted row's copied columns and criteria go to every other ticked
    // row, which is chosen then; nothing without a highlighted row.
    void CopyToChecked();

    // Appends the tag's row; the channel text is the tag's index in its slot's pool.
    void AddRow(CTagSetting& tag, int slotIndex, const QString& channelText);
    // Sets the running row number of the pages that count rows.
    void ResetRowCounter(int n) { m_rowCounter = n; }
    // Whether "Apply to All" copies the column's text.
    bool IsEditableColumn(int column) const;
    // The character limit of the in-cell edit over the column.
    virtual int ColumnTextLimit(int column) const = 0;

protected:
    // The member's row of its family's table.
    CTagListPage(int kind, TagListMember member, QWidget* parent);

    // The tag pool of the slot in its order; empty for a slot without one.
    virtual std::vector<CTagSetting*> SlotTags(const CDeviceConfigSlot& slot) const = 0;
    // Checks a typed value of the edited column; a refusal has shown its message.
    virtual bool AcceptCellText(TagCell cell, const QString& header, const QString& text) const = 0;
    // What "Apply to All" copies of the source tag's record.
    virtual void CopyTagValues(CTagSetting& target, const CTagSetting& source) const = 0;
    // The in-cell edit's typing rule, set once the rows are loaded.
    virtual void PrepareCellEdit() {}

    bool BuildPage() override;
    void LoadPage() override {}
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadSlotTags(CDeviceConfigSlot& slot);
    QString CellText(const TagColumn& column, const CTagSetting& tag, const CDeviceConfigSlot* slot,
                     const QString& channelText) const;
    void OnItemChanged(int row, int column, unsigned changed);
    void OnCellClicked(int row, int column);
    void OnCellEditEnded(const QString& text);
    void OnCellListEnded(int index);
    const TagColumn* ColumnAt(int column) const;

    int m_kind = 0;
    TagListMember m_member;
    CDeviceConfig* m_config = nullptr;
    CInCellListCtrl* m_list = nullptr;
    bool m_loading = false;
    int m_rowCounter = 0;
    // The cell the last editor opened on; they stay set after the editor closed.
    int m_editRow = -1;
    int m_editColumn = -1;
    CTagSetting* m_editTag = nullptr;
};

// The I/O types a host offers for the tags of a slot (or of every slot when null), in the
// hosts' order, as string ids: the flags of every I/O tag's channel kind as its model declares
// it, and "Serial Tag" whenever the slot has a serial property. tagsOf gives a slot's tags.
std::vector<int> TagTypeListOf(const CDeviceConfig* config, const CDeviceConfigSlot* slot,
                               const std::function<std::vector<CTagSetting*>(const CDeviceConfigSlot&)>& tagsOf);
// The tags of the slot's data-logging pool (kPropDataLogging) or tag-push property (kPropVOPC),
// in their order; none for a slot without that property.
std::vector<CTagSetting*> SlotTagPool(const CDeviceConfigSlot& slot, int propertyKind);
// The page kind (channel type, or kSerialTagKind) of an I/O type's string id; -1 when none.
int TagPageKindOfType(int stringId);
// The string id of the page kind's I/O type; -1 when none.
int TagTypeOfPageKind(int kind);
