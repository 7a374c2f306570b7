#pragma once
// The trap lists of the "SNMP V1/V2c Trap" item: one row per trap record of the channels of one
// type, in one slot or in every slot, with a check box for whether the trap is sent and the
// trap's ID (and, on the analog list, its threshold and hysteresis) edited inside their cells.
// Rows point at the model's trap records, which they change at once; every load rebuilds them.

#include "ConfigPage.h"

class CDeviceConfig;
class CDeviceConfigSlot;
class CInCellListCtrl;
class CSNMPTrapRecord;

class CSNMPTrapBasePage2 : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 2015;
    // The type filter that lists the records of every channel type.
    static constexpr int kEveryType = 16;
    enum Column { kCheckColumn, kSlotColumn, kChannelColumn, kNameColumn, kKindColumn, kTrapIdColumn,
                  kValueColumn, kHysteresisColumn };
    static constexpr int kTrapIdMin = 1;
    static constexpr int kTrapIdMax = 65535;

    ~CSNMPTrapBasePage2() override;

    CInCellListCtrl* List() const { return m_list; }
    int TypeFilter() const { return m_typeFilter; }
    // The record behind the row; null for a row the page does not have.
    CSNMPTrapRecord* RecordAt(int row) const;

    // Rebuilds the rows from the trap records of the slot (every slot in slot order when null)
    // whose channel is currently of the filter's type (every record with kEveryType).
    void Load(CDeviceConfig* config, CDeviceConfigSlot* slot, int typeFilter);
    // Ticks (unticks) every row and its record.
    void SelectAll();
    void UnselectAll();
    // The highlighted row's editable cells and trap settings go to every other ticked row, whose
    // box then shows the enable it took; nothing without a highlighted row.
    void ApplyToAll();
    // The columns "Apply to All" copies.
    virtual bool IsEditableColumn(int column) const { return column >= kTrapIdColumn; }

protected:
    explicit CSNMPTrapBasePage2(QWidget* parent);

    // Appends the record's row; numberText is its position in its slot's trap list.
    virtual void AddChannelRow(CSNMPTrapRecord& record, int slotIndex, const QString& numberText) = 0;
    // Whether a click on the column's cell opens the in-cell edit.
    virtual bool IsEditedColumn(int column) const = 0;

    // The row of the record with its check box and the read-only cells every list shows; the
    // caller fills the columns from kKindColumn on.
    int InsertRecordRow(CSNMPTrapRecord& record, int slotIndex, const QString& numberText);
    // The headers of the list page, by string id, in column order.
    void InitColumns(std::initializer_list<int> headerIds);

    void LoadPage() override {}
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadSlot(CDeviceConfigSlot& slot);
    void OnItemChanged(int row, int column, unsigned changed);
    void OnCellClicked(int row, int column);
    void OnCellEditEnded(const QString& text);

    CDeviceConfig* m_config = nullptr;
    int m_typeFilter = kEveryType;
    CInCellListCtrl* m_list = nullptr;
    // Set while rows are built or their boxes set by the page itself: the boxes' changes then
    // are not the user's.
    bool m_loading = false;
    int m_editRow = -1;
    int m_editColumn = -1;
    CSNMPTrapRecord* m_editRecord = nullptr;
};
