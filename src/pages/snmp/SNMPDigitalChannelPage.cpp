/*
 * Gives the shared trap list its digital form: the base walks the trap records and calls
 * AddChannelRow for each match, and a click opens only the trap ID cell.
 */
#include "SNMPDigitalChannelPage.h"

#include "InCellListCtrl.h"

#include "StringTable.h"
#include "properties/SNMPTrapRecord.h"

CSNMPDigitalChannelPage::CSNMPDigitalChannelPage(QWidget* parent) : CSNMPTrapBasePage2(parent)
{
    setObjectName(QStringLiteral("DigitalTrapPage"));
}

bool CSNMPDigitalChannelPage::BuildPage()
{
    // The ids follow the Column enumeration and stop at kTrapIdColumn.
    InitColumns({3022, 2134, 2018, 8012, 65108, 65109});
    return true;
}

void CSNMPDigitalChannelPage::AddChannelRow(CSNMPTrapRecord& record, int slotIndex, const QString& numberText)
{
    const int row = InsertRecordRow(record, slotIndex, numberText);
    List()->SetItemText(row, kKindColumn, LoadStr(kEnabledTextId));
    List()->SetItemText(row, kTrapIdColumn, QString::number(record.GetSID()));
}

bool CSNMPDigitalChannelPage::IsEditedColumn(int column) const
{
    return column == kTrapIdColumn;
}
