#pragma once
// What a condition box and an action box do alike on the rule canvas: a dialog over the item's
// record that keeps the record as it was when cancelled, the dialog for an item its add mark has
// just added, which goes again when cancelled, and the tooltip record of a set item.

#include "TFHoverInfo.h"
#include "TFItemDialogs.h"
#include "TFproperty.h"

#include <QPoint>
#include <QRect>

// The configuration the item dialogs work on: the one the page shows, else the item's own.
inline CDeviceConfig* TFDialogConfig(const CTFproperty* page, CDeviceConfig* own)
{
    CDeviceConfig* shown = page ? page->GetDeviceConfig() : nullptr;
    return shown ? shown : own;
}

// open (name, item) -> TFItemDialogResult.
template <class Item, class Record, class Open>
void TFEditBoxItem(Item& item, Record& record, Open open)
{
    const Record before = record;
    const TFItemDialogResult result = open(item.GetName(), item);
    if (result.accepted) {
        item.SetConfigured(1);
        item.SetName(result.name);
    } else {
        record = before;
    }
}

// True when the added item was kept; remove () takes it out again.
template <class Item, class Open, class Remove>
bool TFEditAddedItem(Item& added, const QString& name, Open open, Remove remove)
{
    const TFItemDialogResult result = open(name, added);
    if (result.accepted)
        added.SetName(result.name);
    else
        remove();
    return result.accepted;
}

// Over the box: a set item fills the record (and is under the mouse), an unset one clears the
// page's tooltip. 1 when the record was filled.
template <class Item>
int TFHoverBoxItem(Item& item, const QRect& box, QPoint point, TFHoverInfo& record, int kind, CTFproperty* page)
{
    if (!box.contains(point)) {
        item.SetHover(0);
        return 0;
    }
    if (!item.IsConfigured()) {
        if (page)
            page->ClearToolTipText();
        return 0;
    }
    record.rect = box;
    record.text = item.GetDescription();
    record.ruleIndex = item.GetRuleID();
    record.ownIndex = item.GetOwnID();
    record.kind = kind;
    item.SetHover(1);
    return 1;
}
