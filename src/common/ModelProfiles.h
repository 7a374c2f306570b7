#pragma once
// The device models the program can configure, one record per model description file in the
// Model folder beside the program, and the lookups the whole program asks of them.

#include <QString>

#include <cstdint>

// One model description file, as read at start. Text fields keep at most 259 characters.
struct ModelProfile {
    QString Name;    // the model key: the file name without its last four characters
    QString IniPath; // full path of the file
    QString HWID;    // product ids of the hardware variants, "0x%x" (lower case)
    QString WTHWID;
    QString CHWID;
    QString CWTHWID;
    int BrainModel = 0;     // non-zero: a main unit
    int ExpansionModel = 0; // non-zero: an expansion module
    int DIP2PEnable = 0;
    int AIP2PEnable = 0;
    QString Model; // display text
    int PingTimeout = 5000;
    int CellularMode = 0;
    int DICount = 0;
    int DOCount = 0;
    int AICount = 0;
    int AOCount = 0;
    int RelayCount = 0;
    int DIOCount = 0;
    int TCCount = 0;
    int RTDCount = 0;
    int VCCount = 0;
    QString ConfigVersion;
    QString SeriesName;
    int IsK3100Device = 0;
    int IsN3300Device = 0;
    int IsZ3100Device = 0;
    int IsN7600EthernetDevice = 0;
    int CellularClassA = 0; // 1 <= CellularMode <= 19
    int CellularClassB = 0; // CellularMode >= 20
    int IsR3100Device = 0;
    int IsiQ8810Device = 0;
};

// A model file's [IOSetting] ChannelCount is taken up to this many channels: a damaged file
// with a huge count must not stall the start reading keys that are not there.
inline constexpr int kMaxModelChannelCount = 1024;

// The folder the table is built from: "Model" in the program folder.
QString ModelFolderPath();

// Builds the table from every "*.ini" file of the Model folder (replacing any earlier table);
// returns the number of records. A missing or empty folder leaves the table empty.
int LoadModelProfiles();
void FreeModelProfiles();

// Lookups scan the table from its first record and take the first match. Pointers stay valid
// until FreeModelProfiles or the next LoadModelProfiles.
int GetModelProfileCount();
const ModelProfile* GetModelProfile(int index); // null outside [0, count)
const ModelProfile* FindModelProfile(const QString& name); // exact, case-sensitive
// S_OK with the path, or E_FAIL with an empty path when no record has the name.
int32_t GetModelIniPath(const QString& name, QString& path);
// Name of the first record one of whose four product ids equals the text exactly; empty when
// none, and for an empty text.
QString FindModelNameByProductId(const QString& productId);
QString FindModelNameByProductIdAndVersion(const QString& productId, const QString& version);
// Name of the first record whose file name (the last part of IniPath) contains the text's first
// blank-separated word; empty when none, and when that word is empty.
QString FindModelNameByPathText(const QString& text);

// The add-configuration catalogue: the main-unit flag is BrainModel, except for the R3100
// series and the Q8810 edge controller, which are never offered as new main units. False when
// the index is out of range (outputs untouched).
bool GetModelCatalogueEntry(int index, int& mainUnit, int& expansion, QString& name, QString& model);
// The same without the series rule, with ConfigVersion.
bool GetModelCatalogueEntryEx(int index, int& mainUnit, int& expansion, QString& name, QString& model,
                              QString& configVersion);

int GetModelPingTimeout(int index); // 0 outside the table
void SetModelPingTimeout(int index, int value);

// Flags by model name; an unknown name gives 0.
int IsK3100Model(const QString& name);
int IsN3300Model(const QString& name);
int IsZ3100Model(const QString& name);
int IsN7600EthernetModel(const QString& name);
int IsCellularClassAModel(const QString& name);
int IsCellularClassBModel(const QString& name);
int IsR3100Model(const QString& name);
int IsiQ8810Model(const QString& name);
// True when the model exists and has AI, DI or DIO channels.
bool HasP2PInputChannels(const QString& name);
