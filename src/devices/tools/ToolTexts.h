#pragma once
// The texts of the tool pages by string-table id, with the program's own text for an id the
// table lacks.

#include <QString>

QString ToolText(int id, const char* builtIn);
