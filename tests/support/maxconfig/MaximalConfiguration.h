#pragma once
// The largest configuration the model files describe: a main unit of every property kind and two
// expansion modules, every list filled to its model limit and every channel named. Shared by the
// save and load benchmark and the tests that pin its saved bytes; no GoogleTest here.

#include <QString>

class CDeviceConfig;
class CDeviceConfigGroup;

// Model keys (file base names) of the main unit and of the expansion module.
QString MaximalMainModelKey();
QString MaximalModuleModelKey();
// The two model description files.
QString MaximalMainModelText();
QString MaximalModuleModelText();

// Writes both model files into programFolder/Model and loads the model table: true when the
// table then holds exactly these two models. The files are dated a day back, as shipped model
// files are: the profile reader reads a file changed within its time-stamp resolution afresh on
// every look-up.
bool WriteMaximalModels(const QString& programFolder);

// Every list of the configuration filled to its model limit, every channel named.
void FillToLimits(CDeviceConfig& config);

// Adds the main unit with its two expansion modules to group and fills it to its limits; the
// models must be loaded first (WriteMaximalModels).
CDeviceConfig* AddMaximalConfiguration(CDeviceConfigGroup& group);
