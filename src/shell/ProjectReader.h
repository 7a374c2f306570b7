#pragma once
// Reads the project file into the models: each configuration member through the Configuration
// Library's commands (which give it its tree item), the service parts once every configuration
// exists, then the device list. The device panel builds its device items afterwards.

#include "ProjectArchive.h"

#include <QString>

class CConfigCommands;

class CProjectReader {
public:
    // Unpacks the project file and reads it. Opened and NoProjectFile: the configurations and the
    // devices are read. UnpackFailed: the project path is cleared, so that a later Save asks for
    // a name instead of overwriting the file with an empty project. Any other status: nothing
    // was read (the message was shown).
    static CProjectArchive::OpenStatus Read(CConfigCommands& commands);
    // The second reading pass: each ".cfg" of the work folder hands its service part again to the
    // configuration with its GUID, once every configuration of the project exists.
    static void ReloadServiceConfigs(const QString& workFolder);
};
