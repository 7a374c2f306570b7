/*
 * Judges the fields only by being non-empty, not by their form.
 */
#include "DataLogFtpClientSetting.h"

bool CDataLogFtpClientSetting::IsComplete() const
{
    return !URL.isEmpty() && !Port.isEmpty() && !Username.isEmpty() && !Password.isEmpty();
}
