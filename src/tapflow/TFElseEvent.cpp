/*
 * Sets up an ELSE action through the base class's list-item initialisation.
 */
#include "TFElseEvent.h"

CTFElseEvent::~CTFElseEvent() = default;

int CTFElseEvent::Init(int* originY, int elseOriginY)
{
    return InitListItem(originY, elseOriginY);
}
