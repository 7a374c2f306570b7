/*
 * Turns the rule part of a configuration tree into the flat tables a rule cycle works on, and
 * frees them again. TF_ParseConfig walks four sections in turn, and each walk hands the elements
 * it meets, parents before children, to that section's callback. A callback sees one element at a
 * time, so a SectionState remembers which group or rule the next children belong to. Records are
 * filled from attributes by position, not by name. A refused count or index turns the remaining
 * group and rule callbacks into no-ops, and the whole load is then dropped.
 */
#include "TapflowEngine.h"

#include "DataCenter.h"
#include "TapflowParse.h"
#include "TapflowScheduler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

TFRuleTables g_tables;
// Set only at the end of a load that was not refused. Until then TF_Reset does nothing, so a
// refused load has to free its own tables.
bool g_loaded = false;

TFEventCallback g_eventCallback = nullptr;
void* g_eventContext = nullptr;
TFActionCallback g_actionCallback = nullptr;
void* g_actionWindow = nullptr;

// Where the element walk of a section stands.
struct SectionState {
    bool tableSeen;       // the count element made the group or rule array
    TFEngineGroup* group; // current group, or null
    TFEngineRule* rule;   // current rule, or null
};
// Trigger and event groups share one parser, so each section keeps its own state. The pointers in
// it lead into the tables and must be cleared whenever these are freed.
SectionState g_triggerState;
SectionState g_eventState;
SectionState g_ruleState;

// Given to mxmlLoadFile so that a text stays one string with its spaces; mxml would otherwise
// split it into words.
mxml_type_t OpaqueType(mxml_node_t*)
{
    return MXML_OPAQUE;
}

bool IsNamed(mxml_node_t* element, const char* name)
{
    const char* elementName = mxmlGetElement(element);
    return elementName && strcmp(elementName, name) == 0;
}

void FreePaths(TFEnginePath* paths, uint32_t count)
{
    for (uint32_t i = 0; i < count && paths; ++i)
        free(paths[i].terms);
    free(paths);
}

void FreePayload(TFEngineObject* object)
{
    if (!object->payload)
        return;
    // objectType decides which record the payload is, so it must still be the type the payload was
    // built for. Texts that were never set are null, which free accepts.
    switch (object->objectType) {
    case TF_OBJ_CONDITION:
        free(static_cast<TFLogicCondition*>(object->payload)->text);
        break;
    case TF_OBJ_REPEAT_MESSAGE:
        free(static_cast<TFRepeatMessage*>(object->payload)->text);
        break;
    case TF_OBJ_MESSAGE:
    case TF_OBJ_STATUS_MESSAGE:
        free(static_cast<TFMessageAction*>(object->payload)->text);
        break;
    default:
        break;
    }
    free(object->payload);
    object->payload = nullptr;
}

void FreeObjects(TFEngineGroup* group)
{
    for (uint32_t i = 0; i < group->objectCount && group->objects; ++i)
        FreePayload(&group->objects[i]);
    free(group->objects);
    // Leaves a valid empty group, because a second Object_list in the same group frees the first
    // one's objects and then fills the group again.
    group->objects = nullptr;
    group->objectCount = 0;
    group->hasObjects = 0;
}

void FreeGroups(TFEngineGroup* groups, uint32_t count)
{
    for (uint32_t i = 0; i < count && groups; ++i) {
        FreeObjects(&groups[i]);
        FreePaths(groups[i].paths, groups[i].pathCount);
    }
    free(groups);
}

void FreePart(TFEnginePart* part)
{
    if (!part)
        return;
    free(part->usedGroups);
    FreePaths(part->paths, part->pathCount);
    free(part);
}

void FreeRules(TFEngineRule* rules, uint32_t count)
{
    for (uint32_t i = 0; i < count && rules; ++i) {
        FreePart(rules[i].ifPart);
        FreePart(rules[i].thenPart);
        FreePart(rules[i].elsePart);
    }
    free(rules);
}

void FreeTables()
{
    FreeGroups(g_tables.triggerGroups, g_tables.triggerGroupCount);
    FreeGroups(g_tables.eventGroups, g_tables.eventGroupCount);
    FreeRules(g_tables.rules, g_tables.ruleCount);
    // Zeroing the tables makes a repeated call harmless to them, since every count is 0 and every
    // array null. The section states go too, as their group and rule pointers now lead into freed
    // memory.
    g_tables = TFRuleTables{};
    TF_FreeTimeUnits();
    TF_FreeTimeUnitTable();
    g_triggerState = SectionState{};
    g_eventState = SectionState{};
    g_ruleState = SectionState{};
}

// One comma-separated list token: an optional "N" marks negation; at most three digits name
// an index, anything else names nothing.
TFPathTerm ParseTerm(const char* token, size_t length)
{
    // "N12" gives a negated 12, and "1234" gives TF_NO_ENTRY for having four digits. Spaces are
    // skipped even between digits, so "1 2" reads as 12. The N may stand anywhere, and the
    // negation is kept even when the index names nothing.
    TFPathTerm term{0, 0};
    uint32_t digits = 0;
    bool other = false;
    for (size_t i = 0; i < length; ++i) {
        char c = token[i];
        if (c == 'N')
            term.negated = 1;
        else if (c >= '0' && c <= '9') {
            term.index = term.index * 10 + static_cast<uint32_t>(c - '0');
            ++digits;
        } else if (c != ' ')
            other = true;
    }
    if (digits == 0 || digits > 3 || other)
        term.index = TF_NO_ENTRY;
    return term;
}

// Splits a list at its commas; an empty text gives no terms.
uint32_t ParseTerms(const char* text, TFPathTerm** terms)
{
    *terms = nullptr;
    if (!text || !*text)
        return 0;
    // One term more than there are commas: "0,N1,,2" has three commas and gives four terms, the
    // third naming nothing. The loop below cuts at the same commas and at the end of the text, so
    // it fills exactly this many.
    uint32_t count = 1;
    for (const char* p = text; *p; ++p)
        count += *p == ',' ? 1 : 0;
    *terms = static_cast<TFPathTerm*>(calloc(count, sizeof(TFPathTerm)));
    uint32_t n = 0;
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == ',' || *p == '\0') {
            (*terms)[n++] = ParseTerm(start, static_cast<size_t>(p - start));
            if (*p == '\0')
                break;
            start = p + 1;
        }
    }
    return count;
}

// count paths from the attributes at first, first + 1, ...; only the paths present are read.
uint32_t ParsePaths(mxml_node_t* element, int first, uint32_t count, TFEnginePath** paths)
{
    *paths = nullptr;
    // Caps the declared count by the attributes really there. A Path that declares 5 but carries
    // two lists has three attributes; with first = 1 that leaves 2, so two paths are made and no
    // attribute past the end is read.
    int present = mxmlElementGetAttrCount(element) - first;
    if (present <= 0 || count == 0)
        return 0;
    if (count > static_cast<uint32_t>(present))
        count = static_cast<uint32_t>(present);
    *paths = static_cast<TFEnginePath*>(calloc(count, sizeof(TFEnginePath)));
    for (uint32_t i = 0; i < count; ++i)
        (*paths)[i].termCount = ParseTerms(TF_AttrText(element, first + static_cast<int>(i)), &(*paths)[i].terms);
    return count;
}

void* BuildCondition(mxml_node_t* element)
{
    auto* condition = static_cast<TFLogicCondition*>(calloc(1, sizeof(TFLogicCondition)));
    condition->conditionType = TF_AttrUnsigned(element, 5);
    condition->slot = condition->conditionType == 8 ? 0 : TF_AttrUnsigned(element, 2);
    condition->dataType = TF_AttrDataType(element, 4);
    // Attribute 3 is a text for these three types and a number for all others. The member not used
    // stays zero or null from calloc, which FreePayload relies on when it frees the text.
    uint32_t type = condition->conditionType;
    if (type == 12 || type == 13 || type == 15)
        condition->text = TF_CopyText(TF_AttrText(element, 3));
    else
        condition->index = TF_AttrUnsigned(element, 3);
    return condition;
}

// The constant's form follows the first operand's data type as the store holds it now.
void ReadConstant(TFComparison* comparison, mxml_node_t* element)
{
    comparison->constantKind = TF_CONST_NONE;
    // The store takes an 8-bit slot and a 16-bit index. Without this check the casts below would
    // wrap, and slot 256 would read the object in slot 0.
    if (comparison->slot > 0xFF || comparison->index > 0xFFFF)
        return;
    DataCenterValue value{};
    int rc = DataCenter_GetValues(static_cast<uint8_t>(comparison->slot), comparison->dataType,
                                  static_cast<uint16_t>(comparison->index), 1, &value);
    // Only the data type is wanted, so it is copied out before the value's text is released. The
    // release comes before the result check so that both outcomes pass through it.
    uint8_t dataType = value.dataType;
    DataCenter_FreeTexts(&value, 1);
    if (rc != 0)
        return;
    // Any data type outside these two cases, like a failed read, leaves the constant at
    // TF_CONST_NONE with the attribute unread.
    if (dataType == DATACENTER_DT_FLOAT) {
        comparison->constantKind = TF_CONST_FLOAT;
        comparison->constantFloat = TF_AttrFloat(element, 9);
    } else if (dataType >= DATACENTER_DT_UINT8 && dataType <= DATACENTER_DT_INT32) {
        comparison->constantKind = TF_CONST_INTEGER;
        comparison->constant = TF_AttrInteger(element, 9);
    }
}

void* BuildComparison(mxml_node_t* element)
{
    auto* comparison = static_cast<TFComparison*>(calloc(1, sizeof(TFComparison)));
    comparison->slot = TF_AttrUnsigned(element, 2);
    comparison->index = TF_AttrUnsigned(element, 3);
    comparison->dataType = TF_AttrDataType(element, 4);
    comparison->compSlot = TF_AttrUnsigned(element, 5);
    comparison->compIndex = TF_AttrUnsigned(element, 6);
    comparison->compDataType = TF_AttrDataType(element, 7);
    comparison->operand = TF_AttrUnsigned(element, 8);
    comparison->compKind = TF_AttrUnsigned(element, 10);
    // Must follow the first operand's slot, index and data type, which it uses to look the object
    // up in the store.
    ReadConstant(comparison, element);
    // Kind 3 has no second object: attribute 6 is read again as a float, and compSlot is cleared
    // because it serves as the state, which has to start at 0, armed.
    if (comparison->compKind == 3) {
        comparison->compSlot = 0;
        comparison->hysteresis = TF_AttrFloat(element, 6);
    }
    return comparison;
}

void* BuildSetAction(mxml_node_t* element)
{
    auto* action = static_cast<TFSetAction*>(calloc(1, sizeof(TFSetAction)));
    action->slot = TF_AttrUnsigned(element, 2);
    action->index = TF_AttrUnsigned(element, 3);
    action->dataType = TF_AttrDataType(element, 4);
    action->action = TF_AttrUnsigned(element, 5);
    // Action 8 keeps the float's bit pattern in the integer member, so 1.5 is stored as
    // 0x3FC00000; a plain assignment would cut it to 1. Actions other than 6, 7 and 8 leave the
    // value 0.
    if (action->action == 8) {
        float value = TF_AttrFloat(element, 6);
        memcpy(&action->value, &value, sizeof value);
    } else if (action->action == 6 || action->action == 7) {
        action->value = TF_AttrUnsigned(element, 6);
    }
    return action;
}

void* BuildRepeatMessage(mxml_node_t* element)
{
    // calloc leaves hasRun at 0, which marks lastCycle as not yet meaningful.
    auto* message = static_cast<TFRepeatMessage*>(calloc(1, sizeof(TFRepeatMessage)));
    message->servicePeriod = TF_AttrUnsigned(element, 7);
    message->text = TF_CopyText(TF_AttrText(element, 3));
    return message;
}

void* BuildMessage(mxml_node_t* element)
{
    auto* message = static_cast<TFMessageAction*>(calloc(1, sizeof(TFMessageAction)));
    message->kind = static_cast<int32_t>(TF_AttrInteger(element, 5));
    message->text = TF_CopyText(TF_AttrText(element, 3));
    return message;
}

void BuildObject(TFEngineObject* object, uint32_t objectType, mxml_node_t* element)
{
    // Has to run before objectType changes, since the old type selects how the old payload is
    // freed. An Object element that repeats an index thus replaces the earlier one.
    FreePayload(object);
    object->objectType = objectType;
    object->result = 0;
    switch (objectType) {
    case TF_OBJ_CONDITION: object->payload = BuildCondition(element); break;
    case TF_OBJ_COMPARISON: object->payload = BuildComparison(element); break;
    case TF_OBJ_SET_ACTION: object->payload = BuildSetAction(element); break;
    case TF_OBJ_REPEAT_MESSAGE: object->payload = BuildRepeatMessage(element); break;
    case TF_OBJ_MESSAGE:
    case TF_OBJ_STATUS_MESSAGE: object->payload = BuildMessage(element); break;
    case TF_OBJ_NOTHING: break;
    default: printf("[Tapflow]undefined trigger object type\r\n"); break;
    }
}

// The element callback of both group sections, on the table named by count and groups.
int OnGroupElement(mxml_node_t* element, const char* sectionName, uint32_t* count, TFEngineGroup** groups,
                   SectionState* state)
{
    // TF_WalkElements ignores what a callback returns, so a refusal cannot stop the walk. This
    // test makes the rest of it do nothing instead.
    if (TF_IsRefused())
        return 1;
    if (IsNamed(element, sectionName)) {
        if (mxmlElementGetAttrCount(element) != 1)
            return 1;
        uint32_t n = 0;
        if (!TF_ReadCount(element, 0, &n))
            return 1;
        // A repeated section element replaces the table, and the fresh state drops the pointer to
        // a group in the old array. Asking calloc for at least one entry avoids a zero-size
        // request, whose result may be null.
        FreeGroups(*groups, *count);
        *groups = static_cast<TFEngineGroup*>(calloc(n ? n : 1, sizeof(TFEngineGroup)));
        *count = n;
        *state = SectionState{true, nullptr, nullptr};
        return 0;
    }
    if (IsNamed(element, "Group")) {
        uint32_t index = 0;
        // Cleared before the checks, so that the children of a Group that is turned away are
        // ignored and do not land in the group before it.
        state->group = nullptr;
        if (!state->tableSeen || !TF_ReadIndex(element, 0, *count, &index))
            return 1;
        TFEngineGroup* group = &(*groups)[index];
        group->index = index;
        group->type = static_cast<int32_t>(TF_AttrInteger(element, 1));
        group->result = 0;
        group->present = 1;
        state->group = group;
        return 0;
    }
    TFEngineGroup* group = state->group;
    if (!group)
        return 1;
    if (IsNamed(element, "Object_list")) {
        uint32_t n = 0;
        if (!TF_ReadCount(element, 0, &n))
            return 1;
        FreeObjects(group);
        group->objects = static_cast<TFEngineObject*>(calloc(n ? n : 1, sizeof(TFEngineObject)));
        group->objectCount = n;
        group->hasObjects = 1;
        return 0;
    }
    if (IsNamed(element, "Object")) {
        uint32_t index = 0;
        // hasObjects is tested first: an Object without a list before it is merely skipped, while
        // an index at or beyond the list's count refuses the whole configuration.
        if (!group->hasObjects || !TF_ReadIndex(element, 0, group->objectCount, &index))
            return 1;
        BuildObject(&group->objects[index], TF_AttrUnsigned(element, 1), element);
        return 0;
    }
    if (IsNamed(element, "Path")) {
        uint32_t n = 0;
        if (!TF_ReadCount(element, 0, &n))
            return 1;
        FreePaths(group->paths, group->pathCount);
        // Attribute 0 is the number of paths and the lists start at attribute 1.
        group->pathCount = ParsePaths(element, 1, n, &group->paths);
        return 0;
    }
    return 1;
}

// usedGrpList into part->usedGroups (usedGroupCount entries, TF_NO_ENTRY where none is listed).
void ParseUsedGroups(TFEnginePart* part, const char* list)
{
    for (uint32_t i = 0; i < part->usedGroupCount; ++i)
        part->usedGroups[i] = TF_NO_ENTRY;
    if (!list || !*list) {
        printf("[Tapflow]Empty logic content\r\n");
        return;
    }
    TFPathTerm* terms = nullptr;
    uint32_t listed = ParseTerms(list, &terms);
    // With a count of 4 the list "0,N3,5" gives 0, TF_NO_ENTRY, 5, TF_NO_ENTRY, and the mismatch
    // of 3 and 4 is reported below. A negated group counts as naming nothing, and entries beyond
    // the count are dropped. Indexes are stored as written, not compared with the group tables
    // here.
    for (uint32_t i = 0; i < listed && i < part->usedGroupCount; ++i)
        part->usedGroups[i] = terms[i].negated ? TF_NO_ENTRY : terms[i].index;
    free(terms);
    if (listed != part->usedGroupCount)
        printf("[Tapflow]xml parser error, abnormal used group number!!!  ");
}

int OnPartElement(mxml_node_t* element, int32_t kind)
{
    TFEngineRule* rule = g_ruleState.rule;
    if (!rule)
        return 1;
    uint32_t used = 0;
    // Both counts are read before anything is allocated, so leaving here loses no memory and keeps
    // the rule's earlier part.
    uint32_t paths = 0;
    if (!TF_ReadCount(element, 0, &used) || !TF_ReadCount(element, 2, &paths))
        return 1;
    auto* part = static_cast<TFEnginePart*>(calloc(1, sizeof(TFEnginePart)));
    part->kind = kind;
    part->usedGroupCount = used;
    // An if part gets an array even for 0 groups, and an empty list is then reported. A then or
    // else part without groups is ordinary: usedGroups stays null and nothing is printed.
    if (kind == TF_PART_IF || used != 0) {
        part->usedGroups = static_cast<uint32_t*>(calloc(used ? used : 1, sizeof(uint32_t)));
        ParseUsedGroups(part, TF_AttrText(element, 1));
    }
    part->pathCount = ParsePaths(element, 3, paths, &part->paths);
    TFEnginePart** slot = kind == TF_PART_IF ? &rule->ifPart : kind == TF_PART_THEN ? &rule->thenPart : &rule->elsePart;
    // A second element of the same kind in one rule replaces the first.
    FreePart(*slot);
    *slot = part;
    return 0;
}

} // namespace

void TF_CallActionCallback(uint32_t key, int action)
{
    if (g_actionCallback)
        g_actionCallback(key, action, g_actionWindow);
}

TFEventCallback TF_CurrentEventCallback(void** context)
{
    *context = g_eventContext;
    return g_eventCallback;
}

mxml_node_t* TF_LoadConfigFile(const char* path)
{
    FILE* file = path ? fopen(path, "rb") : nullptr;
    if (!file) {
        printf("config file:%s", path ? path : "");
        // Standard output is buffered, so it is flushed to come out ahead of perror's text on
        // standard error.
        fflush(stdout);
        perror("fopen config file err");
        return nullptr;
    }
    mxml_node_t* tree = mxmlLoadFile(nullptr, file, OpaqueType);
    fclose(file);
    return tree;
}

void TF_FreeConfigTree(mxml_node_t* tree)
{
    if (tree)
        mxmlDelete(tree);
}

mxml_node_t* TF_WalkToSection(mxml_node_t* tree, const char* path, TFElementCallback callback)
{
    if (!tree || !path)
        return nullptr;
    mxml_node_t* found = nullptr;
    const char* name = path;
    while (*name) {
        const char* end = strchr(name, ':');
        // A closing colon, as in "Project:Product:", leaves an empty rest that ends the loop, and
        // empty names between colons are skipped. Names must agree in length as well as in
        // characters, so "Rule" does not match "Rule_list".
        size_t length = end ? static_cast<size_t>(end - name) : strlen(name);
        if (length > 0) {
            mxml_node_t* match = nullptr;
            // The first name may be the top itself, when the file has no declaration.
            if (!found && mxmlGetType(tree) == MXML_ELEMENT) {
                const char* topName = mxmlGetElement(tree);
                if (topName && strlen(topName) == length && strncmp(topName, name, length) == 0)
                    match = tree;
            }
            mxml_node_t* parent = found ? found : tree;
            // The first child with the name is taken for good; a later sibling of the same name is
            // not tried if the rest of the path is missing below the first. The loop is passed
            // over when the top itself matched.
            for (mxml_node_t* child = mxmlGetFirstChild(parent); child && !match; child = mxmlGetNextSibling(child)) {
                const char* childName = mxmlGetType(child) == MXML_ELEMENT ? mxmlGetElement(child) : nullptr;
                if (childName && strlen(childName) == length && strncmp(childName, name, length) == 0)
                    match = child;
            }
            if (!match)
                return nullptr;
            found = match;
        }
        if (!end)
            break;
        name = end + 1;
    }
    if (!found)
        return nullptr;
    if (callback)
        TF_WalkElements(found, callback);
    return found;
}

void TF_WalkElements(mxml_node_t* element, TFElementCallback callback)
{
    // mxml's own walk keeps no stack, so a deeply nested file cannot exhaust ours.
    for (mxml_node_t* node = element; node; node = mxmlWalkNext(node, element, MXML_DESCEND)) {
        // Text nodes and the like are skipped. The walk goes on from node itself, so a callback
        // must not delete the element it is given.
        if (mxmlGetType(node) == MXML_ELEMENT)
            (void)callback(node);
    }
}

int TF_OnTriggerGroupElement(mxml_node_t* element)
{
    return OnGroupElement(element, "Trigger_Group", &g_tables.triggerGroupCount, &g_tables.triggerGroups,
                          &g_triggerState);
}

int TF_OnEventGroupElement(mxml_node_t* element)
{
    return OnGroupElement(element, "Event_Group", &g_tables.eventGroupCount, &g_tables.eventGroups, &g_eventState);
}

int TF_OnRuleListElement(mxml_node_t* element)
{
    if (TF_IsRefused())
        return 1;
    if (IsNamed(element, "Rule_list")) {
        uint32_t n = 0;
        if (!TF_ReadCount(element, 0, &n))
            return 1;
        FreeRules(g_tables.rules, g_tables.ruleCount);
        g_tables.rules = static_cast<TFEngineRule*>(calloc(n ? n : 1, sizeof(TFEngineRule)));
        g_tables.ruleCount = n;
        // Rules use only tableSeen and the rule pointer; the group pointer of this state stays
        // null.
        g_ruleState = SectionState{true, nullptr, nullptr};
        return 0;
    }
    if (IsNamed(element, "Rule")) {
        uint32_t index = 0;
        // As with groups, cleared first so that the parts of a rejected Rule cannot replace those
        // of the rule before it.
        g_ruleState.rule = nullptr;
        if (!g_ruleState.tableSeen || !TF_ReadIndex(element, 0, g_tables.ruleCount, &index))
            return 1;
        g_ruleState.rule = &g_tables.rules[index];
        g_ruleState.rule->index = index;
        return 0;
    }
    // Only the name is tested, not the depth: a part goes to the Rule element met last.
    if (IsNamed(element, "if"))
        return OnPartElement(element, TF_PART_IF);
    if (IsNamed(element, "then"))
        return OnPartElement(element, TF_PART_THEN);
    if (IsNamed(element, "else"))
        return OnPartElement(element, TF_PART_ELSE);
    return 1;
}

int TF_ParseConfig(mxml_node_t* tree)
{
    // Parsing over loaded tables would leave the earlier ones behind.
    TF_Reset();
    TF_ClearRefusal();
    // Comes after the reset, which frees the time-unit table of a loaded engine and would
    // otherwise free this new one.
    TF_NewTimeUnitTable();
    struct Section {
        const char* path;
        TFElementCallback callback;
        const char* missing;
    };
    static const Section sections[] = {
        {"Project:Product:ServiceConfiguration:Tapflow:Trigger_Group:", TF_OnTriggerGroupElement,
         "[Tapflow]trigger config parse error\r\n"},
        {"Project:Product:ServiceConfiguration:Tapflow:Event_Group:", TF_OnEventGroupElement,
         "[Tapflow]event config parse error\r\n"},
        {"Project:Product:ServiceConfiguration:Tapflow:Rule_list:", TF_OnRuleListElement,
         "[Tapflow]rule config parse error\r\n"},
        {"Project:Product:ServiceConfiguration:Tapflow:TimeScheduler:", TF_OnTimeSchedulerElement,
         "[Tapflow]time scheduler config parse error\r\n"},
    };
    int result = 0;
    for (const Section& section : sections) {
        if (!TF_WalkToSection(tree, section.path, section.callback)) {
            printf("%s", section.missing);
            // A missing section does not end the load; the sections after it are still read, and
            // only the return value tells of it.
            result = 1;
        }
        if (TF_IsRefused())
            break;
    }
    // TF_Reset would return at once here because g_loaded is still false, so the partly filled
    // tables are freed directly.
    if (TF_IsRefused()) {
        FreeTables();
        TF_ClearRefusal();
        return 1;
    }
    printf("[Tapflow]all tapflow config parsed OK!!!\r\n");
    // Also reached when a section was missing. The caller then gets 1 with the found sections
    // loaded; TF_IsLoaded tells this from a refusal, after which it gives 0.
    g_loaded = true;
    return result;
}

void TF_Reset(void)
{
    if (!g_loaded)
        return;
    FreeTables();
    g_loaded = false;
}

int TF_IsLoaded(void)
{
    return g_loaded ? 1 : 0;
}

TFRuleTables* TF_GetRuleList(void)
{
    // The address is the same for the whole run, but the arrays inside are freed by a reset or a
    // new load, so pointers to groups or rules must not be kept across either.
    return &g_tables;
}

int TF_SetEventCallback(TFEventCallback fn, void* context)
{
    // Only the context is checked. A null fn with a context that is not null is stored and so
    // takes the callback away.
    if (!context)
        return 1;
    g_eventCallback = fn;
    g_eventContext = context;
    return 0;
}

int TF_SetActionCallback(TFActionCallback fn, void* window)
{
    // The same rule as for the event callback; TF_CallActionCallback tests for a null function
    // before it calls.
    if (!window)
        return 1;
    g_actionCallback = fn;
    g_actionWindow = window;
    return 0;
}
