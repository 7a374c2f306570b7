// The main window's pane registry, the accessors and the pane log sink.

#include "PaneAccessors.h"

#include "DeviceForm.h"
#include "GListCtrl.h"
#include "LogForm.h"
#include "MainFrame.h"
#include "PaneLogSink.h"
#include "SettingForm.h"

#include "ProgramSettings.h"
#include "RecordingPrompter.h"
#include "TestFolders.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <thread>

// Checks that the pane accessors follow the life of the main window: null before one exists, its
// own panes while it lives, and null again once it is destroyed. They answer only on the window's
// thread, and the log sink passes its lines through to the log pane or drops them when there is
// none.
TEST(PaneAccessors, NullWithoutMainWindow)
{
    EXPECT_EQ(GetMainFrame(), nullptr);
    EXPECT_EQ(GetLogForm(), nullptr);
    EXPECT_EQ(GetSettingForm(), nullptr);
    EXPECT_EQ(GetDeviceForm(), nullptr);
    CPaneLogSink sink;
    sink.AddLog(QStringLiteral("goes nowhere")); // and does not crash
}

TEST(PaneAccessors, ReturnTheRegisteredPanesOnTheirThreadOnly)
{
    // Declared outside the inner scope so that the folders outlive the window, whose end is itself
    // part of the test.
    CTestFolders folders;
    {
        CMainFrame frame;
        EXPECT_EQ(GetMainFrame(), &frame);
        ASSERT_NE(GetLogForm(), nullptr);
        EXPECT_EQ(GetLogForm(), frame.LogForm());
        EXPECT_EQ(GetSettingForm(), frame.SettingForm());
        EXPECT_EQ(GetDeviceForm(), frame.DeviceForm());
        EXPECT_NE(GetSettingForm(), nullptr);
        EXPECT_NE(GetDeviceForm(), nullptr);
        // The main window gives the log pane its columns while it is created.
        EXPECT_EQ(frame.LogForm()->List()->GetHeaderItemCount(), 3);
        EXPECT_EQ(frame.objectName(), QStringLiteral("Plexaro"));

        // Filled with a non-null pointer first, so a null found afterwards must have been written
        // by the worker.
        const void* seen[4] = {&frame, &frame, &frame, &frame};
        std::thread worker([&seen] {
            seen[0] = GetMainFrame();
            seen[1] = GetLogForm();
            seen[2] = GetSettingForm();
            seen[3] = GetDeviceForm();
        });
        // The join must come before the reads: the worker writes to this array by reference, and
        // only after it has ended are the values settled.
        worker.join();
        for (const void* p : seen)
            EXPECT_EQ(p, nullptr);
    }
    EXPECT_EQ(GetLogForm(), nullptr);
}

TEST(PaneAccessors, PaneLogSinkWritesToTheLogPane)
{
    CTestFolders folders;
    CRecordingPrompter prompter;
    CMainFrame frame;
    // Set before the first line is logged, so that the write goes to the test folder.
    frame.LogForm()->SetLogFolder(folders.Path(QStringLiteral("logs")));
    CPaneLogSink sink;
    sink.AddLog(QStringLiteral("The configuration file is damaged!"));
    CGListCtrl* list = frame.LogForm()->List();
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 2), QStringLiteral("The configuration file is damaged!"));
    EXPECT_EQ(prompter.Count(), 0u);
}
