/*
 * Shows analog trap records as list rows, one per record slot, and decides which of their cells
 * can be edited in place.
 */
#include "SNMPAnalogChannelPage.h"

#include "InCellListCtrl.h"

#include "StringTable.h"
#include "properties/SNMPTrapRecord.h"

CSNMPAnalogChannelPage::CSNMPAnalogChannelPage(QWidget* parent) : CSNMPTrapBasePage2(parent)
{
    setObjectName(QStringLiteral("AnalogTrapPage"));
}

bool CSNMPAnalogChannelPage::BuildPage()
{
    // The order of these heading ids fixes the column positions, so the column constants used
    // below must move with it.
    InitColumns({3022, 2134, 2018, 8012, 65108, 65109, 65111, 65112});
    return true;
}

void CSNMPAnalogChannelPage::AddChannelRow(CSNMPTrapRecord& record, int slotIndex, const QString& numberText)
{
    const int row = InsertRecordRow(record, slotIndex, numberText);
    // Stays empty for a record that is neither greater nor smaller.
    QString kind;
    if (record.GetKind() == CSNMPTrapRecord::kGreater)
        kind = LoadStr(kGreaterTextId);
    else if (record.GetKind() == CSNMPTrapRecord::kSmaller)
        kind = LoadStr(kSmallerTextId);
    List()->SetItemText(row, kKindColumn, kind);
    List()->SetItemText(row, kTrapIdColumn, QString::number(record.GetSID()));
    // Prints six decimals, so 12.5 appears as 12.500000.
    List()->SetItemText(row, kValueColumn, QString::asprintf("%f", double(record.GetValue())));
    List()->SetItemText(row, kHysteresisColumn, QString::asprintf("%f", double(record.GetHysteresis())));
}

bool CSNMPAnalogChannelPage::IsEditedColumn(int column) const
{
    // The kind is shown but not edited in the cell.
    return column == kTrapIdColumn || column == kValueColumn || column == kHysteresisColumn;
}
