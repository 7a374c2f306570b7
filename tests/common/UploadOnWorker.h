#pragma once
// Runs Korvu_UploadFile_Ex with the program's progress callback on a worker thread while this
// thread keeps its event loop going, as under the progress dialog; bounded, so a hang fails
// instead of blocking the run. Shared by the stand-in and the real-library callback tests.

#include "Korvu.h"
#include "TransferProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>

inline int UploadOnWorker(int handle, const std::u16string& path)
{
    QEventLoop loop;
    std::atomic<int> result{-1};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        result = Korvu_UploadFile_Ex(handle, path.c_str(), "", 0, ProgressCallback);
        finished = true;
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    QTimer::singleShot(10000, &loop, [&loop] { loop.quit(); });
    if (!finished)
        loop.exec();
    worker.join();
    EXPECT_TRUE(finished);
    // Values posted last are still queued for this thread.
    QCoreApplication::processEvents();
    return result;
}
