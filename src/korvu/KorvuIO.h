#pragma once
// The library's one process-wide object: the table of open connections and the handles that
// name them, the selected local interface, and the values every connection copies.

#include "Korvu.h"
#include "KorvuDevice.h"
#include "KorvuModbusTCP.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

class CKorvuIO {
public:
    static CKorvuIO& Instance();

    // Start count only: nothing needs starting on this platform.
    int Init();
    int Exit();

    // Store a connection in the lowest free slot (or a new last one) and return its handle;
    // 0 when the range is full.
    int AddDevice(std::shared_ptr<CKorvuDevice> device);
    int AddModbus(std::shared_ptr<CKorvuModbusTCP> modbus);
    // The connection a handle names, or null. The caller's reference keeps it alive while it
    // talks to the device, without holding the table's lock.
    std::shared_ptr<CKorvuDevice> Device(int handle) const;
    std::shared_ptr<CKorvuModbusTCP> Modbus(int handle) const;
    // 0 or 4002.
    int Disconnect(int handle);

    // Releases every connection and empties both arrays, as an unload does.
    void CloseAll();

    size_t DeviceSlots() const;
    size_t ModbusSlots() const;

    std::optional<KorvuIfInfo> SelectedInterface() const;
    void SelectInterface(const KorvuIfInfo* info);

    uint16_t FrameWord() const { return 256; }
    uint8_t TransferModeByte() const { return 0; }

private:
    CKorvuIO() = default;

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<CKorvuDevice>> m_devices;
    std::vector<std::shared_ptr<CKorvuModbusTCP>> m_modbus;
    std::optional<KorvuIfInfo> m_selected;
    std::atomic<int> m_starts{0};
};

// The common frame of every export: a failure that carries no code of its own (memory
// exhaustion) comes back as KORVU_E_INTERNAL, never as an exception.
template <class F>
int GuardedCall(F&& body)
{
    try {
        return body();
    } catch (...) {
        return KORVU_E_INTERNAL;
    }
}

// Looks up a device handle (4002 when it names none) and runs body on its connection.
template <class F>
int WithDevice(int handle, F&& body)
{
    return GuardedCall([&] {
        std::shared_ptr<CKorvuDevice> device = CKorvuIO::Instance().Device(handle);
        return device ? body(*device) : KORVU_E_HANDLE;
    });
}

template <class F>
int WithModbus(int handle, F&& body)
{
    return GuardedCall([&] {
        std::shared_ptr<CKorvuModbusTCP> modbus = CKorvuIO::Instance().Modbus(handle);
        return modbus ? body(*modbus) : KORVU_E_HANDLE;
    });
}
