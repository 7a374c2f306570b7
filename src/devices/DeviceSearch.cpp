// The local-network search of the device list: the interface choice, the broadcast on a worker
// with a ticker driving the progress window, and the folding of answers into known devices.
#include "DeviceMgr.h"

#include "InterfaceChoice.h"
#include "ModalProgressHost.h"
#include "NarrowText.h"
#include "ProgressBus.h"
#include "TransferProgress.h"
#include "WorkWaits.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {
std::atomic<IModalProgressHost*> g_progressHost{nullptr};
} // namespace

void SetModalProgressHost(IModalProgressHost* host)
{
    g_progressHost.store(host);
}

IModalProgressHost* ModalProgressHost()
{
    return g_progressHost.load();
}

QString CDeviceMgr::GetModelDisplayName(uint16_t productId)
{
    return ModelDisplayName(productId);
}

int CDeviceMgr::RunSearch()
{
    const QByteArray storedName = StoredInterfaceNameNarrow();
    ClearSearchResults();
    const InterfaceSelection selection = SelectWorkstationInterface(storedName, InterfaceMatch::Last);

    SetSearchBusy(true);
    std::thread worker;
    std::thread ticker;
    auto start = [&] {
        if (worker.joinable())
            return;
        worker = std::thread(&CDeviceMgr::SearchWorkerThread, this);
        ticker = std::thread(&CDeviceMgr::SearchTickerThread, this);
    };
    // The window exists before the worker starts, so even a report of 100 sent at once reaches it.
    if (IModalProgressHost* host = ModalProgressHost())
        host->RunModal(kSearchProgressMode, start);
    start();
    ReportProgress(CProgressBus::MakeValue(0, 100));
    while (IsSearchBusy())
        WaitWithEvents(kBusyPollMs);
    worker.join();
    ticker.join();

    Dalvex_Exit();
    RefreshDeployPage();
    // Without a usable interface the unicast targets still answer: their devices are the result.
    if (!m_searchResults.empty())
        return 0;
    return selection.status;
}

int CDeviceMgr::AutoSearch(int flag, const MODULE_LIST* record)
{
    if (flag == 0) {
        if (record)
            ConvertSearchRecords(1, record);
        return 0;
    }
    std::vector<MODULE_LIST> answers(DALVO_MAX_ANSWERS);
    std::memset(answers.data(), 0, answers.size() * sizeof(MODULE_LIST));
    uint16_t count = 0;
    const int status = Dalvo_AutoSearch(kSearchType, kSearchValue, kSearchTimeoutMs, &count, answers.data());
    if (status == 0)
        ConvertSearchRecords(std::min<int>(count, DALVO_MAX_ANSWERS), answers.data());
    SetSearchBusy(false);
    return status;
}

void CDeviceMgr::ConvertSearchRecords(int count, const MODULE_LIST* records)
{
    if (!records)
        return;
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<SearchResultEntry>();
        std::memcpy(&entry->record, &records[i], sizeof(MODULE_LIST));
        const MODULE_LIST& r = entry->record;
        const QString address = r.UseSecond ? FromNarrowField(r.IP2, sizeof r.IP2) : FromNarrowField(r.IP, sizeof r.IP);
        entry->title = QString::asprintf("%s %s (%02X-%02X-%02X-%02X-%02X-%02X)",
                                         qUtf8Printable(GetModelDisplayName(r.ModHwId)), qUtf8Printable(address),
                                         r.MAC[0], r.MAC[1], r.MAC[2], r.MAC[3], r.MAC[4], r.MAC[5]);
        MergeIntoDevice(*entry);
        m_searchResults.push_back(std::move(entry));
    }
}

int CDeviceMgr::MergeIntoDevice(SearchResultEntry& entry)
{
    for (const std::unique_ptr<CDevice>& device : m_devices) {
        // A device behind a gateway is a different path to it: its own record stays.
        if (device->IsFromGateway())
            continue;
        SearchResultEntry* known = device->GetSearchRecord();
        if (std::memcmp(known->record.MAC, entry.record.MAC, sizeof entry.record.MAC) != 0)
            continue;
        known->title = entry.title;
        std::memcpy(&known->record, &entry.record, sizeof(MODULE_LIST));
        entry.treeLink = known->treeLink;
        return 0;
    }
    return 1;
}

void CDeviceMgr::SearchWorkerThread(CDeviceMgr* manager)
{
    manager->AutoSearch(1);
}

void CDeviceMgr::SearchTickerThread(CDeviceMgr* manager)
{
    StepProgress(kSearchTickerSteps, kSearchTickerSleepMs, [manager] { return !manager->IsSearchBusy(); });
}
