#pragma once
// The program's debug trace hook. Functions call it at their failure points with a format, the
// source file and the line; this build keeps no trace, so it does nothing. Qt-free.

void TraceLog(const char* format, const char* file, int line, ...);
