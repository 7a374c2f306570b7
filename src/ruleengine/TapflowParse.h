#pragma once
// What the engine's loaders share: attribute values by position, numbers read the way the
// device reads them, and the one refusal of a configuration whose counts or indexes cannot be
// trusted. Internal to the rule engine.

#include "TapflowEngine.h"

#include <mxml.h>
#include <stdint.h>

// Leading decimal text in base 10 with an optional sign ("08" is 8); 0 when the text does not
// start with a number, saturated beyond 64 bits.
int64_t TF_ParseInteger(const char* text);
// Leading decimal fraction with '.' whatever the process locale; 0 when none.
float TF_ParseFloat(const char* text);

// The attribute at position (document order) of element; "" / 0 when there is none.
const char* TF_AttrText(mxml_node_t* element, int position);
int64_t TF_AttrInteger(mxml_node_t* element, int position);
uint32_t TF_AttrUnsigned(mxml_node_t* element, int position); // the low 32 bits
// A data type as the store calls take it: values outside int32 become -1, which every store
// call refuses, instead of wrapping onto a real type.
int32_t TF_AttrDataType(mxml_node_t* element, int position);
float TF_AttrFloat(mxml_node_t* element, int position);
char* TF_CopyText(const char* text); // malloc'ed copy

// The current parse refuses the configuration: prints one "[Tapflow]" line and every later
// element is skipped. Cleared by TF_ClearRefusal at the start of a parse.
void TF_Refuse(const char* element, const char* what, int64_t value, int64_t bound);
int TF_IsRefused(void);
void TF_ClearRefusal(void);
// A count read at position: refused (and false) when negative or above TF_MAX_COUNT.
bool TF_ReadCount(mxml_node_t* element, int position, uint32_t* count);
// An index read at position: refused (and false) when negative or at or beyond count.
bool TF_ReadIndex(mxml_node_t* element, int position, uint32_t count, uint32_t* index);

// The registered timer-action callback, when there is one.
void TF_CallActionCallback(uint32_t key, int action);
// The registered event callback and its context (null when none).
TFEventCallback TF_CurrentEventCallback(void** context);
