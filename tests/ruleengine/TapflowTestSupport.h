#pragma once
// What the rule engine's tests share: a fixture with a driven clock, a fresh store and engine
// per test, rule XML written the way the configuration model writes it, loading through the
// engine's file loader, and recorders for the engine's two callbacks.

#include "DataCenterTestSupport.h"
#include "FakeClock.h"
#include "TapflowEngine.h"
#include "TapflowFixtureStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Engine objects in the attribute order the model writes them.
std::string ConditionObject(int slot, const std::string& dataId, int dataType, int conditionType);
std::string ComparisonObject(int slot, int dataId, int dataType, int operand, const std::string& constant,
                             int compKind = 0, int compSlot = 0, const std::string& compId = "0",
                             int compDataType = 6000);
std::string ActionObject(int type, int slot, const std::string& dataId, int dataType, int action,
                         const std::string& constant = "0", int servicePeriod = 0);

// A section of groups, one object and the path "0" per group, numbered from 0.
std::string GroupSection(const char* name, int groupType, const std::vector<std::string>& objects);
std::string RuleElement(int index, const std::string& ifGroups, const std::vector<std::string>& ifPaths,
                        const std::string& thenGroups, const std::string& elseGroups);
std::string RuleList(const std::vector<std::string>& rules);
std::string CountdownElement(int index, int seconds, int enable);
std::string Scheduler(const std::string& timers = "", const std::string& schedules = "");
// The whole configuration around the Tapflow sections given (each may be empty to leave it out).
std::string ConfigXml(const std::string& triggers, const std::string& events, const std::string& rules,
                      const std::string& scheduler);

struct RecordedEvent {
    std::string text;
    int kind;
    bool operator==(const RecordedEvent&) const = default;
};
struct RecordedTimerAction {
    uint32_t key;
    int action;
    bool operator==(const RecordedTimerAction&) const = default;
};
void PrintTo(const RecordedEvent& event, std::ostream* os);
void PrintTo(const RecordedTimerAction& action, std::ostream* os);

// The store's fixture (a fresh, empty store per test) with the engine's state around it.
class TapflowTest : public DataCenterTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the store (DataCenter_Init first).
    void RegisterStore(const std::vector<FixtureSlot>& slots, bool relayCountResetValues = true);
    // Writes xml to a file of the test's own and loads it: load, parse, free. The parse result;
    // output receives what the engine printed.
    int Load(const std::string& xml, std::string* output = nullptr);
    int LoadFile(const std::string& path, std::string* output = nullptr);
    std::string TempPath(const char* name) const;
    // Registers both callbacks with recorders.
    void RecordCallbacks();
    // Runs one cycle and returns what it printed.
    std::string Cycle();

    std::unique_ptr<CFakeClock> clock;
    std::vector<RecordedEvent> events;
    std::vector<RecordedTimerAction> timerActions;
};

// Sets TZ for its lifetime and restores the zone before.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();

private:
    std::string m_previous;
    bool m_hadPrevious = false;
};
