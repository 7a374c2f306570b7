#pragma once
// What the DataCenter tests share: a fixture that runs every test on a fresh store, a
// recorder for change notifications, and value builders.

#include "DataCenter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

struct RecordedChange {
    int event;
    int type;
    int slot;
    int first;
    int last;
    bool operator==(const RecordedChange&) const = default;
};

void PrintTo(const RecordedChange& change, std::ostream* os);

// Starts each test with an initialised, empty store (and no remote-action selection) and shuts
// it down afterwards, so every test leaves nothing behind for the leak checker.
class DataCenterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh, empty store (Init shuts the running one down first).
    static void Restart();
    // Registers slots 0 .. count-1 with the name "Slot".
    static void AddSlots(int count);
    static int Create(uint8_t slot, int type, std::initializer_list<uint8_t> subtypes);
    static int Create(uint8_t slot, int type, const std::vector<uint8_t>& subtypes);
    static void SetAttribute(uint8_t slot, int type, uint16_t index, uint8_t id, uint32_t value);
    static void SetFloatAttribute(uint8_t slot, int type, uint16_t index, uint8_t id, float value);
    // Starts recording every change notification into changes.
    void RecordChanges();

    std::vector<RecordedChange> changes;
};

DataCenterValue U8Value(uint8_t value, uint8_t flags = 5, uint8_t subtype = 0);
DataCenterValue U32Value(uint32_t value, uint8_t flags = 5, uint8_t subtype = 0);
DataCenterValue FloatValue(float value, uint8_t flags = 5, uint8_t subtype = 0);
// The text is the caller's; the store copies it.
DataCenterValue TextValue(const char* text, uint8_t flags = 5, uint8_t subtype = 0);

// The system table as the configuration model makes it: 26 objects of subtypes 0-25.
std::vector<uint8_t> SystemSubtypes();

// One current value read through DataCenter_GetValues (texts are freed; use ReadText for them).
DataCenterValue GetOne(uint8_t slot, int type, uint16_t index, int* rc = nullptr);
DataCenterValue EngineReadOne(uint8_t slot, int type, uint16_t index, int* rc = nullptr);
std::string ReadText(uint8_t slot, int type, uint16_t index);

// Standard output written while the object lives.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    std::string Take();

private:
    bool m_taken = false;
};
