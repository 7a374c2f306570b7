#pragma once
// The Modbus tag entries of one serial port, in the order the device polls them, and the
// port's tag time-out. The list owns its entries; pointers handed out stay valid until the
// entry is removed.

#include "SerialTagSetting.h"

#include <memory>
#include <vector>

class CSerialTagList {
public:
    int GetCount() const { return static_cast<int>(m_tags.size()); }
    // Null outside [0, count).
    CSerialTagSetting* GetAt(int position) const;
    // Position of the entry, -1 when it is not in this list.
    int FindIntIndex(const CSerialTagSetting* entry) const;

    void Append(std::unique_ptr<CSerialTagSetting> entry);
    // Appends the head and its Length - 1 continuation entries.
    void AppendRun(std::unique_ptr<CSerialTagSetting> head);
    // Inserts at a position from 0 to the count (the end); false, and the entry freed, for a
    // position outside that or a null entry.
    bool InsertTagAt(int position, std::unique_ptr<CSerialTagSetting> entry);

    // Removes and frees that one entry; nothing happens when it is not in the list.
    void RemoveTag(const CSerialTagSetting* entry);
    // Removes and frees the entry and the continuation entries that directly follow it.
    void RemoveTagRun(const CSerialTagSetting* entry);
    void DeleteAll() { m_tags.clear(); }

    int GetTimeout() const { return m_timeout; }
    void SetTimeout(int seconds) { m_timeout = seconds; }

private:
    std::vector<std::unique_ptr<CSerialTagSetting>> m_tags;
    int m_timeout = 5;
};
