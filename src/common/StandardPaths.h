#pragma once
// The standard places of the default project file, the help file and the user's documents.

#include <QString>

// "Orvak/Plexaro/Database/Plexaro.prj" under the data root; the folder is created with its
// parents when missing.
QString GetProjectFilePath();
// The help file "Plexaro*.chm" beside the program. Directory order is arbitrary here, so the
// matches are sorted by name and the last is taken; empty when none matches.
QString GetHelpFilePath();
// The user's documents folder, without a closing separator.
QString GetMyDocumentsPath();
