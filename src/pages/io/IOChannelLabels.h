#pragma once
// The labels the I/O channel pages show for codes stored in a channel record: the terminal kind,
// the AI and AO ranges, the RTD and TC sensors and units and the virtual channel functions, each
// as a table of {code, string id} in the order the pages' lists offer them. A code without a row
// has no label (-1), and its cell stays empty.

#include <QString>

#include <span>

struct CodeLabel {
    int code;
    int stringId;
};

// Choices whose code is "Disabled" in the analog mode lists.
inline constexpr int kDisabledCode = -1;
inline constexpr int kDisabledLabelId = 2119;
inline constexpr int kEnabledLabelId = 2118;

// The string id of the label of a terminal kind (IoKind 0 to 8); -1 for any other.
int IoTypeLabelId(int ioKind);

std::span<const CodeLabel> AiRangeLabels();
std::span<const CodeLabel> AoRangeLabels();
std::span<const CodeLabel> RtdSensorLabels();
std::span<const CodeLabel> TcSensorLabels();
std::span<const CodeLabel> RtdUnitLabels();
std::span<const CodeLabel> TcUnitLabels();
std::span<const CodeLabel> VcFunctionLabels();

// The string id of the code's row in the table; -1 when the table has none.
int LabelIdOf(std::span<const CodeLabel> table, int code);
// The code's label text; empty when the table has no row for it.
QString LabelOf(std::span<const CodeLabel> table, int code);

// Whether a virtual channel function keeps its interval in the "Interval (min(s))" column
// (maximum, minimum, average); the others, and codes without a row, use the sampling time.
bool VcFunctionUsesInterval(int operation);
