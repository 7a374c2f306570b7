/*
 * Builds the fixtures for rule engine tests: a populated DataCenter and a matching Tapflow
 * configuration text. A layout function returns FixtureSlot records, and RegisterFixtureStore
 * initialises the DataCenter from them, then adds each slot and its objects. MaximalConfigXml
 * assembles XML from small object and group helpers, and WriteTextFile puts such text on disk. The
 * two halves share no variables but do share numbering: the XML addresses objects by slot, type
 * and index, so its references resolve against LargeStoreLayout with at least one expansion.
 * Registration reports a failure count, where zero means success.
 */
#include "TapflowFixtureStore.h"

#include "DataCenter.h"

#include <cstdarg>
#include <cstdio>

namespace {

// An object's index is its position in the subtype list. An empty list makes no call and counts as
// success, so callers can pass every kind without checking whether the slot has it. The count is
// narrowed to 16 bits, so a list must stay below 65536 entries.
int Create(uint8_t slot, int type, const std::vector<uint8_t>& subtypes)
{
    if (subtypes.empty())
        return 0;
    DataCenterObjectDescriptor descriptor{static_cast<uint16_t>(subtypes.size()), subtypes.data()};
    return DataCenter_CreateObjects(slot, type, &descriptor);
}

// Attribute 2, data type 3: the value a counter reset puts back.
int SetResetValue(uint8_t slot, int type, uint16_t index, uint32_t value)
{
    DataCenterAttribute attribute{};
    attribute.id = 2;
    attribute.dataType = DATACENTER_DT_UINT32;
    attribute.value.u32 = value;
    return DataCenter_SetAttribute(slot, type, index, &attribute);
}

// Only entries of subtype 1 get a value, and the list position doubles as the object index. With
// di {0, 0, 1, 1} and an initialCount of 7, indexes 2 and 3 receive 7 while 0 and 1 are untouched.
// The objects must already exist.
int SetCounterResetValues(const FixtureSlot& s, int type, const std::vector<uint8_t>& subtypes)
{
    int failures = 0;
    for (size_t i = 0; i < subtypes.size(); ++i) {
        if (subtypes[i] == 1)
            failures += SetResetValue(s.slot, type, static_cast<uint16_t>(i), s.initialCount) != 0;
    }
    return failures;
}

// Keeps going after a failure, so one run reports as many problems as it can. In each sum the
// comparison binds tighter than +=, so a nonzero status adds exactly one, whatever its value.
int RegisterSlot(const FixtureSlot& s, bool relayCountResetValues)
{
    int failures = 0;
    failures += DataCenter_AddSlot(s.slot, "Slot") != 0;
    // Reset values are written only once the objects exist; a failed creation adds one failure and
    // skips them. An empty list passes as created, and the loop then has nothing to do.
    if (Create(s.slot, 0, s.di) == 0)
        failures += SetCounterResetValues(s, 0, s.di);
    else
        ++failures;
    failures += Create(s.slot, 1, s.dout) != 0;
    if (Create(s.slot, 2, s.dio) == 0)
        failures += SetCounterResetValues(s, 2, s.dio);
    else
        ++failures;
    if (!s.relay.empty()) {
        // Each relay needs an object in all three types at the same index. The chain stops at the
        // first type that fails, and the whole set then counts as one failure.
        bool made = Create(s.slot, 3, s.relay) == 0 && Create(s.slot, 43, s.relay) == 0 &&
                    Create(s.slot, 44, s.relay) == 0;
        failures += made ? 0 : 1;
        if (made && relayCountResetValues) {
            for (size_t i = 0; i < s.relay.size(); ++i)
                failures += SetResetValue(s.slot, 43, static_cast<uint16_t>(i), 0) != 0;
        }
    }
    failures += Create(s.slot, 4, s.ai) != 0;
    failures += Create(s.slot, 5, s.ao) != 0;
    failures += Create(s.slot, 6, s.rtd) != 0;
    failures += Create(s.slot, 7, s.tc) != 0;
    // Only the number of virtual channels is configurable; each gets subtype 0. Zero channels
    // gives an empty list, which Create accepts.
    failures += Create(s.slot, 35, std::vector<uint8_t>(s.virtualChannels, 0)) != 0;
    // All register kinds share type 8 and one run of indexes, so this order fixes their addresses.
    // With 16 of each, WIR is 0-15, FIR 16-31, BIR 32-47 and DWIR 48-63. MaximalConfigXml
    // hard-codes those offsets, so reordering here would make its rules point at the wrong kind.
    std::vector<uint8_t> registers;
    registers.insert(registers.end(), s.wir, 0);
    registers.insert(registers.end(), s.fir, 1);
    registers.insert(registers.end(), s.bir, 2);
    registers.insert(registers.end(), s.dwir, 3);
    failures += Create(s.slot, 8, registers) != 0;
    failures += Create(s.slot, 9, s.serial) != 0;
    // Types 10 to 34 are created on slot 0 only: type 10 with subtypes 0 to 25, then 24 objects in
    // each of types 11 to 34. The first failure among the latter ends the loop, so they add at
    // most one to the count.
    if (s.slot == 0) {
        std::vector<uint8_t> system;
        for (uint8_t i = 0; i < 26; ++i)
            system.push_back(i);
        failures += Create(0, 10, system) != 0;
        for (int type = 11; type <= 34; ++type) {
            if (Create(0, type, std::vector<uint8_t>(24, 0)) != 0) {
                ++failures;
                break;
            }
        }
    }
    return failures;
}

// Formats through a 1024-byte buffer, so one call adds at most 1023 characters and cuts the rest
// silently. A cut would break the XML, so long output has to be split over several calls. A
// formatting error appends nothing.
void Append(std::string& out, const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, not what was stored, so the
    // length is capped to avoid reading past the buffer.
    if (n > 0)
        out.append(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}

// Wraps one object as a trigger group of type 0. The object text goes in through %s, so a percent
// sign in it is not read as a format.
void AppendCondition(std::string& out, int group, const char* object)
{
    Append(out, "<Group index=\"%d\" type=\"0\"><Object_list qty=\"1\">%s</Object_list><Path Qty=\"1\" path1=\"0\"/>"
                "<MetaData><UIInformation TriggerType=\"0\" OwnID=\"0\"/></MetaData></Group>\n",
           group, object);
}

// Same wrapper for the action side: group type 1, with ThenElseType in place of TriggerType. Then
// and else actions both use it and are told apart by the rule's group lists.
void AppendAction(std::string& out, int group, const char* object)
{
    Append(out, "<Group index=\"%d\" type=\"1\"><Object_list qty=\"1\">%s</Object_list><Path Qty=\"1\" path1=\"0\"/>"
                "<MetaData><UIInformation ThenElseType=\"0\" OwnID=\"0\"/></MetaData></Group>\n",
           group, object);
}

// Returns its own copy of the text, cut at 511 characters. The result must fit there, and also in
// Append's buffer together with the group wrapper.
std::string Object(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// The constant is passed as text so its formatting reaches the XML unchanged, for example "2.500"
// or "70000".
std::string Device(int slot, int id, int dataType, int action, const char* constant)
{
    return Object("<Object index=\"0\" type=\"2\" slot=\"%d\" dataID=\"%d\" dataType=\"%d\" action=\"%d\" "
                  "constant=\"%s\" servicePeriod=\"0\"/>",
                  slot, id, dataType, action, constant);
}

// Unlike Device, the target is named by a string ID, with slot 0 and data type 6000 fixed.
std::string Message(int type, const char* id, int action, int period)
{
    return Object("<Object index=\"0\" type=\"%d\" slot=\"0\" dataID=\"%s\" dataType=\"6000\" action=\"%d\" "
                  "constant=\"0\" servicePeriod=\"%d\"/>",
                  type, id, action, period);
}

std::string Event(int slot, int id, int dataType, int conditionType)
{
    return Object("<Object index=\"0\" type=\"0\" slot=\"%d\" dataID=\"%d\" dataType=\"%d\" conditionType=\"%d\"/>",
                  slot, id, dataType, conditionType);
}

// Compares an object with a constant: compDataType is 0 and the second-object fields hold fixed
// filler.
std::string Compare(int slot, int id, int dataType, int operand, const char* constant)
{
    return Object("<Object index=\"0\" type=\"1\" slot=\"%d\" dataID=\"%d\" dataType=\"%d\" slotComp=\"0\" "
                  "dataIDComp=\"0\" dataTypeComp=\"6000\" operand=\"%d\" constant=\"%s\" compDataType=\"0\"/>",
                  slot, id, dataType, operand, constant);
}

// Compares two objects: compDataType is 2, the second object is filled in, and the constant is a
// fixed zero.
std::string CompareObject(int slot, int id, int dataType, int compSlot, int compId, int compType, int operand)
{
    return Object("<Object index=\"0\" type=\"1\" slot=\"%d\" dataID=\"%d\" dataType=\"%d\" slotComp=\"%d\" "
                  "dataIDComp=\"%d\" dataTypeComp=\"%d\" operand=\"%d\" constant=\"0.000000\" compDataType=\"2\"/>",
                  slot, id, dataType, compSlot, compId, compType, operand);
}

} // namespace

// Initialisation comes before any slot is added. Its failure counts as one and does not stop the
// registration that follows.
int RegisterFixtureStore(const std::vector<FixtureSlot>& slots, bool relayCountResetValues)
{
    static const uint32_t context[DATACENTER_CONTEXT_WORDS] = {};
    int failures = DataCenter_Init(context) != 0;
    for (const FixtureSlot& slot : slots)
        failures += RegisterSlot(slot, relayCountResetValues);
    return failures;
}

// A small layout with at least one object of each kind spread over two slots. Its registers number
// only eight, so the indexes MaximalConfigXml uses, such as 32 and 48, do not exist here.
std::vector<FixtureSlot> AllKindsStoreLayout()
{
    FixtureSlot main;
    main.slot = 0;
    main.di = {0, 0, 1, 1};
    main.dout = {0, 1};
    main.relay = {0, 1};
    main.ai = {5, 7};
    main.ao = {0};
    main.rtd = {0};
    main.tc = {1};
    main.virtualChannels = 1;
    main.wir = main.fir = main.bir = main.dwir = 2;
    main.serial = {4, 1};
    main.initialCount = 7;
    FixtureSlot expansion;
    expansion.slot = 1;
    expansion.di = {0, 0};
    expansion.dio = {0, 1, 2, 3};
    return {main, expansion};
}

// Slot 0 plus one identical module for each expansion, numbered from 1. Keep expansions at 255 or
// below, because the slot number is narrowed to eight bits. Zero gives the main slot alone.
std::vector<FixtureSlot> LargeStoreLayout(int expansions)
{
    FixtureSlot main;
    main.slot = 0;
    main.di = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    main.dout = {0, 0, 0, 0, 0, 0, 1, 1};
    main.relay = {0, 0, 0, 0, 0, 0, 1, 1};
    main.ai = {5, 5, 5, 5, 6, 6, 6, 7};
    main.ao = {0, 0, 1, 1};
    main.rtd = {0, 1, 2, 3};
    main.tc = {0, 1, 2, 3};
    main.virtualChannels = 8;
    main.wir = main.fir = main.bir = main.dwir = 16;
    main.serial = std::vector<uint8_t>(16, 4);
    std::vector<FixtureSlot> slots{main};
    for (int e = 1; e <= expansions; ++e) {
        FixtureSlot module;
        module.slot = static_cast<uint8_t>(e);
        module.di = std::vector<uint8_t>(8, 0);
        // Indexes 0-7 are subtype 0 and 8-15 subtype 1, which is why the generated rules address
        // this module's counters as 8 + i.
        module.di.insert(module.di.end(), 8, 1);
        module.dout = std::vector<uint8_t>(16, 0);
        module.relay = std::vector<uint8_t>(8, 0);
        module.ai = std::vector<uint8_t>(8, 5);
        slots.push_back(module);
    }
    return slots;
}

// Each rule gets eight condition groups, eight then groups and eight else groups. If there are
// rules, timers and schedules must both be above zero, since the rule number is taken modulo each.
// Every Qty attribute has to match the number of elements its loop writes.
std::string MaximalConfigXml(const RuleLimits& limits)
{
    const int rules = limits.rules;
    std::string out;
    out.reserve(1 << 20);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project ConfigVersion=\"2.1\">\n<Product>\n"
           "<ServiceConfiguration>\n<Tapflow>\n<TimeScheduler>\n";
    Append(out, "<Timer Qty=\"%d\">\n", limits.timers);
    for (int t = 0; t < limits.timers; ++t)
        Append(out, "<countdown index=\"%d\" ID=\"Timer%d\" type=\"0\" setTimeSeconds=\"%d\" enable=\"%d\"/>\n", t, t,
               10 + t, t % 2);
    Append(out, "</Timer>\n<Schedule Qty=\"%d\">\n", limits.schedules);
    // Schedule indexes start at 100 because timers and schedules are both addressed through data
    // type 6000. More than 100 timers would make the numbers overlap. Even entries are periodic
    // and odd ones holidays, with weekPeriod cycling within 1 to 3: entries 0, 2 and 4 get 1, 3
    // and 2.
    for (int s = 0; s < limits.schedules; ++s) {
        if (s % 2 == 0) {
            Append(out, "<periodic index=\"%d\" ID=\"Schedule%d\" type=\"2\" startDateSec=\"1767222000\" endDateSec=\"0\" "
                        "weekPeriod=\"%d\" weekMask=\"62\" startHour=\"08\" startMin=\"00\" startSec=\"00\" endHour=\"17\" "
                        "endMin=\"00\" endSec=\"00\"><UIInformation EndMethod=\"0\" EndAfterCount=\"1\"/></periodic>\n",
                   100 + s, s, 1 + s % 3);
        } else {
            Append(out, "<holiday index=\"%d\" ID=\"Holiday%d\" type=\"1\" qty=\"10\">\n", 100 + s, s);
            for (int d = 0; d < 10; ++d)
                Append(out, "<day index=\"%d\" startMonth=\"%d\" startDay=\"1\" startHour=\"0\" startMin=\"00\" "
                            "startSec=\"00\" endMonth=\"%d\" endDay=\"2\" endHour=\"23\" endMin=\"59\" endSec=\"59\"/>\n",
                       d, d + 1, d + 1);
            out += "</holiday>\n";
        }
    }
    out += "</Schedule>\n</TimeScheduler>\n";

    Append(out, "<Trigger_Group Qty=\"%d\">\n", rules * 8);
    for (int r = 0; r < rules; ++r) {
        const int g = r * 8;
        // Keeps channel numbers within 0-7, which LargeStoreLayout provides for the kinds used
        // here. Rule 9 owns groups 72-79 and reuses channel 1.
        const int i = r % 8;
        // The temporary string behind c_str() lives until the full call ends, so the pointer stays
        // valid while the group is formatted.
        AppendCondition(out, g + 0, Event(0, i, 0, 0).c_str());                // DI on
        AppendCondition(out, g + 1, Compare(0, i, 4, 3, "12.500000").c_str());  // AI above
        AppendCondition(out, g + 2, Compare(0, i, 8, 2, "5").c_str());          // register equal
        AppendCondition(out, g + 3, Event(0, r % limits.timers, 6000, 5).c_str()); // timer expired
        AppendCondition(out, g + 4, Event(0, 100 + r % limits.schedules, 6000, 6).c_str()); // schedule
        AppendCondition(out, g + 5, Event(1, i, 3, 4).c_str());                 // relay change
        AppendCondition(out, g + 6, CompareObject(1, 8 + i, 0, 0, i, 4, 4).c_str()); // counter >= AI
        AppendCondition(out, g + 7, Event(0, 32 + i, 8, 3).c_str());            // BIR rises
    }
    out += "</Trigger_Group>\n";

    // Action groups have their own numbering from 0. The first rules * 8 are the then groups,
    // followed by as many else groups. With 10 rules, rule 3 owns 24-31 for then and 104-111 for
    // else.
    Append(out, "<Event_Group Qty=\"%d\">\n", rules * 16);
    for (int r = 0; r < rules; ++r) {
        const int g = r * 8;
        const int i = r % 8;
        char snmp[32], mail[32];
        // The digit after %d is literal text, giving each kind its own ending: rule 3 yields
        // Trap30 and Mail32, and later Message31 and Profile36.
        snprintf(snmp, sizeof snmp, "Trap%d0", r);
        snprintf(mail, sizeof mail, "Mail%d2", r);
        AppendAction(out, g + 0, Device(1, i, 1, 0, "0").c_str());           // DO on
        AppendAction(out, g + 1, Device(0, i, 3, 1, "0").c_str());           // relay off
        AppendAction(out, g + 2, Device(0, i, 8, 6, "1234").c_str());        // WIR set
        AppendAction(out, g + 3, Device(0, 16 + i, 8, 8, "2.500").c_str());  // FIR set
        AppendAction(out, g + 4, Device(0, r % limits.timers, 6000, 2, "0").c_str()); // timer start
        AppendAction(out, g + 5, Device(1, 8 + i, 0, 2, "0").c_str());       // counter start
        AppendAction(out, g + 6, Message(3, snmp, 0, 60).c_str());           // SNMP trap
        AppendAction(out, g + 7, Message(3, mail, 0, 0).c_str());            // e-mail
    }
    for (int r = 0; r < rules; ++r) {
        const int g = rules * 8 + r * 8;
        const int i = r % 8;
        char tcp[32], profile[32];
        snprintf(tcp, sizeof tcp, "Message%d1", r);
        snprintf(profile, sizeof profile, "Profile%d6", r);
        AppendAction(out, g + 0, Device(1, i, 1, 1, "0").c_str());           // DO off
        AppendAction(out, g + 1, Device(0, i, 3, 0, "0").c_str());           // relay on
        AppendAction(out, g + 2, Device(1, 8 + i, 0, 4, "0").c_str());       // counter reset
        AppendAction(out, g + 3, Device(0, r % limits.timers, 6000, 3, "0").c_str()); // timer stop
        AppendAction(out, g + 4, Object("<Object index=\"0\" type=\"4\" slot=\"0\" dataID=\"%s\" dataType=\"0\" "
                                        "action=\"2\" constant=\"0\" servicePeriod=\"0\"/>",
                                        profile)
                                     .c_str());                                 // data log start
        // Modulo 4 rather than 8, since the main slot has four analog outputs.
        AppendAction(out, g + 5, Device(0, i % 4, 5, 8, "10.000").c_str());  // AO set
        AppendAction(out, g + 6, Device(0, 48 + i, 8, 6, "70000").c_str());  // DWIR set
        AppendAction(out, g + 7, Message(3, tcp, 0, 30).c_str());            // TCP/UDP message
    }
    out += "</Event_Group>\n";

    Append(out, "<Rule_list Qty=\"%d\">\n", rules);
    for (int r = 0; r < rules; ++r) {
        // These three bases must repeat the arithmetic of the loops above, or a rule would list
        // another rule's groups. g and t are equal but point into different lists: triggers and
        // actions.
        const int g = r * 8;
        const int t = r * 8;
        const int e = rules * 8 + r * 8;
        Append(out, "<Rule index=\"%d\">\n", r);
        // Four paths cover all eight conditions. The first two share three groups and differ in
        // the last, so rule 1 gives "8,9,10,11", "8,9,10,12", "13,14" and "N15".
        Append(out, "<if usedGrpQty=\"8\" usedGrpList=\"%d,%d,%d,%d,%d,%d,%d,%d\" Qty=\"4\" path0=\"%d,%d,%d,%d\" "
                    "path1=\"%d,%d,%d,%d\" path2=\"%d,%d\" path3=\"N%d\"/>\n",
               g, g + 1, g + 2, g + 3, g + 4, g + 5, g + 6, g + 7, g, g + 1, g + 2, g + 3, g, g + 1, g + 2, g + 4,
               g + 5, g + 6, g + 7);
        Append(out, "<then usedGrpQty=\"8\" usedGrpList=\"%d,%d,%d,%d,%d,%d,%d,%d\" Qty=\"0\" path0=\"0\"/>\n", t,
               t + 1, t + 2, t + 3, t + 4, t + 5, t + 6, t + 7);
        Append(out, "<else usedGrpQty=\"8\" usedGrpList=\"%d,%d,%d,%d,%d,%d,%d,%d\" Qty=\"0\" path0=\"0\"/>\n", e,
               e + 1, e + 2, e + 3, e + 4, e + 5, e + 6, e + 7);
        // Gate IDs follow (LayerIndex - 1) * 8 + DeepIndex, so layer 2, position 1 is 9 and layer
        // 3 starts at 16. GateQty must equal the number of entries.
        Append(out, "<MetaData><Gate_Group GateQty=\"7\">"
                    "<Group RuleID=\"%d\" GateID=\"0\" LayerIndex=\"1\" DeepIndex=\"0\" LogicType=\"0\"/>"
                    "<Group RuleID=\"%d\" GateID=\"1\" LayerIndex=\"1\" DeepIndex=\"1\" LogicType=\"1\"/>"
                    "<Group RuleID=\"%d\" GateID=\"2\" LayerIndex=\"1\" DeepIndex=\"2\" LogicType=\"0\"/>"
                    "<Group RuleID=\"%d\" GateID=\"3\" LayerIndex=\"1\" DeepIndex=\"3\" LogicType=\"2\"/>"
                    "<Group RuleID=\"%d\" GateID=\"8\" LayerIndex=\"2\" DeepIndex=\"0\" LogicType=\"0\"/>"
                    "<Group RuleID=\"%d\" GateID=\"9\" LayerIndex=\"2\" DeepIndex=\"1\" LogicType=\"1\"/>"
                    "<Group RuleID=\"%d\" GateID=\"16\" LayerIndex=\"3\" DeepIndex=\"0\" LogicType=\"1\"/>"
                    "</Gate_Group></MetaData>\n</Rule>\n",
               r, r, r, r, r, r, r);
    }
    out += "</Rule_list>\n";
    Append(out, "<MetaData><Valid_Rule Qty=\"%d\"/></MetaData>\n", rules);
    out += "</Tapflow>\n</ServiceConfiguration>\n</Product>\n</Project>\n";
    return out;
}

// Replaces any existing file; a failed write can leave a partial one behind. Binary mode keeps
// newlines as single bytes on every platform. Empty text succeeds and leaves an empty file.
bool WriteTextFile(const std::string& path, const std::string& text)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the expression so the file is closed even after a short write. Its
    // result matters because buffered data may only reach the disk at this point.
    return fclose(file) == 0 && ok;
}
