#pragma once
// The program's texts by string-table id, loaded once at start from a plain data file in the
// program folder (Lang/PlexaroEnu.txt): one "id<TAB>text" line each, '#' lines are comments,
// and \r \n \t \\ in a text stand for carriage return, line feed, tab and a backslash.
// Nothing but texts is ever read from it.

#include <QString>

// Replaces the table with the file's texts; false (and an empty table) when it cannot be read.
bool LoadStringTable(const QString& absolutePath);
// Lang/PlexaroEnu.txt in the program folder.
QString DefaultStringTablePath();
// The text of the id, or an empty text for an id the table does not hold.
QString LoadStr(int id);
int StringTableSize();
