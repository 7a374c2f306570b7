#include "TFThenEvent.h"

CTFThenEvent::~CTFThenEvent() = default;

int CTFThenEvent::Init(int* originY, int elseOriginY)
{
    CTFEvent::Init(originY);
    SetElseOriginY(elseOriginY);
    SetName(QStringLiteral("Action %1").arg(GetOwnID()));
    SetAddText(QStringLiteral("+Action %1").arg(GetOwnID() + 1));
    return 0;
}
