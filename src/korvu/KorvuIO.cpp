/*
 * Keeps open connections in two slot arrays, one per kind, where a handle is the first number of
 * its range plus the slot index. One mutex guards both arrays and the selected interface, while
 * the start count is a separate atomic that no other method consults. Lookups hand out shared
 * references, so a connection removed from its slot lives on until the last command using it lets
 * go.
 */
#include "KorvuIO.h"

namespace {

// Runs with the table lock held. A null slot is a free one: with slots A, null, C the new item
// goes to index 1 and gets handle first + 1. A released handle number can therefore come back for
// another connection.
template <class T>
int AddToSlots(std::vector<std::shared_ptr<T>>& slots, std::shared_ptr<T> item, int first,
               int last)
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]) {
            slots[i] = std::move(item);
            return first + static_cast<int>(i);
        }
    // Reached only when no slot is free, so the size equals the number of handles in use.
    if (slots.size() >= size_t(last - first + 1))
        return 0;
    slots.push_back(std::move(item));
    return first + static_cast<int>(slots.size() - 1);
}

template <class T>
std::shared_ptr<T> Lookup(const std::vector<std::shared_ptr<T>>& slots, int handle, int first,
                          int last)
{
    // Tested before the subtraction, because a handle below first would turn into a huge unsigned
    // index.
    if (handle < first || handle > last)
        return nullptr;
    size_t index = size_t(handle - first);
    return index < slots.size() ? slots[index] : nullptr;
}

// The caller has checked the range and holds the lock. The reference moves out to released, which
// leaves the slot null and lets the caller decide when the connection is destroyed.
template <class T>
bool Release(std::vector<std::shared_ptr<T>>& slots, int handle, int first,
             std::shared_ptr<T>& released)
{
    size_t index = size_t(handle - first);
    if (index >= slots.size() || !slots[index])
        return false;
    released = std::move(slots[index]);
    // Only the last slot goes; earlier free slots stay to be reused.
    if (index == slots.size() - 1)
        slots.pop_back();
    return true;
}

} // namespace

CKorvuIO& CKorvuIO::Instance()
{
    static CKorvuIO instance;
    return instance;
}

int CKorvuIO::Init()
{
    m_starts.fetch_add(1);
    return KORVU_OK;
}

int CKorvuIO::Exit()
{
    // The loop retries when another thread changed the count, and compare_exchange_weak reloads
    // starts each time. The count thus never drops below zero: after two Init calls, a third Exit
    // returns KORVU_E_INTERNAL.
    int starts = m_starts.load();
    while (starts > 0)
        if (m_starts.compare_exchange_weak(starts, starts - 1))
            return KORVU_OK;
    return KORVU_E_INTERNAL;
}

int CKorvuIO::AddDevice(std::shared_ptr<CKorvuDevice> device)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return AddToSlots(m_devices, std::move(device), KORVU_DEVICE_HANDLE_FIRST,
                      KORVU_DEVICE_HANDLE_LAST);
}

int CKorvuIO::AddModbus(std::shared_ptr<CKorvuModbusTCP> modbus)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return AddToSlots(m_modbus, std::move(modbus), KORVU_MODBUS_HANDLE_FIRST,
                      KORVU_MODBUS_HANDLE_LAST);
}

std::shared_ptr<CKorvuDevice> CKorvuIO::Device(int handle) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return Lookup(m_devices, handle, KORVU_DEVICE_HANDLE_FIRST, KORVU_DEVICE_HANDLE_LAST);
}

std::shared_ptr<CKorvuModbusTCP> CKorvuIO::Modbus(int handle) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return Lookup(m_modbus, handle, KORVU_MODBUS_HANDLE_FIRST, KORVU_MODBUS_HANDLE_LAST);
}

int CKorvuIO::Disconnect(int handle)
{
    // Declared outside the locked block so that the last reference is dropped after the lock is
    // released.
    std::shared_ptr<CKorvuDevice> device;
    std::shared_ptr<CKorvuModbusTCP> modbus;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        bool found = false;
        if (handle >= KORVU_DEVICE_HANDLE_FIRST && handle <= KORVU_DEVICE_HANDLE_LAST)
            found = Release(m_devices, handle, KORVU_DEVICE_HANDLE_FIRST, device);
        else if (handle >= KORVU_MODBUS_HANDLE_FIRST && handle <= KORVU_MODBUS_HANDLE_LAST)
            found = Release(m_modbus, handle, KORVU_MODBUS_HANDLE_FIRST, modbus);
        if (!found)
            return KORVU_E_HANDLE;
    }
    // The socket closes here, outside the lock, once no running command holds the connection.
    return KORVU_OK;
}

void CKorvuIO::CloseAll()
{
    // Declared before the lock on purpose: locals are destroyed in reverse order, so the mutex is
    // released first and the connections go after it.
    std::vector<std::shared_ptr<CKorvuDevice>> devices;
    std::vector<std::shared_ptr<CKorvuModbusTCP>> modbus;
    std::lock_guard<std::mutex> lock(m_lock);
    devices.swap(m_devices);
    modbus.swap(m_modbus);
}

// Counts slots, including free ones that lie before the last.
size_t CKorvuIO::DeviceSlots() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_devices.size();
}

size_t CKorvuIO::ModbusSlots() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_modbus.size();
}

std::optional<KorvuIfInfo> CKorvuIO::SelectedInterface() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_selected;
}

void CKorvuIO::SelectInterface(const KorvuIfInfo* info)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (info)
        m_selected = *info;
    else
        m_selected.reset();
}
