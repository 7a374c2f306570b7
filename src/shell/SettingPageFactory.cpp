/*
 * Turns an item of the settings tree into a page widget. CreateSettingPage looks the item up in a
 * fixed table, takes the row's class name to a registry of makers and runs the maker found there,
 * or builds a placeholder when none is registered. A second registry, keyed by class name too,
 * holds functions that name a page's variant for a configuration. Both registries are shared by
 * the whole process, so a maker has to be registered before a page of its class is asked for.
 */
#include "SettingPageFactory.h"

#include "PlaceholderPage.h"

#include <map>

namespace {

using H = ConfigHandoff;

// Lookup walks the rows from the top and the first that fits wins, so an item id may repeat only
// where the variant flags tell its rows apart, as with 5210. A class may repeat freely: the two
// CSerialSetting rows share template 168 and differ in their port, 0 and 1.
const std::vector<SettingPageEntry> kTable = {
    {5201, "CGeneralInfoBasePage", H::Constructor, 5013},
    {3041, "CSecurityUserSetting", H::Constructor, 5047},
    {3042, "CSecurityAccessControlSetting", H::Constructor, 5048},
    {3038, "CSecurityServiceSetting", H::Constructor, 5057},
    {3046, "CSecurityUserAccountSetting", H::Constructor, 255},
    {5212, "CNetworkGeneralBasePage", H::Constructor, 5007},
    {5203, "CNetworkLanSetting", H::BeforeCreate, 5001},
    {5213, "CNetworkCellularBasePage", H::Constructor, 5008},
    {1702, "CWifiBasePage", H::Constructor, 5038},
    {2131, "CIOSetting", H::BeforeCreate, 2002},
    {5207, "CModbusDynamicAddressSetting", H::BeforeCreate, 5003},
    {5663, "CModbusMasterSetting", H::Constructor, 5058},
    {5664, "CModbusMasterPointSetting", H::Constructor, 5059},
    // Given the configuration again after creation, which refreshes its tabs.
    {1026, "CVOPCServerSetting", H::Constructor, 134, -1, false, false, true},
    {1027, "CVOPCTagSetting", H::AfterCreate, 158},
    {5205, "CSNMPServerSetting", H::BeforeCreate, 5002},
    {6052, "CSerialSetting", H::AfterCreate, 168, 0},
    {6053, "CSerialSetting", H::AfterCreate, 168, 1},
    {5210, "CDataLoggingProfileSetting_Z3100", H::BeforeCreate, 5050, -1, true, false},
    {5210, "CDataLoggingProfileSetting_New", H::BeforeCreate, 5056, -1, false, true},
    {5211, "CDataLoggingFtpSetting", H::BeforeCreate, 5006},
    {60036, "CTimerSetting", H::BeforeCreate, 60500},
    {60034, "CSNMPTrapBasePage", H::Constructor, 60503},
    {60037, "CVantroMessageBasePage", H::Constructor, 60512},
    {60035, "CEmailBasePage", H::Constructor, 60509},
    {60023, "CScheduleBasePage", H::Constructor, 60515},
    {60027, "CInternalRegisterBasePage", H::Constructor, 60506},
    {60093, "CRemoteActionBasePage", H::Constructor, 60526},
    // One template, two distinct page classes.
    {60090, "CCGICommandSettingBasePage", H::Constructor, 60527},
    {65099, "CSMSSettingBasePage", H::Constructor, 60527},
    {5206, "CSNMPServerV1V2CSetting", H::BeforeCreate, 5011},
    {65106, "CSNMPTrapSetting", H::AfterCreate, 227},
};

// Kept inside the function so that the map is built on the first call; a registration made while
// another source file's globals are being initialized finds it ready.
std::map<QString, SettingPageMaker>& Makers()
{
    static std::map<QString, SettingPageMaker> makers;
    return makers;
}

std::map<QString, SettingPageVariantNamer>& VariantNamers()
{
    static std::map<QString, SettingPageVariantNamer> namers;
    return namers;
}

} // namespace

const std::vector<SettingPageEntry>& SettingPageTable()
{
    return kTable;
}

// For item 5210 a Z3100 head gets the first row, template 5050; any other head is turned away
// there by z3100Only and gets the second, template 5056. The pointer leads into the constant
// table, so callers must not delete it.
const SettingPageEntry* FindSettingPageEntry(int itemId, bool z3100Head)
{
    for (const SettingPageEntry& entry : kTable) {
        if (entry.itemId != itemId)
            continue;
        if ((entry.z3100Only && !z3100Head) || (entry.exceptZ3100 && z3100Head))
            continue;
        return &entry;
    }
    return nullptr;
}

// A second registration under the same name replaces the first; removing a name that is not
// registered does nothing.
void RegisterSettingPageClass(const QString& className, SettingPageMaker maker)
{
    if (maker)
        Makers()[className] = std::move(maker);
    else
        Makers().erase(className);
}

QStringList RegisteredSettingPageClasses()
{
    QStringList names;
    for (const auto& [name, maker] : Makers())
        names.append(name);
    return names;
}

void RegisterSettingPageVariants(const QString& className, SettingPageVariantNamer namer)
{
    if (namer)
        VariantNamers()[className] = std::move(namer);
    else
        VariantNamers().erase(className);
}

QString SettingPageVariant(const QString& className, const CDeviceConfig* config)
{
    // Looked up with find because operator[] would insert an empty namer for an unknown class, and
    // calling an empty std::function throws.
    const auto it = VariantNamers().find(className);
    return it != VariantNamers().end() ? it->second(config) : QString();
}

CSettingPage* CreateSettingPage(int itemId, const QString& title, CDeviceConfig* config, bool z3100Head,
                                QWidget* parent)
{
    const SettingPageEntry* entry = FindSettingPageEntry(itemId, z3100Head);
    if (!entry)
        return nullptr;
    const auto it = Makers().find(QString::fromLatin1(entry->className));
    // A null from the maker is passed on as it is: the placeholder stands in for a missing maker,
    // not for a page that failed to build.
    if (it != Makers().end())
        return it->second(*entry, config, parent);
    auto* page = new CPlaceholderPage(title);
    page->Create(entry->templateId, parent);
    return page;
}
