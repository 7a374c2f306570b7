#pragma once
// Progress of the device tools' file transfers, carried to the progress window through the
// progress bus, and the question the device-protocol library asks when the device already
// holds an identical file.

#include "TransferRecord.h"

#include <cstdint>

// Answers written into the state byte after the identical-file question.
constexpr uint8_t kTransferSendAgain = 0xF1;
constexpr uint8_t kTransferKeepFile = 0xF2;

// Hands the value (state in the high byte, percent in the low byte) to the progress window
// when one is registered; dropped otherwise. Any thread; never waits.
void ReportProgress(uint32_t value);

// The transfer callback of the device tools; workers also call it with records of their own.
// Always reports state << 8 | percent. For state 2 it then asks "do you want to over write the
// same file?" (OK/Cancel) through the prompter on the user-interface thread, waits for the
// answer and writes 0xF1 (OK) or 0xF2 (Cancel) into the state byte.
extern "C" void ProgressCallback(TransferProgress* progress, int size);
