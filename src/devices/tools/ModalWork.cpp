/*
 * Starts one thread per body, from the progress window when a host is installed and directly
 * otherwise, then polls a shared count and joins.
 */
#include "ModalWork.h"

#include "ModalProgressHost.h"
#include "WorkWaits.h"

#include <atomic>
#include <thread>

void RunModalWork(int mode, const std::vector<std::function<void()>>& bodies)
{
    constexpr uint32_t kFinishPollMs = 20;
    std::atomic<size_t> running{bodies.size()};
    std::vector<std::thread> threads;
    auto start = [&] {
        // start can run twice, from the host and again below; the second call must not launch the
        // bodies again.
        if (!threads.empty())
            return;
        for (const std::function<void()>& body : bodies)
            threads.emplace_back([&running, &body] {
                body();
                --running;
            });
    };
    if (IModalProgressHost* host = ModalProgressHost())
        host->RunModal(mode, start);
    start();
    while (running.load() != 0)
        WaitWithEvents(kFinishPollMs);
    for (std::thread& thread : threads)
        thread.join();
}
