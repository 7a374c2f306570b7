#pragma once
// The Wi-Fi page tests' fixture models: four Wi-Fi heads whose radio type index and security mode
// index are 0, 1, 2 and 3 ("WIFI-0" to "WIFI-3"), each list holding options named after its key
// and position ("RateB 0", "ScanA 2"); and the host opened as the settings tree opens it.

#include "NetworkPagesTestSupport.h"

#include "FileDialogs.h"

#include <QStringList>

class CWifiBasePage;
class QComboBox;

// Answers the file dialogs from a list and records what was asked.
class CListedFileDialogs final : public IFileDialogs {
public:
    CListedFileDialogs() { SetFileDialogs(this); }
    ~CListedFileDialogs() override { SetFileDialogs(nullptr); }
    QString OpenFile(const QString& filter, const QString&) override
    {
        asked.append(filter);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString SaveFile(const QString&, const QString&) override { return {}; }
    QString BrowseFolder(QWidget*, const QString&) override { return {}; }

    QStringList answers;
    QStringList asked;
};

class WifiPagesTest : public NetworkPagesTest {
protected:
    WifiPagesTest();

    // A configuration of "WIFI-<index>".
    CDeviceConfig* AddWifi(int index);
    CWifiBasePage* OpenHost(CDeviceConfig* config);
    // Chooses the entry with the mouse from the opened list.
    void Pick(QComboBox* list, int index);
    // Moves a closed list one entry down with the arrow key, as a user does without opening it.
    void ArrowDown(QComboBox* list);
    // Retypes the edit's text and leaves it for the window's other field.
    void Enter(QLineEdit* edit, const QString& text);

    CListedFileDialogs m_files;
};
