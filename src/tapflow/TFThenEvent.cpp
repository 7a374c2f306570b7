/*
 * Initialises a THEN action by passing both origins to InitListItem unchanged.
 */
#include "TFThenEvent.h"

CTFThenEvent::~CTFThenEvent() = default;

int CTFThenEvent::Init(int* originY, int elseOriginY)
{
    return InitListItem(originY, elseOriginY);
}
