#pragma once
// Tapflow: the workstation's copy of the device's logic-rule engine. It loads the rule part of
// a saved configuration into flat tables and runs one rule cycle at a time against the
// DataCenter store and its own time scheduler (TapflowScheduler.h).
// Plain C interface over process-wide state; every call comes from the user-interface thread.
// Diagnostics go to standard output with the prefix "[Tapflow]".
//
// Evaluation results: 0 success, 1 an evaluation error (undefined object, condition or action
// type, no event callback for a message object, a refused data type, a restart of a store
// object), 2 a missing table entry (a null part, group or object payload, or a reference that
// names nothing), negative codes passed on from the store (DataCenter.h).

#include <mxml.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Object types of a group. */
enum {
    TF_OBJ_CONDITION = 0,
    TF_OBJ_COMPARISON = 1,
    TF_OBJ_SET_ACTION = 2,
    TF_OBJ_REPEAT_MESSAGE = 3,
    TF_OBJ_MESSAGE = 4,
    TF_OBJ_STATUS_MESSAGE = 5,
    TF_OBJ_NOTHING = 6
};

#define TF_TIMER_DATA_TYPE 6000u  /* a set action or condition aimed at a countdown */
#define TF_SET_DATA_TYPE_BOUND 54u /* counter and timer actions refuse data types from here on */
#define TF_MAX_COUNT 1000u        /* indexes are three-digit tokens: no count can be larger */
#define TF_NO_ENTRY 0xFFFFFFFFu   /* a reference that names nothing */

/* Condition (object type 0). */
typedef struct TFLogicCondition {
    uint32_t slot;
    uint32_t index;        /* object index, or the time-unit key of condition types 5 and 6 */
    char* text;            /* the command to wait for (condition types 12, 13, 15), else null */
    int32_t dataType;      /* a store type, or the queue type of condition types 12, 13, 15 */
    uint32_t conditionType;
    uint32_t previous;     /* previous value or latch */
    uint8_t result;
    uint32_t unitPosition; /* condition types 5 and 6: where the time unit was found last */
} TFLogicCondition;

/* Constant of a comparison, fixed at load by the first operand's data type. */
enum { TF_CONST_NONE = 0, TF_CONST_INTEGER = 1, TF_CONST_FLOAT = 2 };

/* Comparison (object type 1). */
typedef struct TFComparison {
    uint32_t slot;
    uint32_t index;
    int32_t dataType;
    uint32_t compSlot;     /* for comparand kind 3 the hysteresis state (0 armed, 1 fired) */
    uint32_t compIndex;
    int32_t compDataType;
    uint32_t operand;      /* 0 <, 1 <=, 2 =, 3 >, 4 >= */
    uint32_t compKind;     /* 0 constant, 1 percentage, 2 another object, 3 hysteresis */
    int constantKind;      /* TF_CONST_* */
    int64_t constant;      /* counters and DWORDs are written unsigned: 64 bits hold them all */
    float constantFloat;
    float hysteresis;
    uint8_t result;
} TFComparison;

/* Set action (object type 2). */
typedef struct TFSetAction {
    uint32_t slot;
    uint32_t index;        /* object index, or the countdown's key for TF_TIMER_DATA_TYPE */
    int32_t dataType;
    uint32_t action;       /* 0 ON, 1 OFF, 2 start, 3 stop, 4 reset, 5 restart, 6-8 set */
    uint32_t value;        /* actions 6 and 7: the integer; action 8: the float's bits */
    uint32_t unitPosition; /* TF_TIMER_DATA_TYPE: where the countdown was found last */
} TFSetAction;

/* Repeating message (object type 3). */
typedef struct TFRepeatMessage {
    uint32_t servicePeriod; /* seconds */
    uint32_t lastSend;      /* workstation seconds */
    char* text;
    uint32_t lastCycle;
    uint8_t hasRun;         /* lastCycle is meaningful */
} TFRepeatMessage;

/* Message and status actions (object types 4 and 5). */
typedef struct TFMessageAction {
    int32_t kind;
    char* text;
} TFMessageAction;

typedef struct TFEngineObject {
    uint32_t objectType;
    void* payload;          /* the type's record above; null for type 6 and unknown types */
    uint8_t result;
} TFEngineObject;

/* A term names an object of the group (group paths) or a group (rule-part paths). */
typedef struct TFPathTerm {
    uint8_t negated;
    uint32_t index;         /* TF_NO_ENTRY when the token named nothing */
} TFPathTerm;

typedef struct TFEnginePath {
    uint32_t termCount;
    TFPathTerm* terms;
} TFEnginePath;

typedef struct TFEngineGroup {
    int32_t type;           /* 0 trigger group, any other value an event group */
    uint32_t index;
    uint32_t objectCount;
    TFEngineObject* objects;
    uint32_t pathCount;
    TFEnginePath* paths;
    uint8_t result;
    uint8_t present;        /* a Group element filled this entry */
    uint8_t hasObjects;     /* an Object_list element made the object array */
} TFEngineGroup;

enum { TF_PART_IF = 0, TF_PART_THEN = 1, TF_PART_ELSE = 2 };

typedef struct TFEnginePart {
    uint32_t usedGroupCount;
    uint32_t* usedGroups;   /* group indexes; TF_NO_ENTRY where the list named nothing */
    uint32_t pathCount;
    TFEnginePath* paths;
    int32_t kind;           /* TF_PART_* */
    uint8_t result;
} TFEnginePart;

typedef struct TFEngineRule {
    uint32_t index;
    TFEnginePart* ifPart;   /* owned; null when the Rule element had no such child */
    TFEnginePart* thenPart;
    TFEnginePart* elsePart;
} TFEngineRule;

typedef struct TFRuleTables {
    uint32_t triggerGroupCount;
    TFEngineGroup* triggerGroups;
    uint32_t eventGroupCount;
    TFEngineGroup* eventGroups;
    uint32_t ruleCount;
    TFEngineRule* rules;
} TFRuleTables;

/* Called for repeating messages (kind 9) and message actions (their action attribute). */
typedef void (*TFEventCallback)(const char* text, int kind, void* context);
/* Called by every timer control with the countdown's key and the action. */
typedef void (*TFActionCallback)(uint32_t key, int action, void* window);

/* Loads a configuration file (UTF-8 path) with every text as an opaque string; the caller
   frees the tree with TF_FreeConfigTree. Null when the file cannot be opened or parsed. */
mxml_node_t* TF_LoadConfigFile(const char* path);
void TF_FreeConfigTree(mxml_node_t* tree);

/* Reads the four Tapflow sections (trigger groups, event groups, rules, time scheduler) into
   the tables. 0 when all four were found, 1 when one was missing or the configuration was
   refused (an index at or beyond its count, a count above TF_MAX_COUNT: then nothing stays
   loaded). A loaded engine is reset first. Store objects must be registered before: a
   comparison reads its first operand's data type to read its constant. */
int TF_ParseConfig(mxml_node_t* tree);
/* Frees every table and time unit; nothing when not loaded. The clock and callbacks stay. */
void TF_Reset(void);
int TF_IsLoaded(void);
TFRuleTables* TF_GetRuleList(void);

/* 1 (and nothing stored) when context is null, else 0. */
int TF_SetEventCallback(TFEventCallback fn, void* context);
/* 1 (and nothing stored) when window is null, else 0. */
int TF_SetActionCallback(TFActionCallback fn, void* window);

/* Finds the element at a colon-separated path of names, each among the children of the one
   before, and runs callback on it and on every element below it, depth first. Null (and no
   callback) when a name is missing. The top may itself be the first name's element. */
typedef int (*TFElementCallback)(mxml_node_t* element);
mxml_node_t* TF_WalkToSection(mxml_node_t* tree, const char* path, TFElementCallback callback);
void TF_WalkElements(mxml_node_t* element, TFElementCallback callback);

int TF_OnTriggerGroupElement(mxml_node_t* element);
int TF_OnEventGroupElement(mxml_node_t* element);
int TF_OnRuleListElement(mxml_node_t* element);

/* One rule cycle: clock and scheduler, queue marks, freeze, the cycle counter, every rule in
   order, commit, queue drop. */
void TF_RunCycle(void);
/* Rule cycles run since the program started; never reset. */
uint32_t TF_GetCycleCount(void);

int TF_EvaluateRule(TFEngineRule* rule);
int TF_EvaluatePart(TFEnginePart* part);
int TF_EvaluateGroup(TFEngineGroup* group);
int TF_EvaluateObject(TFEngineObject* object);
int TF_EvaluateCondition(TFLogicCondition* condition);
int TF_ExecuteSetAction(TFSetAction* action);

/* One operand of a comparison in its class: unsigned 8-bit (1), unsigned 32-bit (0, 2, 3),
   signed 32-bit (4) or float (5); constants are integers of any 64-bit value. */
typedef struct TFCompareOperand {
    int isFloat;
    int64_t integer;
    float real;
} TFCompareOperand;
/* 1 or 0; integer form unless either operand is a float. */
int TF_CompareValues(const TFCompareOperand* first, const TFCompareOperand* second, uint32_t operand);

#ifdef __cplusplus
}
#endif
