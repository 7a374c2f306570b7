#pragma once
// Keeps the devices the workstation knows and the answers of the last search, saves the devices
// into the project's work folder and loads them back, and tells the deployment page of every
// change of the list. One per process.

#include "Device.h"
#include "SearchResultEntry.h"

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class CDeviceMgr {
public:
    static constexpr int kObjType = 4;

    static CDeviceMgr* GetInstance();
    // Deletes the instance (search results, then devices); the next GetInstance makes a new one.
    static void ReleaseInstance();

    int GetObjType() const { return kObjType; }

    // A new device made from the entry, appended to the list.
    CDevice* AddFromSearchEntry(const SearchResultEntry& entry);
    int GetCount() const { return static_cast<int>(m_devices.size()); }
    // Null for an index outside the list.
    CDevice* GetAt(int index) const;
    // 0 when the device was in the list (deleted, the deployment page refreshed), else E_FAIL.
    int Remove(CDevice* device);
    // Deletes every device and refreshes the deployment page. 0.
    int RemoveAll();

    std::vector<std::unique_ptr<SearchResultEntry>>& GetSearchResults() { return m_searchResults; }
    void ClearSearchResults() { m_searchResults.clear(); }

    // One "OnlineDevice/Device%d/Device.cfg" per device, in list order: 0, or the first failure
    // (a folder that cannot be made gives E_FAIL, a file the XML layer's code).
    int SaveDatabase(const QString& workFolder) const;
    // Replaces the devices with those saved in the work folder, up to the first missing index;
    // a file that is no XML or lacks a required attribute is skipped. 0.
    int LoadDatabase(const QString& workFolder);
    // Asks the deployment page, when the settings form has one, to rebuild its rows.
    void RefreshDeployPage() const;

    bool IsSearchBusy() const { return m_searchBusy != 0; }
    void SetSearchBusy(bool busy) { m_searchBusy = busy ? 1 : 0; }

    // ---- Local-network search ----
    static constexpr uint16_t kSearchType = 0x4400;
    static constexpr uint8_t kSearchValue = 2;
    static constexpr uint32_t kSearchTimeoutMs = 2000;
    static constexpr int kSearchTickerSteps = 40;
    static constexpr uint32_t kSearchTickerSleepMs = 110;
    static constexpr uint32_t kBusyPollMs = 200;
    static constexpr int kSearchProgressMode = 5;

    // The whole search, on the user-interface thread: chooses the interface (the last whose
    // description begins with the stored name), runs the broadcast on a worker under the
    // progress window without owner, waits for the worker with the event loop running, and
    // refreshes the deployment page. 0, or the status of the interface choice (5000 when no
    // interface is listed) when that choice failed and the search, which still asks the
    // configured targets, found nothing either; what the targets answered is always listed.
    int RunSearch();
    // flag non-zero: the broadcast search (the worker's part), returning the library's status
    // and clearing the busy flag last. flag 0: converts the one given record, 0.
    int AutoSearch(int flag, const MODULE_LIST* record = nullptr);
    // One result entry per record, merged into the known device of the same MAC when there is one.
    void ConvertSearchRecords(int count, const MODULE_LIST* records);
    // Folds the entry into the first direct device with the entry's MAC (title and record; its
    // tree link and ports stay, and the entry takes over the tree link): 0, or 1 when none matched.
    int MergeIntoDevice(SearchResultEntry& entry);
    static QString GetModelDisplayName(uint16_t productId);
    static void SearchWorkerThread(CDeviceMgr* manager);
    static void SearchTickerThread(CDeviceMgr* manager);

private:
    CDeviceMgr() = default;
    ~CDeviceMgr();
    friend struct std::default_delete<CDeviceMgr>;

    std::atomic<uint8_t> m_searchBusy{0};
    std::vector<std::unique_ptr<CDevice>> m_devices;
    std::vector<std::unique_ptr<SearchResultEntry>> m_searchResults;
};

// The folder of device index in the work folder.
QString DeviceFolderPath(const QString& workFolder, int index);
