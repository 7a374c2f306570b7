#pragma once
// Whether this program reads a configuration file of the configuration version it carries: the
// file's version against its model's current one, and the oldest layout the program still reads.

#include <QString>

// A version of two parts, as files saved before the model files carried three, read as its
// three-part form with a third part 0; any other text as it stands.
QString ThreePartVersion(const QString& version);

struct ConfigFileVersionCheck {
    bool newer = false;   // the file is newer than its model: some settings may be lost (704)
    bool readable = true; // false: this program cannot read the file's layout (703)
};

// The file's version (not empty) against the model's configuration version. A file older than
// the oldest readable layout is refused, unless it is of its model's current version (a model
// that kept its older layout) or of the one model known to have kept it.
ConfigFileVersionCheck CheckConfigFileVersion(const QString& model, const QString& fileVersion,
                                              const QString& modelVersion);
