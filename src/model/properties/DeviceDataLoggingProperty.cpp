/*
 * Keeps a device's data-logging settings (profiles, default tags, FTP clients and logins, upload
 * records) and carries them to and from the configuration XML. InitFromModelIni sets the defaults,
 * and LoadXML then replaces the parts its element contains. User names and passwords are plain
 * text in the clients and logins, and Base64 text in the XML and the upload records.
 * MakeFtpFileName collects upload records from the current profiles and clients, and SaveCargoXml
 * writes them out later. The dependency methods keep profile tags and schedule lists in step with
 * changes to channels, slots, serial tags and schedules.
 */
#include "DeviceDataLoggingProperty.h"

#include "Base64.h"
#include "DataLogXml.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceDefaults.h"
#include "DeviceIOProperty.h"
#include "DeviceSerialSettingProperty.h"
#include "DeviceVOPCProperty.h"
#include "IOChannelSetting.h"
#include "ModelOptionList.h"
#include "ProfileIni.h"
#include "RuleScheduleNames.h"
#include "VOPCProfile.h"
#include "XMLNode.h"

#include "Clock.h"

#include <QDateTime>

#include <algorithm>

namespace {

const QString kDataLogging = QStringLiteral("Data Logging");

QString Encoded(const QString& text)
{
    return Base64Encode(text, static_cast<int>(text.size()));
}

QString Decoded(const QString& text)
{
    int length = 0;
    return Base64Decode(text, length);
}

// The text is in local time, which is what fromMSecsSinceEpoch gives by default.
QString NowText()
{
    return QDateTime::fromMSecsSinceEpoch(Clock().NowUnixMs()).toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString ProfileMessage(const CDataLogProfile& profile, const char* ending)
{
    // Both values go into one arg call, so a "%1" or "%2" inside a profile name is not taken for a
    // place marker. A profile stored as "ABC6" gives "[Data Logging] Profile:ABC" and then the
    // ending.
    return QStringLiteral("[%1] %2").arg(kDataLogging,
                                         QStringLiteral("Profile:") + profile.GetDisplayName() + QLatin1String(ending));
}

// Reports (check pass) or deletes (apply pass) every tag of every profile the test picks.
template <typename Match>
void DropMatchingTags(std::vector<std::unique_ptr<CDataLogProfile>>& profiles, int checkOnly, const char* uses,
                      QStringList& messages, Match match)
{
    // The messages count tags, not profiles: a profile with two matching tags gives two lines in
    // either pass. The text in uses appears in the check pass only.
    for (auto& profile : profiles) {
        DataLoggingTagList& tags = profile->Tags;
        for (auto it = tags.begin(); it != tags.end();) {
            if (!match(**it)) {
                ++it;
                continue;
            }
            if (checkOnly) {
                messages.append(ProfileMessage(*profile, uses));
                ++it;
            } else {
                // erase frees the tag and returns the position after it, so the loop must not step
                // forward here or it would skip the next tag.
                it = tags.erase(it);
                messages.append(ProfileMessage(*profile, "'s Tag is deleted!"));
            }
        }
    }
}

// Removes the first entry equal to the id; false when there is none.
bool RemoveFirst(std::vector<int32_t>& ids, int32_t id)
{
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end())
        return false;
    ids.erase(it);
    return true;
}

bool Holds(const std::vector<int32_t>& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

const QString& CDeviceDataLoggingProperty::ModelSection()
{
    static const QString section = QStringLiteral("DataLogging");
    return section;
}

const QString& CDeviceDataLoggingProperty::FtpFailText()
{
    static const QString text = QStringLiteral("FTP_Fail");
    return text;
}

CDeviceDataLoggingProperty::~CDeviceDataLoggingProperty() = default;

bool CDeviceDataLoggingProperty::IsMainUnit() const
{
    CDeviceConfigSlot* slot = GetOwnerSlot();
    // A property without an owner slot counts as the main unit, so it still loads, saves and
    // follows dependencies.
    return !slot || (!slot->IsExpansion() && slot->GetSlotIndex() == 0);
}

CDeviceConfigSlot* CDeviceDataLoggingProperty::MainSlot() const
{
    return GetOwnerConfig() ? GetOwnerConfig()->GetSlot(0) : nullptr;
}

bool CDeviceDataLoggingProperty::IsVOPCEnabled() const
{
    CDeviceConfigSlot* main = MainSlot();
    // The answer comes from slot 0 of the configuration, not from the slot that owns this
    // property. A missing slot or a property of another class reads as not enabled.
    auto* vopc = main ? dynamic_cast<CDeviceVOPCProperty*>(main->GetPropertyByType(kPropVOPC)) : nullptr;
    return vopc && vopc->GetModuleSetting()->ModuleEnable != 0;
}

bool CDeviceDataLoggingProperty::IsMainZ3100() const
{
    CDeviceConfigSlot* main = MainSlot();
    return main && main->IsZ3100Model();
}

// ---- Defaults ---------------------------------------------------------------------------------

int CDeviceDataLoggingProperty::InitFromModelIni(const QString& modelKey)
{
    m_modelName = modelKey;
    // Made afresh, so a second call does not add a third client or a second login.
    m_ftpClients.clear();
    m_ftpAccounts.clear();
    // Two clients always exist after this, matching the indexes 0 and 1 that MakeFtpFileName
    // accepts; LoadFtpClients fills its list up to two for the same reason.
    m_ftpClients.push_back(std::make_unique<CDataLogFtpClientSetting>());
    m_ftpClients.push_back(std::make_unique<CDataLogFtpClientSetting>());
    // SaveXML writes the "FTPServer" element from the first login and leaves the element out when
    // there is none, so a new configuration starts with one, switched off.
    auto login = std::make_unique<CDataLogFtpAccount>();
    login->Username = QStringLiteral("admin");
    login->Password = GetFactoryDefaultPassword();
    login->Enable = 0;
    m_ftpAccounts.push_back(std::move(login));

    const QString ini = ModelIniPathOf(modelKey);
    m_profileMaxCounter = IniReadInt(ModelSection(), QStringLiteral("ProfileMaxCounter"), 0, ini);
    m_vopcRecordsPerFile = IniReadInt(ModelSection(), QStringLiteral("VOPC_MaxRecordsPerFile"), 10000, ini);
    InitvTag();
    return 0;
}

void CDeviceDataLoggingProperty::InitvTag()
{
    // The list is rebuilt from the present channels and serial entries, channels first and then
    // the entries port by port. With 8 channels and ports of 2 and 3 entries it holds 13 tags, and
    // entry 0 of port 1 is at 8 + 2 = 10. Pointers from an earlier GetTag are invalid afterwards.
    m_tags.clear();
    CDeviceConfigSlot* slot = GetOwnerSlot();
    if (!slot)
        return;
    if (auto* io = dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO))) {
        const uint32_t count = io->GetChannelCount();
        for (uint32_t c = 0; c < count; ++c) {
            const CIOChannelSetting* channel = io->GetChannel(c);
            auto tag = std::make_unique<CTagSetting>();
            tag->Reset();
            // For a channel tag the two fields hold the channel number and its type. The serial
            // tags below use the same fields for port and entry, so IsSerial has to be tested
            // before either is read.
            tag->ChannelOrPort = static_cast<int32_t>(c);
            tag->TypeOrIndex = channel->GetType();
            // The two type groups do not overlap, so a channel gets at most one of the rules here.
            // A type in neither group keeps what Reset gave it.
            if (DataLoggingTag::IsOnOffType(channel->GetType()))
                tag->EnableOnChange = 1;
            if (DataLoggingTag::IsSampledType(channel->GetType()))
                tag->EnableInterval = 1;
            m_tags.push_back(std::move(tag));
        }
    }
    if (auto* serial = dynamic_cast<CDeviceSerialSettingProperty*>(slot->GetPropertyByType(kPropSerial))) {
        const int ports = serial->GetPortCount();
        for (int p = 0; p < ports; ++p) {
            const int entries = serial->GetPort(p)->GetTagList().GetCount();
            for (int e = 0; e < entries; ++e) {
                auto tag = std::make_unique<CTagSetting>();
                tag->Reset();
                tag->IsSerial = 1;
                tag->ChannelOrPort = p;
                tag->TypeOrIndex = e;
                tag->EnableInterval = 1;
                m_tags.push_back(std::move(tag));
            }
        }
    }
}

// ---- Accessors --------------------------------------------------------------------------------

CTagSetting* CDeviceDataLoggingProperty::GetTag(uint32_t index) const
{
    return index < m_tags.size() ? m_tags[index].get() : nullptr;
}

CDataLogProfile* CDeviceDataLoggingProperty::GetProfile(uint32_t index) const
{
    return index < m_profiles.size() ? m_profiles[index].get() : nullptr;
}

void CDeviceDataLoggingProperty::AddProfile(std::unique_ptr<CDataLogProfile> profile)
{
    // Takes ownership and ignores null. Names are not compared here, so a duplicate stays until
    // MakeProfileNamesUnique runs.
    if (profile)
        m_profiles.push_back(std::move(profile));
}

int CDeviceDataLoggingProperty::RemoveProfile(int index)
{
    if (index < 0 || index >= GetProfileCount())
        return 0;
    // The profiles behind the removed one move down by one position, and pointers to the removed
    // profile or its tags become invalid. The result is 1 when a profile was removed and 0 for an
    // index out of range.
    DeleteProfileTags(m_profiles[static_cast<size_t>(index)]->Tags);
    m_profiles.erase(m_profiles.begin() + index);
    return 1;
}

void CDeviceDataLoggingProperty::MakeProfileNamesUnique()
{
    static const QString candidates = QStringLiteral("123456789ABCDEF");
    const size_t count = m_profiles.size();
    // The profile being renamed is left out of the search, and the comparison is by exact case.
    auto nameTakenByOther = [this, count](const QString& name, size_t self) {
        for (size_t k = 0; k < count; ++k) {
            if (k != self && m_profiles[k]->Name == name)
                return true;
        }
        return false;
    };
    // The profile at a keeps its name and the others equal to it are renamed, so the first of a
    // group of duplicates stays as it was. Two profiles "ABC6" end as "ABC6" and "ABC16", shown as
    // "ABC" and "ABC1".
    for (size_t a = 0; a < count; ++a) {
        for (size_t b = 0; b < count; ++b) {
            if (b == a || m_profiles[b]->Name != m_profiles[a]->Name)
                continue;
            const QString& name = m_profiles[b]->Name;
            // The last character is dropped because the candidate adds its own "6". "ABCDEFGH6"
            // has nine characters, so the stem is "ABCDEFG" and the first candidate "ABCDEFG16" is
            // again nine long. A shorter name grows by one.
            const qsizetype n = name.size();
            // A stored name is at most nine characters, so a full one gives up its eighth.
            const QString stem = n == 9 ? name.left(7) : name.left(std::max<qsizetype>(n - 1, 0));
            // The first free candidate is taken. When all are in use, the profile keeps its name.
            for (QChar c : candidates) {
                const QString candidate = stem + c + QLatin1Char('6');
                if (!nameTakenByOther(candidate, b)) {
                    m_profiles[b]->Name = candidate;
                    break;
                }
            }
        }
    }
}

int CDeviceDataLoggingProperty::SetFSType(int value)
{
    // One choice of storage applies to the log, the FTP server, the VOPC profile and the user
    // profiles already in the list. A profile added later keeps its own value. The result is the
    // number of user profiles.
    m_fsType = value;
    m_ftpServerStorage = value;
    m_vopcProfileStorage = value;
    for (auto& profile : m_profiles)
        profile->FSType = value;
    return GetProfileCount();
}

CDataLogFtpClientSetting* CDeviceDataLoggingProperty::GetFtpServer(uint32_t index) const
{
    return index < m_ftpClients.size() ? m_ftpClients[index].get() : nullptr;
}

int CDeviceDataLoggingProperty::IsFtpServerComplete(int index) const
{
    // A negative index is refused before the conversion to unsigned, and an index past the end
    // gives null from GetFtpServer; both return 0.
    const CDataLogFtpClientSetting* client = index >= 0 ? GetFtpServer(static_cast<uint32_t>(index)) : nullptr;
    return client && client->IsComplete() ? 1 : 0;
}

CDataLogFtpAccount* CDeviceDataLoggingProperty::GetFtpAccount(uint32_t index) const
{
    return index < m_ftpAccounts.size() ? m_ftpAccounts[index].get() : nullptr;
}

// ---- FTP upload records -----------------------------------------------------------------------

QString CDeviceDataLoggingProperty::MakeFtpFileName(int ruleId, int branch, int actionIndex, int profileNumber,
                                                    int clientIndex, int timeRange)
{
    // The profile is found by its UniqueID, not its position, so a rule still reaches the same
    // profile after others were removed. Without a match the fail text is returned and no record
    // is added.
    auto profile = std::find_if(m_profiles.begin(), m_profiles.end(),
                                [profileNumber](const auto& p) { return p->UniqueID == profileNumber; });
    if (profile == m_profiles.end())
        return FtpFailText();
    // The rule dialogs offer the two clients only; another index names no server to upload to.
    const CDataLogFtpClientSetting* client =
        (clientIndex == 0 || clientIndex == 1) ? GetFtpServer(static_cast<uint32_t>(clientIndex)) : nullptr;
    if (!client)
        return FtpFailText();

    auto cargo = std::make_unique<CDataLogCargoSetting>();
    // The id combines the rule, the branch and the action: rule 5, branch 1, action 2 gives
    // "FTP_0051027". Calling again with the same three numbers gives the same id and adds a second
    // record.
    cargo->Cargo_ID = QString::asprintf("FTP_%03d%d%02d%d", ruleId, branch, actionIndex, 7);
    cargo->TimeRange = QString::number(timeRange);
    cargo->URL = QStringLiteral("ftp://") + client->URL + QLatin1Char(':') + client->Port;
    // The record copies the profile name and the client's values as they are now. A later change
    // to either does not reach it, so the records have to be made again before SaveCargoXml writes
    // them.
    cargo->Profile = (*profile)->GetDisplayName();
    cargo->ConnectionTimeout = client->ConnectionTimeout;
    cargo->Username = Encoded(client->Username);
    cargo->Password = Encoded(client->Password);
    // The id is copied first because cargo is null once it has been moved into the list.
    const QString id = cargo->Cargo_ID;
    m_cargos.push_back(std::move(cargo));
    return id;
}

int CDeviceDataLoggingProperty::SaveCargoXml(CXMLNode* logisticsCenter) const
{
    if (!logisticsCenter)
        return 0;
    for (const auto& cargo : m_cargos) {
        CXMLNode* ftp = logisticsCenter->AddChild(QStringLiteral("Cargo"))->AddChild(QStringLiteral("FTP"));
        ftp->AddAttr(QStringLiteral("Cargo_ID"), cargo->Cargo_ID);
        ftp->AddAttr(QStringLiteral("TimeInterval"), cargo->TimeInterval);
        ftp->AddAttr(QStringLiteral("URL"), cargo->URL);
        ftp->AddAttr(QStringLiteral("Profile"), cargo->Profile);
        // The user name and password were encoded when the record was made, so they are written as
        // they stand; encoding here would do it twice.
        ftp->AddAttr(QStringLiteral("Username"), cargo->Username);
        ftp->AddAttr(QStringLiteral("Password"), cargo->Password);
        ftp->AddAttr(QStringLiteral("TimeRange"), cargo->TimeRange);
        ftp->AddAttr(QStringLiteral("ConnectionTimeout"), cargo->ConnectionTimeout);
    }
    return 0;
}

void CDeviceDataLoggingProperty::ClearCargoList()
{
    // MakeFtpFileName only appends, so records left from an earlier round would be written again
    // together with the new ones unless the list is cleared in between.
    m_cargos.clear();
}

void CDeviceDataLoggingProperty::RemoveCargo(const QString& cargoId)
{
    // Removes the first record with this id and leaves any further one with the same id in place.
    // An unknown id changes nothing.
    auto it = std::find_if(m_cargos.begin(), m_cargos.end(),
                           [&cargoId](const auto& cargo) { return cargo->Cargo_ID == cargoId; });
    if (it != m_cargos.end())
        m_cargos.erase(it);
}

const CDataLogCargoSetting* CDeviceDataLoggingProperty::GetCargo(uint32_t index) const
{
    return index < m_cargos.size() ? m_cargos[index].get() : nullptr;
}

// ---- Configuration XML ------------------------------------------------------------------------

int CDeviceDataLoggingProperty::SaveXML(CXMLNode* element)
{
    // Only the main unit writes these settings; an expansion slot returns without touching the
    // element.
    if (!element || !IsMainUnit())
        return 0;
    if (const CDataLogFtpAccount* login = GetFtpAccount(0)) {
        CXMLNode* server = element->AddChild(QStringLiteral("FTPServer"));
        server->AddAttr(QStringLiteral("ModuleEnable"), QString::number(login->Enable));
        server->AddAttr(QStringLiteral("FSType"), QString::number(m_ftpServerStorage));
        CXMLNode* setting = server->AddChild(QStringLiteral("Setting_0"));
        setting->AddAttr(QStringLiteral("Username"), Encoded(login->Username));
        setting->AddAttr(QStringLiteral("Password"), Encoded(login->Password));
    }

    const bool vopc = IsVOPCEnabled();
    CXMLNode* dataLog = element->AddChild(QStringLiteral("DataLog"));
    // This switch is worked out from the content, 1 with at least one user profile or with VOPC
    // enabled, and LoadXML does not read it back.
    dataLog->AddAttr(QStringLiteral("ModuleEnable"), DataLogFlag(!m_profiles.empty() || vopc));
    dataLog->AddAttr(QStringLiteral("VOPCProfileSize"), QString::number(m_vopcProfileSize));
    dataLog->AddAttr(QStringLiteral("FSType"), QString::number(m_fsType));
    dataLog->AddAttr(QStringLiteral("TSType"), QString::number(m_tsType));
    CXMLNode* group = dataLog->AddChild(QStringLiteral("ProfileGroup"));
    // The VOPC profile is not in m_profiles but is written into the same group, so it is added to
    // the count: three user profiles with VOPC enabled give 4.
    group->AddAttr(QStringLiteral("ProfileCount"), QString::number(GetProfileCount() + (vopc ? 1 : 0)));
    for (int i = 0; i < GetProfileCount(); ++i)
        m_profiles[static_cast<size_t>(i)]->SaveXML(group, i, GetOwnerConfig());
    if (vopc) {
        // This profile exists only for the save and is built from the configuration each time,
        // with the record limit from the model file and the stored storage choice.
        CVOPCProfile profile(GetOwnerConfig());
        profile.SaveXML(group, m_vopcRecordsPerFile, m_vopcProfileStorage);
    }

    // An existing "LogisticsCenter" and "MetaData" are reused, because LoadXML looks up a single
    // "LogisticsCenter" and clients placed in a second one would not be found.
    CXMLNode* logistics = element->FindElement(QStringLiteral("LogisticsCenter"));
    if (!logistics)
        logistics = element->AddChild(QStringLiteral("LogisticsCenter"));
    CXMLNode* metaData = logistics->FindElement(QStringLiteral("MetaData"));
    if (!metaData)
        metaData = logistics->AddChild(QStringLiteral("MetaData"));
    for (const auto& client : m_ftpClients) {
        CXMLNode* info = metaData->AddChild(QStringLiteral("FTPClientInfo"));
        info->AddAttr(QStringLiteral("FtpUrl"), client->URL);
        info->AddAttr(QStringLiteral("Port"), client->Port);
        info->AddAttr(QStringLiteral("ConnectionTimeout"), client->ConnectionTimeout);
        info->AddAttr(QStringLiteral("Username"), Encoded(client->Username));
        info->AddAttr(QStringLiteral("Password"), Encoded(client->Password));
    }
    return 0;
}

void CDeviceDataLoggingProperty::LoadFtpClients(CXMLNode* metaData)
{
    m_ftpClients.clear();
    // The timeout carries over from one entry to the next. An entry without the attribute takes
    // the value of the entry before it, so "5000" followed by none gives "5000" twice; a first
    // entry without it gets "1000".
    QString timeout = QStringLiteral("1000");
    // The walk goes on with GetNextChild from the element FindElement returned and stops at the
    // first child of another name, so the client entries have to stand next to each other.
    for (CXMLNode* info = metaData->FindElement(QStringLiteral("FTPClientInfo"));
         info && info->GetName() == QLatin1String("FTPClientInfo"); info = metaData->GetNextChild()) {
        auto client = std::make_unique<CDataLogFtpClientSetting>();
        client->URL = DataLogTextAttr(info, QStringLiteral("FtpUrl")).value_or(client->URL);
        client->Port = DataLogTextAttr(info, QStringLiteral("Port")).value_or(client->Port);
        client->Username = Decoded(DataLogTextAttr(info, QStringLiteral("Username")).value_or(QString()));
        client->Password = Decoded(DataLogTextAttr(info, QStringLiteral("Password")).value_or(QString()));
        timeout = DataLogTextAttr(info, QStringLiteral("ConnectionTimeout")).value_or(timeout);
        client->ConnectionTimeout = timeout;
        m_ftpClients.push_back(std::move(client));
    }
    // The two rule-dialog positions must exist even when the XML holds fewer clients. A filler has
    // an empty timeout, unlike an entry read without one. More than two entries are kept and saved
    // again.
    while (m_ftpClients.size() < 2) {
        auto client = std::make_unique<CDataLogFtpClientSetting>();
        client->ConnectionTimeout.clear();
        m_ftpClients.push_back(std::move(client));
    }
}

void CDeviceDataLoggingProperty::LoadFtpServer(CXMLNode* ftpServer)
{
    m_ftpAccounts.clear();
    // Each child becomes a login whatever its element name is, though only the first is switched
    // on or off below and written by SaveXML.
    for (CXMLNode* child = ftpServer->GetFirstChild(); child; child = ftpServer->GetNextChild()) {
        auto login = std::make_unique<CDataLogFtpAccount>();
        login->Username = Decoded(DataLogTextAttr(child, QStringLiteral("Username")).value_or(QString()));
        login->Password = Decoded(DataLogTextAttr(child, QStringLiteral("Password")).value_or(QString()));
        m_ftpAccounts.push_back(std::move(login));
    }
    // Without a child element the server's switch and storage are not read, and the empty login
    // list makes SaveXML leave out "FTPServer".
    if (m_ftpAccounts.empty())
        return;
    m_ftpAccounts.front()->Enable = DataLogIntAttr(ftpServer, QStringLiteral("ModuleEnable")).value_or(0);
    m_ftpServerStorage = DataLogIntAttr(ftpServer, QStringLiteral("FSType")).value_or(m_ftpServerStorage);
}

void CDeviceDataLoggingProperty::LoadProfiles(CXMLNode* profileGroup)
{
    // The profiles are collected in a separate list, so the present ones stay in place until the
    // whole group has been read.
    std::vector<std::unique_ptr<CDataLogProfile>> profiles;
    // The time is taken once, so all profiles of this load without a release date get the same
    // one.
    const QString now = NowText();
    for (CXMLNode* child = profileGroup->GetFirstChild(); child; child = profileGroup->GetNextChild()) {
        const QString name = DataLogTextAttr(child, QStringLiteral("Name")).value_or(QString()).toUpper();
        // Never a user profile, even under another element name: it is made afresh on every save.
        if (child->GetName() == QLatin1String("ProfileVOPC") || name == CVOPCProfile::ProfileName()) {
            // The storage is the one value kept from this element, because SaveXML hands it to the
            // VOPC profile it builds.
            m_vopcProfileStorage = DataLogIntAttr(child, QStringLiteral("FSType")).value_or(m_vopcProfileStorage);
            continue;
        }
        auto profile = std::make_unique<CDataLogProfile>();
        profile->LoadXML(child, GetOwnerConfig(), now);
        profiles.push_back(std::move(profile));
    }
    m_profiles = std::move(profiles);
    // Names are read in upper case, so "abc6" and "ABC6" in the XML become equal and have to be
    // told apart here.
    MakeProfileNamesUnique();
}

int CDeviceDataLoggingProperty::LoadXML(CXMLNode* element)
{
    if (!element || !IsMainUnit())
        return 0;
    if (CXMLNode* logistics = element->FindElement(QStringLiteral("LogisticsCenter"))) {
        // LoadFtpClients starts with an empty list, so with several "MetaData" elements the
        // clients of the last one remain.
        for (CXMLNode* child = logistics->GetFirstChild(); child; child = logistics->GetNextChild()) {
            if (child->GetName() == QLatin1String("MetaData"))
                LoadFtpClients(child);
        }
    }
    if (CXMLNode* server = element->FindElement(QStringLiteral("FTPServer")))
        LoadFtpServer(server);
    CXMLNode* dataLog = element->FindElement(QStringLiteral("DataLog"));
    // Without "DataLog" the profiles and log settings stay as they were, while the FTP parts read
    // above are already in effect.
    if (!dataLog)
        return 0;
    m_vopcProfileSize = DataLogIntAttr(dataLog, QStringLiteral("VOPCProfileSize")).value_or(m_vopcProfileSize);
    // The order of reading decides the storage: this value replaces the one from "FTPServer", and
    // the VOPC profile's own attribute, read later in LoadProfiles, replaces this one. With 1, 0
    // and 1 in that order, the server ends at 0 and the VOPC profile at 1.
    if (std::optional<int32_t> storage = DataLogIntAttr(dataLog, QStringLiteral("FSType"))) {
        m_fsType = *storage;
        m_ftpServerStorage = *storage;
        m_vopcProfileStorage = *storage;
    }
    m_tsType = DataLogIntAttr(dataLog, QStringLiteral("TSType")).value_or(m_tsType);
    if (CXMLNode* group = dataLog->FindElement(QStringLiteral("ProfileGroup")))
        LoadProfiles(group);
    return 0;
}

// ---- Dependencies -----------------------------------------------------------------------------

void CDeviceDataLoggingProperty::OnChannelTypeChanged(int checkOnly, const ConfigGuid*, int slotIndex,
                                                      int channelIndex, int newType, QStringList& messages)
{
    if (!IsMainUnit())
        return;
    DropMatchingTags(m_profiles, checkOnly, "'s Tag uses this channel", messages, [&](const DataLoggingTag& tag) {
        // A tag that already records the new type still fits and stays. Serial tags are left out
        // because their ChannelOrPort is a port number that could equal the channel number.
        return tag.selected && !tag.IsSerial && tag.slot == slotIndex && tag.ChannelOrPort == channelIndex &&
               tag.TypeOrIndex != newType;
    });
}

void CDeviceDataLoggingProperty::OnSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& messages)
{
    if (!IsMainUnit())
        return;
    DropMatchingTags(m_profiles, checkOnly, "'s Tag uses this Tag", messages, [&](const DataLoggingTag& tag) {
        // Port and entry alone identify a serial tag, so neither the slot nor the chosen state is
        // tested. The tags of later entries keep their numbers here; ShiftSerialTags moves them.
        return tag.IsSerial && tag.ChannelOrPort == port && tag.TypeOrIndex == tagIndex;
    });
}

void CDeviceDataLoggingProperty::OnSlotRemoved(int checkOnly, CDeviceConfig*, int slotIndex, QStringList& messages)
{
    DropMatchingTags(m_profiles, checkOnly, "'s Tag uses this slot", messages, [&](const DataLoggingTag& tag) {
        // Serial tags also carry slot 0 but belong to the main unit's ports, so they are passed
        // over. Tags of other slots keep their slot numbers; OnSlotIndexChanged renumbers those.
        return tag.selected && !tag.IsSerial && tag.slot == slotIndex;
    });
}

void CDeviceDataLoggingProperty::OnSlotIndexChanged(CDeviceConfig*, int oldIndex, int newIndex)
{
    for (auto& profile : m_profiles) {
        for (auto& tag : profile->Tags) {
            if (tag->selected && !tag->IsSerial && tag->slot == oldIndex)
                tag->slot = newIndex;
        }
    }
}

void CDeviceDataLoggingProperty::OnSlotsReordered(CDeviceConfig* config,
                                                  const std::vector<std::pair<int, int>>& changes)
{
    // OnSlotIndexChanged runs twice per pair, and between the two passes the tags hold parked slot
    // numbers that match no slot.
    RenumberSlotValues(changes, [this, config](int from, int to) { OnSlotIndexChanged(config, from, to); });
}

void CDeviceDataLoggingProperty::ShiftSerialTags(int port, int firstIndex, int delta)
{
    if (!IsMainUnit())
        return;
    for (auto& profile : m_profiles) {
        for (auto& tag : profile->Tags) {
            // After entry 2 of port 0 is removed, a first index of 3 and a delta of -1 turn a tag
            // on entry 3 into entry 2. The removal has to come before the shift, or
            // OnSerialTagRemoved would also match the tag just moved to 2.
            if (tag->IsSerial && tag->ChannelOrPort == port && tag->TypeOrIndex >= firstIndex)
                tag->TypeOrIndex += delta;
        }
    }
}

QString CDeviceDataLoggingProperty::ScheduleName(int scheduleId) const
{
    CDeviceConfigSlot* main = MainSlot();
    // The name comes from the main unit's logic-rule property through a small interface; when
    // either is missing the name is empty.
    const auto* rules = main ? dynamic_cast<const IRuleScheduleNames*>(main->GetPropertyByType(kPropTapflow)) : nullptr;
    return rules ? rules->RuleScheduleName(scheduleId) : QString();
}

void CDeviceDataLoggingProperty::OnScheduleDeleted(int checkOnly, int scheduleId, QStringList& messages)
{
    if (!IsMainZ3100())
        return;
    // Only the apply messages contain the schedule's name, so the check pass does not look it up.
    // It is fetched before any list changes.
    const QString scheduleName = checkOnly ? QString() : ScheduleName(scheduleId);
    QString listed;
    // The check pass gathers the profiles into one line, so profiles A and B give a single bullet
    // ending in "Data Logging: A, B".
    auto remember = [&listed](const QString& name) {
        if (listed.isEmpty())
            listed = QStringLiteral("\u2022    Data Logging: ") + name;
        else
            listed += QStringLiteral(", ") + name;
    };
    for (auto& profile : m_profiles) {
        const QString name = profile->GetDisplayName();
        bool named = false;
        // A schedule list counts only while its option is not 0; with the option at 0 its ids are
        // neither reported nor removed.
        if (profile->LoggingOption != 0 && Holds(profile->LoggingSchedules, scheduleId)) {
            if (checkOnly) {
                remember(name);
                named = true;
            } else {
                RemoveFirst(profile->LoggingSchedules, scheduleId);
                messages.append(QStringLiteral("[%1 - %2 : Log]: %3 - The schedule is deleted!")
                                    .arg(kDataLogging, name, scheduleName));
            }
        }
        if (profile->UploadOption != 0 && Holds(profile->UploadSchedules, scheduleId)) {
            if (checkOnly) {
                // A profile that uses the schedule for both logging and upload is listed once. The
                // apply pass writes a line for each use instead.
                if (!named)
                    remember(name);
            } else {
                RemoveFirst(profile->UploadSchedules, scheduleId);
                messages.append(QStringLiteral("[%1 - %2 : Upload]: %3 - The schedule is deleted!")
                                    .arg(kDataLogging, name, scheduleName));
            }
        }
    }
    if (!listed.isEmpty()) {
        // The caller's list may already hold lines from other properties. The heading is added
        // only to an empty list, so several services can stand under one heading.
        if (messages.isEmpty())
            messages.append(QStringLiteral("This schedule is selected by below service(s)."));
        messages.append(listed);
    }
}
