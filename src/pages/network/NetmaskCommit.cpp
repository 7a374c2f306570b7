/*
 * Passes a valid mask to store and any other to refuse, whose result then depends on whether a
 * stored mask exists.
 */
#include "NetmaskCommit.h"

#include "AddressChecks.h"

bool CommitCheckedNetmask(const QString& text, const QString& stored, const std::function<void(const QString&)>& store,
                          const std::function<void(const QString& message)>& refuse)
{
    if (IsValidNetmask(text)) {
        store(text);
        return true;
    }
    refuse(QStringLiteral("The Netmask is invalid."));
    return stored.isEmpty();
}
