#pragma once
// Checks of files a user imports into a configuration.

#include <QString>

// Reads the text file line by line; for each line holding "MOD_TYPE=", the five characters that
// follow are compared with the model name (as far as either reaches, at most five). A match
// makes the result true; each line naming another model shows "Import file does not match the
// model type." and reading goes on. An unreadable file, or one without such a line, gives false
// without a message.
bool CheckImportModelType(const QString& model, const QString& path);
