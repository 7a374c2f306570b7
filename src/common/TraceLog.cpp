/*
 * Arguments are still evaluated at the call, then discarded unread.
 */
#include "TraceLog.h"

void TraceLog(const char*, const char*, int, ...)
{
}
