/*
 * Builds rule-engine configuration XML from string pieces and drives the engine with it inside a
 * test fixture. The small builders produce objects, which are wrapped into groups, rules and
 * timers and joined by ConfigXml into one document. Load writes such a document to a temporary
 * file and passes it to LoadFile, which parses it and captures what is printed. RecordCallbacks
 * routes the engine's events and timer actions into the fixture's vectors, which tests read after
 * each Cycle. The callbacks hold raw pointers to those vectors, so TearDown has to replace them
 * before the fixture goes away.
 */
#include "TapflowTestSupport.h"

#include "DataCenter.h"
#include "TapflowScheduler.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <unistd.h>

namespace {

void RecordEvent(const char* text, int kind, void* context)
{
    // A null text is stored as an empty string, because constructing std::string from a null
    // pointer is undefined. The cast is unchecked: the context must be the events vector that
    // RecordCallbacks registered.
    static_cast<std::vector<RecordedEvent>*>(context)->push_back({text ? text : "", kind});
}

void RecordTimerAction(uint32_t key, int action, void* window)
{
    static_cast<std::vector<RecordedTimerAction>*>(window)->push_back({key, action});
}

// The leading space lets calls be chained straight after a tag name or another attribute. The
// value is not escaped, so a caller that needs a quote or ampersand in it must pass the XML
// entity.
std::string Quote(const std::string& name, const std::string& value)
{
    return " " + name + "=\"" + value + "\"";
}

std::string Number(int64_t value)
{
    return std::to_string(value);
}

} // namespace

std::string ConditionObject(int slot, const std::string& dataId, int dataType, int conditionType)
{
    return "<Object" + Quote("index", "0") + Quote("type", "0") + Quote("slot", Number(slot)) +
           Quote("dataID", dataId) + Quote("dataType", Number(dataType)) +
           Quote("conditionType", Number(conditionType)) + "/>";
}

std::string ComparisonObject(int slot, int dataId, int dataType, int operand, const std::string& constant,
                             int compKind, int compSlot, const std::string& compId, int compDataType)
{
    // Two similar names cross here: compKind fills the compDataType attribute, while the
    // compDataType parameter fills dataTypeComp. The parameters also come in a different order
    // from the attributes.
    return "<Object" + Quote("index", "0") + Quote("type", "1") + Quote("slot", Number(slot)) +
           Quote("dataID", Number(dataId)) + Quote("dataType", Number(dataType)) + Quote("slotComp", Number(compSlot)) +
           Quote("dataIDComp", compId) + Quote("dataTypeComp", Number(compDataType)) +
           Quote("operand", Number(operand)) + Quote("constant", constant) + Quote("compDataType", Number(compKind)) +
           "/>";
}

std::string ActionObject(int type, int slot, const std::string& dataId, int dataType, int action,
                         const std::string& constant, int servicePeriod)
{
    return "<Object" + Quote("index", "0") + Quote("type", Number(type)) + Quote("slot", Number(slot)) +
           Quote("dataID", dataId) + Quote("dataType", Number(dataType)) + Quote("action", Number(action)) +
           Quote("constant", constant) + Quote("servicePeriod", Number(servicePeriod)) + "/>";
}

std::string GroupSection(const char* name, int groupType, const std::vector<std::string>& objects)
{
    std::string out = std::string("<") + name + Quote("Qty", Number(static_cast<int64_t>(objects.size()))) + ">\n";
    // The position in the vector becomes the group index, which the lists given to RuleElement
    // refer to. Two objects give Qty="2" and groups 0 and 1.
    for (size_t i = 0; i < objects.size(); ++i) {
        out += "<Group" + Quote("index", Number(static_cast<int64_t>(i))) + Quote("type", Number(groupType)) +
               "><Object_list qty=\"1\">" + objects[i] +
               "</Object_list><Path Qty=\"1\" path1=\"0\"/><MetaData><UIInformation OwnID=\"0\"/></MetaData></Group>\n";
    }
    return out + "</" + name + ">\n";
}

std::string RuleElement(int index, const std::string& ifGroups, const std::vector<std::string>& ifPaths,
                        const std::string& thenGroups, const std::string& elseGroups)
{
    // Counts the entries of a comma-separated list as commas plus one: "0,1,4" has two commas and
    // gives 3. The empty list needs its own return, since it would otherwise count as 1.
    auto count = [](const std::string& list) {
        if (list.empty())
            return std::string("0");
        int n = 1;
        for (char c : list)
            n += c == ',';
        return Number(n);
    };
    std::string out = "<Rule" + Quote("index", Number(index)) + ">\n<if" + Quote("usedGrpQty", count(ifGroups)) +
                      Quote("usedGrpList", ifGroups) + Quote("Qty", Number(static_cast<int64_t>(ifPaths.size())));
    // Paths are numbered from 0 as separate attributes, so {"0", "1"} becomes path0="0" path1="1"
    // with Qty="2".
    for (size_t i = 0; i < ifPaths.size(); ++i)
        out += Quote("path" + Number(static_cast<int64_t>(i)), ifPaths[i]);
    out += "/>\n<then" + Quote("usedGrpQty", count(thenGroups)) + Quote("usedGrpList", thenGroups) +
           " Qty=\"0\" path0=\"0\"/>\n<else" + Quote("usedGrpQty", count(elseGroups)) +
           Quote("usedGrpList", elseGroups) + " Qty=\"0\" path0=\"0\"/>\n</Rule>\n";
    return out;
}

std::string RuleList(const std::vector<std::string>& rules)
{
    std::string out = "<Rule_list" + Quote("Qty", Number(static_cast<int64_t>(rules.size()))) + ">\n";
    for (const std::string& rule : rules)
        out += rule;
    return out + "</Rule_list>\n";
}

std::string CountdownElement(int index, int seconds, int enable)
{
    return "<countdown" + Quote("index", Number(index)) + Quote("ID", "Timer" + Number(index)) + Quote("type", "0") +
           Quote("setTimeSeconds", Number(seconds)) + Quote("enable", Number(enable)) + "/>\n";
}

std::string Scheduler(const std::string& timers, const std::string& schedules)
{
    return "<TimeScheduler>\n<Timer Qty=\"0\">\n" + timers + "</Timer>\n<Schedule Qty=\"0\">\n" + schedules +
           "</Schedule>\n</TimeScheduler>\n";
}

std::string ConfigXml(const std::string& triggers, const std::string& events, const std::string& rules,
                      const std::string& scheduler)
{
    // The scheduler section is written first although it is the last parameter.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project ConfigVersion=\"2.1\">\n<Product>\n"
           "<DeviceConfiguration SlotQuantity=\"1\"><Slot_0/></DeviceConfiguration>\n<ServiceConfiguration>\n<Tapflow>\n" +
           scheduler + triggers + events + rules + "</Tapflow>\n</ServiceConfiguration>\n</Product>\n</Project>\n";
}

void PrintTo(const RecordedEvent& event, std::ostream* os)
{
    *os << "{\"" << event.text << "\", " << event.kind << "}";
}

void PrintTo(const RecordedTimerAction& action, std::ostream* os)
{
    *os << "{" << action.key << ", " << action.action << "}";
}

void TapflowTest::SetUp()
{
    DataCenterTest::SetUp();
    clock = std::make_unique<CFakeClock>();
}

void TapflowTest::TearDown()
{
    // The engine is reset while the store, the recorders and the fake clock still exist; the clock
    // goes last.
    TF_Reset();
    DataCenterTest::TearDown();
    // Leave no callback pointing at this test's recorders.
    static int unused;
    TF_SetEventCallback(nullptr, &unused);
    TF_SetActionCallback(nullptr, &unused);
    clock.reset();
}

void TapflowTest::RegisterStore(const std::vector<FixtureSlot>& slots, bool relayCountResetValues)
{
    // A fatal assertion returns only from this helper, so the calling test carries on unless it
    // checks for the failure itself.
    ASSERT_EQ(RegisterFixtureStore(slots, relayCountResetValues), 0);
}

std::string TapflowTest::TempPath(const char* file) const
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + file;
    // Parameterised tests have slashes in their names, which would be read as directories. The
    // temporary directory is prepended afterwards, so its own separators survive.
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    // The process id keeps two runs of the same test (two build trees at once) apart.
    return ::testing::TempDir() + "tapflow_" + std::to_string(getpid()) + "_" + name;
}

int TapflowTest::Load(const std::string& xml, std::string* output)
{
    std::string path = TempPath("config.xml");
    // A failed write marks the test as failed but still goes on to the load. Repeated loads within
    // one test reuse the same path.
    EXPECT_TRUE(WriteTextFile(path, xml));
    int rc = LoadFile(path, output);
    remove(path.c_str());
    return rc;
}

int TapflowTest::LoadFile(const std::string& path, std::string* output)
{
    // Capturing starts before the load, so output from loading, parsing and freeing all ends up in
    // the returned text.
    StdoutCapture capture;
    mxml_node_t* tree = TF_LoadConfigFile(path.c_str());
    int rc = TF_ParseConfig(tree);
    TF_FreeConfigTree(tree);
    std::string text = capture.Take();
    if (output)
        *output = text;
    return rc;
}

void TapflowTest::RecordCallbacks()
{
    ASSERT_EQ(TF_SetEventCallback(RecordEvent, &events), 0);
    ASSERT_EQ(TF_SetActionCallback(RecordTimerAction, &timerActions), 0);
}

std::string TapflowTest::Cycle()
{
    StdoutCapture capture;
    // Time does not move here; a test advances the clock itself between cycles.
    TF_RunCycle();
    return capture.Take();
}

ScopedTimeZone::ScopedTimeZone(const char* zone)
{
    if (const char* previous = getenv("TZ")) {
        // The value is copied before setenv, which may invalidate the pointer from getenv. The
        // flag keeps an unset TZ distinct from an empty one, so the destructor can restore either.
        m_previous = previous;
        m_hadPrevious = true;
    }
    setenv("TZ", zone, 1);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_hadPrevious)
        setenv("TZ", m_previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
