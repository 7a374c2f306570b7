/*
 * Builds one unit from its model file and turns it into the forms the project stores: XML
 * elements, a device text and entries in the rule engine's data store. The constructor reads the
 * model's values first and then creates the properties those values call for. After that nearly
 * all work is handed to the properties, looked up by type, and an absent one is mostly just
 * skipped. A main unit is saved property by property, while an expansion module is saved as an
 * element holding its device text, which is parsed again on loading.
 */
#include "DeviceConfigSlot.h"

#include "DeviceConfig.h"
#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "Clock.h"
#include "Folders.h"
#include "IPv4Text.h"
#include "IniReadBatch.h"
#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "Prompter.h"
#include "PropertyFactory.h"
#include "ResultCodes.h"
// After ResultCodes.h: the store's header defines E_FAIL as a macro only where none exists.
#include "DataCenter.h"
#include "SystemUtilities.h"
#include "XMLNode.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kExportFailedId = 2145;

const QString kGeneral = QStringLiteral("General");

QString LocalTimeText(const QString& format)
{
    return QDateTime::fromMSecsSinceEpoch(Clock().NowUnixMs()).toString(format);
}

// The private work folder a module's save makes and clears again.
QString ModuleTextFolder()
{
    // An empty result means there is no usable folder, which SaveExpansionXML treats as a failed
    // save. The folder is only named here, not created.
    const QString work = GetTempFolderPath();
    if (work.isEmpty())
        return {};
    const QString folder = work + QStringLiteral("/Temp");
    // A link in its place is removed as a link: nothing is ever written through it.
    if (QFileInfo(folder).isSymLink() && !QFile::remove(folder))
        return {};
    return folder;
}

const QString kIoHeader = QStringLiteral("[2. I/O Configurations]");
const QString kAliasHeader = QStringLiteral("[5. Alias Settings]");

} // namespace

CDeviceConfigSlot::CDeviceConfigSlot(CDeviceConfig* owner, int slotIndex, const QString& modelKey, int isExpansion)
    : CBaseObj(kObjSlot), m_owner(owner), m_modelKey(modelKey), m_slotIndex(slotIndex), m_isExpansion(isExpansion)
{
    // The slot and its kinds read a few hundred keys of the model file: it is checked once.
    CIniReadBatch batch;
    QString path;
    // When no model file is found, the path stays empty and the members keep their initial values:
    // flags and counts 0, model name empty, two serial ports.
    if (::GetModelIniPath(modelKey, path) == S_OK)
        m_iniPath = path;
    if (!m_iniPath.isEmpty()) {
        m_modelName = IniReadString(kGeneral, QStringLiteral("Model"), QString(), m_iniPath);
        m_modelType = IniReadInt(kGeneral, QStringLiteral("ModelType"), 0, m_iniPath);
        m_tfEnable = IniReadInt(kGeneral, QStringLiteral("T&FEnable"), 0, m_iniPath);
        m_p2pEnable = IniReadInt(kGeneral, QStringLiteral("P2PEnable"), 0, m_iniPath);
        m_cellularEnable = IniReadInt(kGeneral, QStringLiteral("CellularEnable"), 0, m_iniPath);
        m_supportExpansionCount = IniReadInt(kGeneral, QStringLiteral("SupportExpansionCount"), 0, m_iniPath);
        m_cellularMode = static_cast<uint16_t>(IniReadInt(kGeneral, QStringLiteral("CellularMode"), 0, m_iniPath));
        m_brainModel = IniReadInt(kGeneral, QStringLiteral("BrainModel"), 0, m_iniPath);
        m_dstEnable = IniReadInt(kGeneral, QStringLiteral("DSTEnable"), 0, m_iniPath);
        m_nativeDataLogEnable = IniReadInt(kGeneral, QStringLiteral("NativeDataLogEnable"), 0, m_iniPath);
        m_hwid = IniReadString(kGeneral, QStringLiteral("HWID"), QString(), m_iniPath);
        m_wthwid = IniReadString(kGeneral, QStringLiteral("WTHWID"), QString(), m_iniPath);
        m_chwid = IniReadString(kGeneral, QStringLiteral("CHWID"), QString(), m_iniPath);
        m_cwthwid = IniReadString(kGeneral, QStringLiteral("CWTHWID"), QString(), m_iniPath);
        m_modelConfigVersion = IniReadString(kGeneral, QStringLiteral("ConfigVersion"), QString(), m_iniPath);
        m_serialPortCount = IniReadInt(QStringLiteral("SerialPort"), QStringLiteral("PortCount"), 2, m_iniPath);
    }
    // Has to come last, because it reads the file path and the peer-to-peer and rule flags set
    // above.
    CreateProperties();
}

CDeviceConfigSlot::~CDeviceConfigSlot()
{
    // Destroys the properties in the order they were added, which clear() does not promise.
    while (!m_vProperty.empty())
        m_vProperty.erase(m_vProperty.begin());
}

bool CDeviceConfigSlot::IsK3100Model() const
{
    // Decided from the model key and not from the model file, so the answer does not depend on
    // that file being found.
    return ::IsK3100Model(m_modelKey) != 0;
}

bool CDeviceConfigSlot::IsN3300Model() const
{
    return ::IsN3300Model(m_modelKey) != 0;
}

bool CDeviceConfigSlot::IsZ3100Model() const
{
    return ::IsZ3100Model(m_modelKey) != 0;
}

CDeviceConfigProperty* CDeviceConfigSlot::GetPropertyByIndex(int position) const
{
    if (position < 0 || position >= GetPropertyCount())
        return nullptr;
    return m_vProperty[static_cast<size_t>(position)].get();
}

CDeviceConfigProperty* CDeviceConfigSlot::GetPropertyByType(int type) const
{
    // The first property of a type wins; a second one of the same type could be reached only by
    // its position.
    for (const auto& property : m_vProperty) {
        if (property->GetType() == type)
            return property.get();
    }
    return nullptr;
}

CDeviceConfigProperty* CDeviceConfigSlot::AppendProperty(std::unique_ptr<CDeviceConfigProperty> property)
{
    // The slot owns the property from here on. The returned pointer is borrowed and stays valid as
    // the vector grows, since only the owning pointers move.
    m_vProperty.push_back(std::move(property));
    return m_vProperty.back().get();
}

int32_t CDeviceConfigSlot::CreateProperties()
{
    const QString section = QStringLiteral("Setting");
    const int count = IniReadInt(section, QStringLiteral("SettingCount"), 0, m_iniPath);
    // Each property takes its model defaults before it joins the list, so a lookup by type never
    // meets one that is not yet initialised.
    auto adopt = [this](std::unique_ptr<CDeviceConfigProperty> property) {
        property->InitFromModelIni(m_modelKey);
        AppendProperty(std::move(property));
    };
    // An unknown (or missing) name ends the list, so a huge count stops at the first absent key.
    for (int k = 1; k <= count; ++k) {
        const QString name = IniReadString(section, QStringLiteral("Setting%1").arg(k), QString(), m_iniPath);
        const int type = PropertyTypeForName(name);
        if (type < 0)
            return E_FAIL;
        adopt(CreatePropertyOfType(type, m_owner, this));
    }
    if (m_p2pEnable)
        adopt(CreatePropertyOfType(kPropP2P, m_owner, this));
    // The rule property exists only once the rule library has registered its maker.
    if (m_tfEnable) {
        if (auto rules = CreatePropertyOfType(kPropTapflow, m_owner, this))
            adopt(std::move(rules));
    }
    return S_OK;
}

void CDeviceConfigSlot::NotifySlotIndexChanged(int oldIndex, int newIndex, bool includeP2P)
{
    for (const auto& property : m_vProperty) {
        if (!includeP2P && property->GetType() == kPropP2P)
            continue;
        property->OnSlotIndexChanged(m_owner, oldIndex, newIndex);
    }
}

void CDeviceConfigSlot::NotifySlotsReordered(const std::vector<std::pair<int, int>>& changes)
{
    // The pairs are handed over together because a swap cannot be done in single steps: applying
    // (1,2) and then (2,1) would leave the references to both slots at 1.
    for (const auto& property : m_vProperty) {
        if (property->GetType() != kPropP2P)
            property->OnSlotsReordered(m_owner, changes);
    }
}

int CDeviceConfigSlot::SaveXML(CXMLNode* deviceConfiguration, CXMLNode* serviceConfiguration)
{
    CXMLNode* slot0 = deviceConfiguration->AddChild(QStringLiteral("Slot_0"));
    // A kind that cannot give the device a sound form fails the whole document.
    int result = 0;
    // A failure does not end the loop, so the remaining properties are still written, but the
    // result stays E_FAIL whatever follows.
    for (const auto& property : m_vProperty) {
        if (property->SaveXML(property->IsModule() ? serviceConfiguration : slot0) != 0)
            result = E_FAIL;
    }
    return result;
}

int32_t CDeviceConfigSlot::SaveExpansionXML(CXMLNode* deviceConfiguration, uint32_t address)
{
    CXMLNode* element = deviceConfiguration->AddChild(QStringLiteral("Slot_%1").arg(m_slotIndex));
    element->AddAttr(QStringLiteral("IP"), IPv4ToCString(address));
    element->AddAttr(QStringLiteral("Model"), m_modelName);

    // The element takes the device text from memory. The work folder is still cleared as before:
    // what an earlier save left there goes, and a file in its place fails the save as it always
    // has. When nothing is there, there is nothing to make or clear.
    const QString folder = ModuleTextFolder();
    // No folder name fails, a folder that does not exist passes without touching the disk, and an
    // existing one must be cleared successfully.
    const bool written = !folder.isEmpty()
                      && (!QFileInfo::exists(folder) || (MakeFolderPath(folder) && DeleteFolderRecursive(folder)));
    // This text is what LoadExpansion reads the channels and aliases back from.
    if (written)
        element->SetText(MakeTextExport());
    // Done even when the text was refused, so the element still carries the I/O settings before
    // the failure is reported.
    if (auto* io = GetPropertyByType(kPropIO))
        io->SaveXML(element);
    if (!written) {
        PromptId(kExportFailedId);
        return E_FAIL;
    }
    return S_OK;
}

int32_t CDeviceConfigSlot::LoadExpansion(CXMLNode* element)
{
    // The text is read from memory, so a refused work folder does not lose the module's channels.
    const QByteArray text = element->GetText();
    // The text is applied only to the I/O property, so a module without one has nothing to restore
    // and that counts as success.
    auto* io = dynamic_cast<CDeviceIOProperty*>(GetPropertyByType(kPropIO));
    if (!io)
        return S_OK;
    CDeviceTextReader reader(text);
    QString line;
    bool haveLine = reader.ReadLine(line);
    // Each turn looks at one line, and lines that match neither header are passed over. If the
    // channel section ends at the alias header, that header arrives in next and becomes the
    // current line; reading on instead would skip it and lose the aliases. The loop ends when the
    // reader has no more lines.
    while (haveLine) {
        // A section reader stops at the next header and hands it back: it is the next line.
        QString next;
        // The whole line must equal the header; a longer or shorter one is passed over like other
        // text.
        if (line == kIoHeader)
            io->ImportCfgSection(reader, next);
        else if (line == kAliasHeader)
            io->ImportAliasSection(reader, next);
        if (!next.isEmpty())
            line = next;
        else
            haveLine = reader.ReadLine(line);
    }
    return S_OK;
}

QByteArray CDeviceConfigSlot::MakeTextExport()
{
    QString serverName;
    QString serverLocation;
    // Without a general information property both texts stay empty, and the MOD_LOC and MOD_NAME
    // lines are still written with no value.
    if (auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(GetPropertyByType(kPropGeneralInfo))) {
        serverName = info->GetServerName();
        serverLocation = info->GetServerLocation();
    }
    CDeviceTextWriter file;
    file.WriteLine(QStringLiteral("Tessaro %s Remote Ethernet I/O Server Configuration"), {m_modelName});
    file.WriteLine(QString(57, u'='));
    file.WriteLine(QStringLiteral("[System Information]"));
    file.WriteLine(QStringLiteral("Firmware= V2.2 Build00000000"));
    file.WriteLine(QStringLiteral("FW_Ver=2.2"));
    file.WriteLine(QStringLiteral("eCOS= V2.3.0"));
    // Twelve digits, two each for year, month, day, hour, minute and second in local time. Two
    // exports of unchanged settings therefore differ in this line when made at different seconds.
    file.WriteLine(QStringLiteral("IOEXP_ConfigDate = %s"), {LocalTimeText(QStringLiteral("yyMMddHHmmss"))});
    file.WriteLine(QString());
    file.WriteLine(QStringLiteral("[1. Model]"));
    file.WriteLine(QString(10, u'-'));
    file.WriteLine(QStringLiteral("MOD_TYPE=%s -Remote Ethernet I/O Server"), {m_modelName});
    file.WriteLine(QStringLiteral("MOD_LOC=%s"), {serverLocation});
    file.WriteLine(QStringLiteral("MOD_NAME=%s"), {serverName});
    file.WriteLine(QString());

    struct Section {
        int type;
        int part;
    };
    // The order of this table is the order of the sections in the text. The I/O property appears
    // twice because its output is split: part 0 comes first, part 1 only after the network
    // section.
    static constexpr Section kSections[] = {
        {kPropIO, 0}, {kPropModbus, 0}, {kPropNetwork, 0}, {kPropIO, 1}, {kPropVOPC, 0}, {kPropP2P, 0}, {kPropSNMPV1V2C, 0},
    };
    for (const Section& section : kSections) {
        if (auto* property = GetPropertyByType(section.type))
            property->ExportCfgSection(file, 1, section.part);
    }
    return file.Bytes();
}

int32_t CDeviceConfigSlot::SaveTextExport(const QString& path)
{
    // The text is complete in memory before the file is touched.
    return WriteFileAtomic(path, MakeTextExport()) ? S_OK : E_FAIL;
}

int CDeviceConfigSlot::RegisterWithDataCenter()
{
    // The slot is registered before its channels and serial tags, and the first non-zero result
    // ends the work and is returned. The index is passed as one byte, so it has to lie within 0 to
    // 255.
    int result = DataCenter_AddSlot(static_cast<uint8_t>(m_slotIndex), "Slot");
    if (result != 0)
        return result;
    if (auto* io = dynamic_cast<CDeviceIOProperty*>(GetPropertyByType(kPropIO))) {
        result = io->RegisterDataCenterObjects();
        if (result != 0)
            return result;
    }
    // A missing I/O or serial property is no error: result is still 0 from the step before.
    if (auto* serial = dynamic_cast<CDeviceSerialSettingProperty*>(GetPropertyByType(kPropSerial)))
        result = serial->RegisterDataCenterObjects();
    return result;
}
