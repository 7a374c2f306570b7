#pragma once
// Thin wrappers over the operating system that several windows share: the start-up's process
// privilege, version code and browser-emulation value, the recursive delete of work folders,
// and the workstation's active network interfaces.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// No privilege is requested on this platform; reports success so start-up goes on as before.
bool EnableDebugPrivilege();
// The code of the Windows release the program runs on (1 for Windows XP); a current system is 0.
int GetWindowsVersionCode();
// The browser feature-control key under which SetBrowserEmulation keeps its value.
QString BrowserEmulationKey();
// Keeps the emulation mode for the program's file name in the program's registry file (never a
// machine-wide store). False when it could not be stored; the caller goes on regardless.
bool SetBrowserEmulation(const QString& valueName, uint32_t value);

// Removes one entry of the tree: a file, a link (as a link) or an emptied folder.
using RemoveEntryFunction = std::function<bool(const QByteArray& nativePath, bool isFolder)>;
// The system's removal (unlink or rmdir).
bool RemoveFolderEntry(const QByteArray& nativePath, bool isFolder);
// Deletes everything in the folder, then the folder; true when the folder is gone. A trailing
// '/' changes nothing. A symbolic link inside is removed as a link and never followed; a folder
// path that is itself a link is refused. The first entry that cannot be removed stops the walk
// with false, leaving the folder and the entries not yet reached. Entries go in name order.
bool DeleteFolderRecursive(const QString& folder);
// The same through the given removal, which tests use to make one entry fail.
bool DeleteFolderRecursive(const QString& folder, const RemoveEntryFunction& remove);

// One active network interface: its first IPv4 address and its description, as narrow text.
struct InterfaceTableEntry {
    QByteArray address;     // dotted IPv4
    QByteArray description; // the interface name
};
// Every operational interface that is not a loopback and has an IPv4 address, in the
// interface table's order.
std::vector<InterfaceTableEntry> GetInterfaceTableList();
