#pragma once
// Shared pieces of the shell tests: model files written by the test, dialogs that answer from a
// script and record what they were asked, and a fixture that gives every test its own folders and
// the program's page registrations, and leaves no tree, device list, model table or seam behind.

#include "ShellDialogs.h"

#include "FileDialogs.h"

#include "FakeClock.h"
#include "RecordingPrompter.h"
#include "TestFolders.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <vector>

void PrintTo(const QString& text, std::ostream* out);

class CFakeShellDialogs final : public IShellDialogs {
public:
    CFakeShellDialogs() { SetShellDialogs(this); }
    ~CFakeShellDialogs() override { SetShellDialogs(nullptr); }

    bool RunPreferences(QWidget*) override
    {
        ++preferencesRuns;
        if (onPreferences)
            onPreferences();
        return preferencesAnswer;
    }
    bool RunNetworkInterface(const QString& current, QWidget*, QString& chosen) override
    {
        interfaceShown = current;
        chosen = interfaceChoice;
        return interfaceAnswer;
    }
    bool AskStartSearch(QWidget*) override
    {
        ++searchQuestions;
        return searchAnswer;
    }
    void ShowAbout(QWidget*) override { ++aboutRuns; }
    bool OpenUrl(const QUrl& url) override
    {
        opened.append(url.toString());
        return true;
    }
    bool RunAddDeviceConfig(int mode, QWidget*, QString& model) override
    {
        modelDialogModes.push_back(mode);
        if (!modelAnswer)
            return false;
        model = modelChoice;
        return true;
    }
    bool RunDuplicate(CDeviceForm* form) override
    {
        ++duplicateRuns;
        return onDuplicate ? onDuplicate(form) : false;
    }
    bool RunSortExpansion(CDeviceForm* form) override
    {
        ++sortRuns;
        return onSort ? onSort(form) : false;
    }
    bool RunConflict(const QString& caption, const QString& title, const QStringList& lines) override
    {
        conflictCaption = caption;
        conflictTitle = title;
        conflictLines.append(lines);
        ++conflictRuns;
        if (!conflictAnswers.empty()) {
            const bool answer = conflictAnswers.front();
            conflictAnswers.pop_front();
            return answer;
        }
        return conflictAnswer;
    }

    bool preferencesAnswer = true;
    std::function<void()> onPreferences; // what the user changes in the dialog
    int preferencesRuns = 0;
    bool interfaceAnswer = true;
    QString interfaceChoice;
    QString interfaceShown;
    bool searchAnswer = false;
    int searchQuestions = 0;
    int aboutRuns = 0;
    QStringList opened;
    bool modelAnswer = true;
    QString modelChoice;
    std::vector<int> modelDialogModes;
    std::function<bool(CDeviceForm*)> onDuplicate;
    std::function<bool(CDeviceForm*)> onSort;
    int duplicateRuns = 0;
    int sortRuns = 0;
    bool conflictAnswer = true;
    std::deque<bool> conflictAnswers; // answers for the next lists, in order, before conflictAnswer
    int conflictRuns = 0;
    QString conflictCaption;
    QString conflictTitle;
    QStringList conflictLines;
};

// File dialogs that answer from a script (an empty text is a cancelled dialog) and record what
// they were opened with.
class CFakeFileDialogs final : public IFileDialogs {
public:
    CFakeFileDialogs() { SetFileDialogs(this); }
    ~CFakeFileDialogs() override { SetFileDialogs(nullptr); }

    QString OpenFile(const QString& filter, const QString& initialName) override
    {
        asked.append(QStringLiteral("open|") + filter + u'|' + initialName);
        return Next();
    }
    QString SaveFile(const QString& filter, const QString& initialName) override
    {
        asked.append(QStringLiteral("save|") + filter + u'|' + initialName);
        return Next();
    }
    QString BrowseFolder(QWidget*, const QString&) override { return Next(); }

    QStringList answers;
    QStringList asked;

private:
    QString Next() { return answers.isEmpty() ? QString() : answers.takeFirst(); }
};

// One model description file: [General] values (Model, HWID and BrainModel have defaults) and
// the names of its [Setting] list, with further sections as they stand.
struct ShellTestModel {
    ShellTestModel(QString k, std::map<QString, QString> g, QStringList s, QString e = {})
        : key(std::move(k)), general(std::move(g)), settings(std::move(s)), extra(std::move(e))
    {
    }
    QString key;
    std::map<QString, QString> general;
    QStringList settings;
    QString extra;
};

class CMainFrame;

// Adds a configuration of each shipped model to the project and to the configuration tree of
// the main window, whose panels are made.
void AddShippedConfigs(CMainFrame& frame, std::initializer_list<const char*> models);
// Chooses the configuration at the position in the configuration tree, then the settings item
// with the id, as clicks on both trees do; the page it opens, null when the tree has no such item.
QWidget* OpenSettingItem(CMainFrame& frame, int position, int itemId);

class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // Writes the model into the test's Model folder and reloads the model table.
    void AddModel(const ShellTestModel& model);
    // The device panel's usual three: "N-MAIN" (expansionCount modules when not 0), "Z-MAIN" of
    // the series with automatic rules, and the module "X-DI" (X-DI16).
    void AddPanelModels(const char* expansionCount = nullptr);

    CTestFolders m_folders;
    CRecordingPrompter m_prompter;
    CFakeClock m_clock;
    CFakeShellDialogs m_dialogs;
    CFakeFileDialogs m_files;
};
