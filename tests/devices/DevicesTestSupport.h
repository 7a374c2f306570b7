/*
 * Gives each test a known set of two model profiles, read from files in the test's own folders and
 * freed again afterwards. The files have to be written before LoadModelProfiles runs, and a test
 * that needs another model must write it and load the profiles again.
 */
#pragma once
// A data root and program folder of the test's own, two model files (a K3100 and an N7600
// main unit) and search records made field by field.

#include "ModelProfiles.h"
#include "RecordingPrompter.h"
#include "SearchResultEntry.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <cstring>

inline constexpr uint16_t kK3100Id = 0x3100;
inline constexpr uint16_t kN7600Id = 0x7601;
// No model file below uses this id, so it exercises the fallback paths.
inline constexpr uint16_t kUnknownId = 0x4242;

class DevicesTest : public ::testing::Test {
protected:
    DevicesTest()
    {
        m_folders.WriteFile(QStringLiteral("program/Model/K3100-D16.ini"),
                            "[General]\r\nModel=K3100 sixteen inputs\r\nHWID=0x3100\r\nBrainModel=1\r\nIsK3100Device=1\r\n");
        m_folders.WriteFile(QStringLiteral("program/Model/N7600-E16.ini"),
                            "[General]\r\nModel=N7600 Ethernet\r\nHWID=0x7601\r\nBrainModel=1\r\n");
        LoadModelProfiles();
    }
    ~DevicesTest() override { FreeModelProfiles(); }

    // Long texts are cut one byte short of their field, leaving its last byte for the terminator.
    // Ports and slots keep the defaults of a new entry.
    static SearchResultEntry Entry(const char* name, const char* ip, uint8_t lastMacByte, uint16_t id = kN7600Id)
    {
        SearchResultEntry entry;
        std::strncpy(entry.record.ServerName, name, sizeof entry.record.ServerName - 1);
        std::strncpy(entry.record.IP, ip, sizeof entry.record.IP - 1);
        const uint8_t mac[6] = {0x00, 0x60, 0xE9, 0x00, 0x00, lastMacByte};
        std::memcpy(entry.record.MAC, mac, 6);
        entry.record.ModHwId = id;
        entry.record.FWVersion = 0x0203;
        return entry;
    }

    CTestFolders m_folders;
    CRecordingPrompter m_prompter;
};
