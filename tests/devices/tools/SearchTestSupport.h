/*
 * Sets up what a search test needs and records what the tabs do with it. The fixture writes model
 * files, loads them as profiles and sets the library's secrets before the test body runs; its
 * destructor takes these back and releases the device list, so that no state passes to the next
 * test. The panel reads the search results from the shared CDeviceMgr, makes devices of those
 * whose model is known and marks them through treeLink. The progress host is not part of the
 * fixture: a test that submits a search creates one first, and it registers itself.
 */
#pragma once
// Shared pieces of the search dialog and account tests: a device panel that records what the
// tabs ask of it and adds devices to the device list as the shell's panel does, a progress host
// that records the window modes and starts the work at once, model files with series names,
// and fixtures that leave no device list, model table or library secret behind.

#include "DeviceTreeLink.h"
#include "ModalProgressHost.h"

#include "Device.h"
#include "DeviceMgr.h"
#include "Gateway.h"
#include "Korvu.h"
#include "ModelProfiles.h"
#include "NarrowText.h"
#include "RecordingPrompter.h"
#include "TestFolders.h"
#include "DeviceContactSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

inline constexpr uint16_t kEthernetId = 0x7601;
// Matches the CHWID of the N7600 Cellular file, not its HWID, which is 0x9999; a lookup of this id
// therefore depends on the second key.
inline constexpr uint16_t kCellularId = 0x7602;
inline constexpr uint16_t kK3100Id = 0x3100;
inline constexpr uint16_t kStrangerId = 0x4242; // no profile knows it

class CRecordingTreeLink final : public IDeviceTreeLink {
public:
    void AddNewDevicesToTree() override
    {
        // Recorded before anything is checked, so calls shows the request even when no device is
        // added.
        calls.append(QStringLiteral("AddNew"));
        for (auto& entry : CDeviceMgr::GetInstance()->GetSearchResults()) {
            // A set treeLink means the entry already has its device, so a second call adds no
            // duplicate. An entry with an unknown model stays in the results with treeLink unset.
            if (!entry || entry->treeLink || !Known(entry->record.ModHwId))
                continue;
            CDevice* made = CDeviceMgr::GetInstance()->AddFromSearchEntry(*entry);
            entry->treeLink = 1;
            made->UpdateFromSearchEntry(*entry);
        }
    }
    // Adds a single gateway entry under the same conditions as above, then copies the gateway's
    // address, name and port to the new device.
    void AddGatewayDevicesToTree(CGateway* gateway, GatewayDeviceEntry* entry) override
    {
        calls.append(QStringLiteral("AddGateway"));
        if (!gateway || !entry || entry->entry.treeLink || !Known(entry->entry.record.ModHwId))
            return;
        const GatewayRow& row = *gateway->GetGatewayInfo();
        CDevice* made = CDeviceMgr::GetInstance()->AddFromSearchEntry(entry->entry);
        made->SetFromGateway(1);
        // Kept in a local because constData() points into it; the bytes must live until
        // SetGatewayIP() returns.
        const QByteArray address = ToNarrow(row.address);
        made->SetGatewayIP(address.constData(), static_cast<int>(address.size()));
        made->SetGatewayName(row.name);
        made->SetGatewayPort(row.port);
        entry->entry.treeLink = 1;
    }
    void SetDeviceItemText(CDevice* device, const QString& text) override
    {
        // Label texts go to their own list, so they do not show up in comparisons of calls.
        labels.emplace_back(device, text);
    }
    void ExpandDeviceTree() override { calls.append(QStringLiteral("Expand")); }
    void RefreshDeviceLabels() override { calls.append(QStringLiteral("Relabel")); }

    static bool Known(uint16_t productId)
    {
        // The id is looked up as text in the form the model files use: 0x7601 becomes "0x7601". An
        // empty name means that no profile has it.
        return !FindModelNameByProductId(QString::asprintf("0x%x", productId)).isEmpty();
    }

    QStringList calls;
    // The device pointers are not owned and are of no use once the device list is released.
    std::vector<std::pair<CDevice*, QString>> labels;
};

// Registers itself as the progress host for its lifetime. The destructor sets the host to null
// whatever was set before, so two of them should not overlap.
class CModeRecordingHost final : public IModalProgressHost {
public:
    CModeRecordingHost() { SetModalProgressHost(this); }
    ~CModeRecordingHost() override { SetModalProgressHost(nullptr); }
    void RunModal(int mode, const std::function<void()>& start) override
    {
        modes.push_back(mode);
        // Runs the work before returning, so a caller finds it finished when RunModal() comes
        // back.
        start();
    }
    std::vector<int> modes;
};

// Folders, model files, prompter, log and login prompt; the address table kept off the system.
class SearchToolsTest : public ::testing::Test {
protected:
    // The members exist before this body runs, so folders can take the files. They must all be
    // written before LoadModelProfiles() reads them.
    SearchToolsTest()
    {
        folders.WriteFile(QStringLiteral("program/Model/N7600-E16.ini"),
                          "[General]\r\nModel=N7600 Ethernet\r\nHWID=0x7601\r\nBrainModel=1\r\nSeriesName=N7600\r\n");
        folders.WriteFile(QStringLiteral("program/Model/N7600-C16.ini"),
                          "[General]\r\nModel=N7600 Cellular\r\nHWID=0x9999\r\nCHWID=0x7602\r\nBrainModel=1\r\n"
                          "SeriesName=N7600\r\n");
        folders.WriteFile(QStringLiteral("program/Model/K3100-D16.ini"),
                          "[General]\r\nModel=K3100 sixteen inputs\r\nHWID=0x3100\r\nBrainModel=1\r\n"
                          "SeriesName=K3100\r\nIsK3100Device=1\r\n");
        // The one file with BrainModel=0: it gives the LAN combos an expansion module to leave
        // out.
        folders.WriteFile(QStringLiteral("program/Model/X-DI16.ini"),
                          "[General]\r\nModel=X module\r\nHWID=0x8016\r\nBrainModel=0\r\nExpansionModel=1\r\n"
                          "SeriesName=Expansion\r\n");
        LoadModelProfiles();
        Korvu_SetProtocolSecrets(kTestMask, nullptr, nullptr);
    }
    // This body runs before the members are destroyed, so the device list is released while the
    // panel, the log and the folders still exist.
    ~SearchToolsTest() override
    {
        Korvu_SetProtocolSecrets(-1, nullptr, nullptr);
        CDeviceMgr::ReleaseInstance();
        FreeModelProfiles();
    }
    // No typed password may reach the log or a box.
    void ExpectSecretUnseen(const QString& secret) const
    {
        // contains() is true for an empty string, so the secret passed in must not be empty, or
        // every line fails.
        for (const QString& line : log.Lines())
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        for (const PromptRequest& request : prompter.Requests())
            EXPECT_FALSE(request.text.contains(secret)) << request.text.toStdString();
    }

    // Declared first and so destroyed last, after the members that follow it.
    CTestFolders folders;
    CRecordingPrompter prompter;
    CRecordingLog log;
    CScriptedLoginPrompt login;
    CStubNeighbours neighbours;
    CRecordingTreeLink panel;
};

// Builds a search result without a responder. The array reference accepts only a MAC of exactly
// six bytes, which the fixed copy length below relies on.
inline SearchResultEntry RecordEntry(const char* ip, const uint8_t (&mac)[6], uint16_t productId = kEthernetId,
                                     const char* name = "Unit")
{
    SearchResultEntry entry;
    // Copies at most one byte less than the field holds, so a longer name is cut and the field's
    // last byte is left untouched.
    std::strncpy(entry.record.ServerName, name, sizeof entry.record.ServerName - 1);
    std::strncpy(entry.record.IP, ip, sizeof entry.record.IP - 1);
    std::memcpy(entry.record.MAC, mac, 6);
    entry.record.ModHwId = productId;
    return entry;
}
