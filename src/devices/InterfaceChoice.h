#pragma once
// Selects the workstation's network interface in the closed I/O library by the stored interface
// name, for the search and for the address-table step.

#include "Dalvo.h"

#include <QByteArray>

#include <vector>

// Which record wins when several descriptions begin with the stored name: the search takes the
// last in list order, the address-table step the first.
enum class InterfaceMatch { First, Last };

// Status when the library lists no interface at all: nothing is read, and the selection is cleared.
inline constexpr int kNoInterfaceStatus = 5000;

struct InterfaceSelection {
    int status = 0;                   // the last status of the library calls, or 5000
    std::vector<DalvoIfInfo> records; // the records read (empty when none could be)
    int chosen = -1;                  // the record selected, -1 when none
    bool nameMatched = false;         // the stored name matched a description
    QByteArray chosenAddress;         // the chosen record's IPv4 text
};

// Starts the library (Dalvex_Init; the caller calls Dalvex_Exit once its work is done, whatever
// the result), lists the interfaces, chooses one by storedName (its narrow bytes: a record matches when its
// description begins with them; an empty name or no match takes the first record) and selects
// it. A match writes the name back to Profile.ini unchanged; the first-record fallback writes
// nothing.
InterfaceSelection SelectWorkstationInterface(const QByteArray& storedName, InterfaceMatch match);

// The stored interface name as the library compares it: in the system code page, at most 260
// bytes.
QByteArray StoredInterfaceNameNarrow();
