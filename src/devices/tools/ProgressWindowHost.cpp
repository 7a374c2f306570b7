#include "ProgressWindowHost.h"

#include "ToolProgressBarDlg.h"
#include "TransferProgress.h"
#include "WorkWaits.h"

#include <atomic>
#include <thread>

void CProgressWindowHost::RunModal(int mode, const std::function<void()>& start)
{
    CToolProgressBarDlg window(mode, nullptr);
    start();
    window.exec();
}

void CProgressWindowHost::Install()
{
    static CProgressWindowHost host;
    SetModalProgressHost(&host);
}

int RunUnderProgressWindow(int mode, QWidget* owner, const std::function<int()>& work)
{
    return RunUnderProgressWindow(mode, owner, work, [] {});
}

int RunUnderProgressWindow(int mode, QWidget* owner, const std::function<int()>& work,
                           const std::function<void()>& windowClosed)
{
    constexpr uint32_t kFinishPollMs = 20;
    int result = 0;
    std::atomic<bool> finished{false};
    CToolProgressBarDlg window(mode, owner);
    std::thread worker([&] {
        result = work();
        TransferProgress done{0, 100};
        ProgressCallback(&done, sizeof done);
        finished = true;
    });
    window.exec();
    windowClosed();
    // An early report of 100 may close the window while the worker still shows a box through
    // the prompter, which needs this thread's event loop: wait with it running.
    while (!finished)
        WaitWithEvents(kFinishPollMs);
    worker.join();
    return result;
}
