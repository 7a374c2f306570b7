#pragma once
// Rule-property settings of every record kind with their fields set, shared by the store and
// configuration tests.

#include "TFproperty.h"

#include <QString>

// A remote-action server entry by IP, or by gateway ID when one is given.
TFRemoteActionItem* AddServer(CTFproperty& p, int uniqueId, const QString& ip, const QString& gateway = {});
// Two TCP/UDP messages, a trap, an e-mail to a group, both books, client and server remote
// actions, GET and POST requests, both command servers and an SMS setting with two copies.
void FillSettings(CTFproperty& p);
