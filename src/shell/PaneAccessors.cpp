/*
 * Keeps one main window per thread in a map behind a mutex. The pane accessors look up the calling
 * thread's window and ask it for the pane, so callers need no pointer of their own.
 */
#include "PaneAccessors.h"

#include "MainFrame.h"

#include <map>
#include <mutex>
#include <thread>

namespace {

std::mutex g_lock;
std::map<std::thread::id, CMainFrame*> g_frames;

} // namespace

void RegisterMainFrame(CMainFrame* frame)
{
    std::lock_guard lock(g_lock);
    // Assignment replaces an entry the thread already has, so the window registered last is found.
    g_frames[std::this_thread::get_id()] = frame;
}

void UnregisterMainFrame(CMainFrame* frame)
{
    std::lock_guard lock(g_lock);
    // A frame may be destroyed on another thread than its own; find it by value.
    for (auto it = g_frames.begin(); it != g_frames.end();) {
        if (it->second == frame)
            it = g_frames.erase(it);
        else
            ++it;
    }
}

CMainFrame* GetMainFrame()
{
    std::lock_guard lock(g_lock);
    const auto it = g_frames.find(std::this_thread::get_id());
    // A thread without an entry gets null, and the lookup adds none.
    return it == g_frames.end() ? nullptr : it->second;
}

CLogForm* GetLogForm()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->LogForm() : nullptr;
}

CSettingForm* GetSettingForm()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->SettingForm() : nullptr;
}

CDeviceForm* GetDeviceForm()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->DeviceForm() : nullptr;
}
