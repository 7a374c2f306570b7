#pragma once
// Shared pieces of the device-contact tests (search, connection check, session, tools): an interface table the test fills, a log sink and a
// login prompt that record, fake devices on their own loopback addresses at the fixed device
// port, model files, and the address table kept away from the system's neighbour table.

#include "DalvoInternal.h"
#include "InterfaceTable.h"
#include "LogSink.h"
#include "LoginPrompt.h"
#include "RecordingLog.h"

#include "FakeDevice.h"
#include "FakeDeviceModel.h"
#include "FakeSearchResponder.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CListedInterfaceTable final : public IInterfaceTableProvider {
public:
    CListedInterfaceTable() { SetInterfaceTableProvider(this); }
    ~CListedInterfaceTable() override { SetInterfaceTableProvider(nullptr); }
    CListedInterfaceTable(const CListedInterfaceTable&) = delete;
    CListedInterfaceTable& operator=(const CListedInterfaceTable&) = delete;

    std::vector<NetInterface> List() override { return interfaces; }

    // An operational interface with one IPv4 address (host order), or none when address is 0.
    // Tests give loopback addresses only: the search sends no broadcast for 127/8.
    void Add(uint32_t index, std::string name, uint32_t address, int type = kIfTypeEthernet, bool up = true)
    {
        NetInterface nic;
        nic.index = index;
        nic.name = std::move(name);
        nic.type = type;
        nic.operational = up;
        nic.mac = {0x02, 0, 0, 0, 0, static_cast<uint8_t>(index)};
        if (address != 0)
            nic.ipv4.push_back({address, 0xFFFFFF00u, true});
        interfaces.push_back(std::move(nic));
    }

    std::vector<NetInterface> interfaces;
};

constexpr uint32_t Ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return (uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | d;
}

// Answers the login question from the test's values; counts and records the proposals.
class CScriptedLoginPrompt final : public ILoginPrompt {
public:
    CScriptedLoginPrompt() { SetLoginPrompt(this); }
    ~CScriptedLoginPrompt() override { SetLoginPrompt(nullptr); }
    bool AskLogin(const QString& proposedUserName, QString& userName, QString& password) override
    {
        proposals.append(proposedUserName);
        if (cancel)
            return false;
        userName = user;
        password = this->password;
        return true;
    }
    QString user = QStringLiteral("admin");
    QString password;
    bool cancel = false;
    QStringList proposals;
};

// The address table's neighbour entries go to this stub, never to the system.
class CStubNeighbours {
public:
    explicit CStubNeighbours(int result = 0)
    {
        s_result = result;
        dalvo::SetNeighbourWriter(&Write);
        dalvo::ClearTable();
        Dalvo_SelectIFEx(0, nullptr, 0);
    }
    ~CStubNeighbours()
    {
        Dalvo_SelectIFEx(0, nullptr, 0);
        dalvo::ClearTable();
        dalvo::SetNeighbourWriter(nullptr);
    }
    static bool HasEntry(const std::string& ip)
    {
        for (const dalvo::TableEntry& entry : dalvo::TableSnapshot())
            if (entry.ip == ip)
                return true;
        return false;
    }

private:
    static int Write(bool, uint32_t, uint32_t, const uint8_t*) { return s_result; }
    static inline int s_result = 0;
};

// A fake device with its model on address:10124, holding one account.
struct FakeUnit {
    FakeUnit(const std::string& address, uint8_t mask) : device(address, 10124), model(device)
    {
        model.SetMask(mask);
    }
    bool Start() { return device.Start(); }
    fakedev::CFakeDevice device;
    fakedev::CFakeDeviceModel model;
};

inline constexpr uint8_t kTestMask = 0x5A;
