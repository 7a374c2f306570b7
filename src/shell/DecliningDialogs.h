#pragma once
// The picture tool's stand-in for the shell's dialogs: nobody answers a picture run, so every
// question is declined and nothing is opened.

#include "ShellDialogs.h"

class CDecliningDialogs final : public IShellDialogs {
public:
    bool RunPreferences(QWidget*) override { return false; }
    bool RunNetworkInterface(const QString&, QWidget*, QString&) override { return false; }
    bool AskStartSearch(QWidget*) override { return false; }
    void ShowAbout(QWidget*) override {}
    bool OpenUrl(const QUrl&) override { return false; }
    bool RunAddDeviceConfig(int, QWidget*, QString&) override { return false; }
    bool RunDuplicate(CDeviceForm*) override { return false; }
    bool RunSortExpansion(CDeviceForm*) override { return false; }
    bool RunConflict(const QString&, const QString&, const QStringList&) override { return false; }
};
