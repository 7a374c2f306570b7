#include "ModelProfiles.h"

#include "Folders.h"
#include "ProfileIni.h"
#include "ResultCodes.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Records are held by pointer so that the pointers handed to callers stay put.
std::vector<std::unique_ptr<ModelProfile>> g_profiles;

const QString kGeneral = QStringLiteral("General");

QString ReadText(const QString& key, const QString& file)
{
    return IniReadString(kGeneral, key, QString(), file);
}

int ReadInt(const QString& section, const QString& key, int defaultValue, const QString& file)
{
    return IniReadInt(section, key, defaultValue, file);
}

void CountChannels(ModelProfile& p)
{
    const QString section = QStringLiteral("IOSetting");
    const int count = std::min(ReadInt(section, QStringLiteral("ChannelCount"), 0, p.IniPath), kMaxModelChannelCount);
    int* const byKind[] = {&p.DICount, &p.DOCount, &p.RelayCount, &p.DIOCount, &p.AICount,
                           &p.AOCount, &p.RTDCount, &p.TCCount,    &p.VCCount};
    for (int n = 1; n <= count; ++n) {
        // A missing channel key reads as kind 0 and so counts as a DI channel.
        const int kind = ReadInt(section, QStringLiteral("Channel%1").arg(n), 0, p.IniPath);
        if (kind >= 0 && kind < static_cast<int>(std::size(byKind)))
            ++*byKind[kind];
    }
}

std::unique_ptr<ModelProfile> ReadProfile(const QString& fileName, const QString& path)
{
    auto p = std::make_unique<ModelProfile>();
    p->Name = fileName.left(fileName.size() - 4);
    p->IniPath = path;
    p->HWID = ReadText(QStringLiteral("HWID"), path);
    p->WTHWID = ReadText(QStringLiteral("WTHWID"), path);
    p->CHWID = ReadText(QStringLiteral("CHWID"), path);
    p->CWTHWID = ReadText(QStringLiteral("CWTHWID"), path);
    p->BrainModel = ReadInt(kGeneral, QStringLiteral("BrainModel"), 0, path);
    p->ExpansionModel = ReadInt(kGeneral, QStringLiteral("ExpansionModel"), 0, path);
    p->DIP2PEnable = ReadInt(QStringLiteral("P2P"), QStringLiteral("DIP2PEnable"), 0, path);
    p->AIP2PEnable = ReadInt(QStringLiteral("P2P"), QStringLiteral("AIP2PEnable"), 0, path);
    p->Model = ReadText(QStringLiteral("Model"), path);
    p->PingTimeout = ReadInt(kGeneral, QStringLiteral("PingTimeout"), 5000, path);
    p->CellularMode = ReadInt(kGeneral, QStringLiteral("CellularMode"), 0, path);
    p->SeriesName = ReadText(QStringLiteral("SeriesName"), path);
    p->IsN3300Device = ReadInt(kGeneral, QStringLiteral("IsN3300Device"), 0, path);
    p->IsK3100Device = ReadInt(kGeneral, QStringLiteral("IsK3100Device"), 0, path);
    p->IsZ3100Device = ReadInt(kGeneral, QStringLiteral("IsZ3100Device"), 0, path);
    p->IsR3100Device = ReadInt(kGeneral, QStringLiteral("IsR3100Device"), 0, path);
    p->IsN7600EthernetDevice = ReadInt(kGeneral, QStringLiteral("IsN7600EthernetDevice"), 0, path);
    p->CellularClassB = p->CellularMode >= 20 ? 1 : 0;
    p->CellularClassA = p->CellularMode >= 1 && p->CellularMode <= 19 ? 1 : 0;
    p->IsiQ8810Device = ReadInt(kGeneral, QStringLiteral("IsiQ8810Device"), 0, path);
    p->ConfigVersion = ReadText(QStringLiteral("ConfigVersion"), path);
    CountChannels(*p);
    return p;
}

template <typename Pred>
const ModelProfile* FindFirst(Pred pred)
{
    for (const auto& p : g_profiles)
        if (pred(*p))
            return p.get();
    return nullptr;
}

// A model file leaves the ids of variants it lacks empty; an empty id names no model.
bool HasProductId(const ModelProfile& p, const QString& id)
{
    return !id.isEmpty() && (p.HWID == id || p.WTHWID == id || p.CHWID == id || p.CWTHWID == id);
}

template <typename Field>
int FlagOf(const QString& name, Field field)
{
    const ModelProfile* p = FindModelProfile(name);
    return p ? p->*field : 0;
}

} // namespace

QString ModelFolderPath()
{
    return ProgramFolder() + QStringLiteral("/Model");
}

int LoadModelProfiles()
{
    // The files are read in name order (UTF-16 code units, case-sensitive), not in the order
    // the file system lists them: that order differs between machines and file systems, and a
    // product id listed in two files must resolve to the same model everywhere.
    const QDir folder(ModelFolderPath());
    QStringList names;
    // Regular files only (links to them included): a pipe or device under a model's name would
    // block the start on its first read.
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
        // "*.ini" as the Windows build matched it: the extension in any case.
        if (info.isFile() && info.fileName().endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
            names.append(info.fileName());
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });

    std::vector<std::unique_ptr<ModelProfile>> table;
    table.reserve(names.size());
    for (const QString& name : names)
        table.push_back(ReadProfile(name, folder.absoluteFilePath(name)));
    g_profiles = std::move(table);
    return static_cast<int>(g_profiles.size());
}

void FreeModelProfiles()
{
    g_profiles.clear();
}

int GetModelProfileCount()
{
    return static_cast<int>(g_profiles.size());
}

const ModelProfile* GetModelProfile(int index)
{
    if (index < 0 || index >= GetModelProfileCount())
        return nullptr;
    return g_profiles[static_cast<size_t>(index)].get();
}

const ModelProfile* FindModelProfile(const QString& name)
{
    return FindFirst([&](const ModelProfile& p) { return p.Name == name; });
}

int32_t GetModelIniPath(const QString& name, QString& path)
{
    const ModelProfile* p = FindModelProfile(name);
    path = p ? p->IniPath : QString();
    return p ? S_OK : E_FAIL;
}

QString FindModelNameByProductId(const QString& productId)
{
    const ModelProfile* p = FindFirst([&](const ModelProfile& r) { return HasProductId(r, productId); });
    return p ? p->Name : QString();
}

QString FindModelNameByProductIdAndVersion(const QString& productId, const QString& version)
{
    const ModelProfile* p = FindFirst(
        [&](const ModelProfile& r) { return HasProductId(r, productId) && r.ConfigVersion == version; });
    return p ? p->Name : QString();
}

QString FindModelNameByPathText(const QString& text)
{
    const QString word = text.section(u' ', 0, 0);
    // An empty word would be found in every path and name the first model for any text that is
    // empty or starts with a blank; it names none instead.
    if (word.isEmpty())
        return {};
    // Only the file's own name is searched: the folders above it depend on where the program
    // was installed, and a word found there would name the first model on one machine only.
    const ModelProfile* p = FindFirst([&](const ModelProfile& r) {
        return QStringView(r.IniPath).mid(r.IniPath.lastIndexOf(u'/') + 1).contains(word);
    });
    return p ? p->Name : QString();
}

bool GetModelCatalogueEntryEx(int index, int& mainUnit, int& expansion, QString& name, QString& model,
                              QString& configVersion)
{
    const ModelProfile* p = GetModelProfile(index);
    if (!p)
        return false;
    mainUnit = p->BrainModel;
    expansion = p->ExpansionModel;
    name = p->Name;
    model = p->Model;
    configVersion = p->ConfigVersion;
    return true;
}

bool GetModelCatalogueEntry(int index, int& mainUnit, int& expansion, QString& name, QString& model)
{
    QString version;
    if (!GetModelCatalogueEntryEx(index, mainUnit, expansion, name, model, version))
        return false;
    const ModelProfile* p = GetModelProfile(index);
    if (p->IsR3100Device || p->IsiQ8810Device)
        mainUnit = 0;
    return true;
}

int GetModelPingTimeout(int index)
{
    const ModelProfile* p = GetModelProfile(index);
    return p ? p->PingTimeout : 0;
}

void SetModelPingTimeout(int index, int value)
{
    if (index >= 0 && index < GetModelProfileCount())
        g_profiles[static_cast<size_t>(index)]->PingTimeout = value;
}

int IsK3100Model(const QString& name) { return FlagOf(name, &ModelProfile::IsK3100Device); }
int IsN3300Model(const QString& name) { return FlagOf(name, &ModelProfile::IsN3300Device); }
int IsZ3100Model(const QString& name) { return FlagOf(name, &ModelProfile::IsZ3100Device); }
int IsN7600EthernetModel(const QString& name) { return FlagOf(name, &ModelProfile::IsN7600EthernetDevice); }
int IsCellularClassAModel(const QString& name) { return FlagOf(name, &ModelProfile::CellularClassA); }
int IsCellularClassBModel(const QString& name) { return FlagOf(name, &ModelProfile::CellularClassB); }
int IsR3100Model(const QString& name) { return FlagOf(name, &ModelProfile::IsR3100Device); }
int IsiQ8810Model(const QString& name) { return FlagOf(name, &ModelProfile::IsiQ8810Device); }

bool HasP2PInputChannels(const QString& name)
{
    const ModelProfile* p = FindModelProfile(name);
    return p && (p->AICount > 0 || p->DICount > 0 || p->DIOCount > 0);
}
