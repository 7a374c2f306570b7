#include "TFproperty.h"

#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "XMLNode.h"
#include "XmlChildren.h"

namespace {

const QString kTapflow = QStringLiteral("Tapflow");

} // namespace

int CTFproperty::InitFromModelIni(const QString& modelKey)
{
    QString path;
    GetModelIniPath(modelKey, path);
    const QString section = QStringLiteral("TFSetting");
    auto read = [&](const char* key) { return IniReadInt(section, QLatin1String(key), 0, path); };
    m_timerMaxCount = read("TimerMaxCount");
    m_scheduleMaxCount = read("ScheduleMaxCount");
    m_remoteActionMaxCount = read("RemoteActionMaxCount");
    m_cgiMaxCount = read("CGIMaxCount");
    m_tcpUdpMaxCount = read("TCPUDPMaxCount");
    m_snmpTrapMaxCount = read("SNMPTrapMaxCount");
    m_rulesSum = read("RulesSum");
    m_smsMaxCount = read("SMSMaxCount");
    m_emailMaxCount = read("EmailMaxCount");
    return 0;
}

int CTFproperty::LoadXML(CXMLNode* serviceConfiguration)
{
    m_loadedTapflow.reset();
    if (!serviceConfiguration)
        return 0;
    if (CXMLNode* tapflow = FirstChildNamed(serviceConfiguration, kTapflow))
        m_loadedTapflow = XmlSubtree::CopyFrom(tapflow);
    return 0;
}

int CTFproperty::SaveXML(CXMLNode* serviceConfiguration)
{
    if (m_loadedTapflow)
        m_loadedTapflow->WriteUnder(serviceConfiguration);
    else
        serviceConfiguration->AddChild(kTapflow);
    return 0;
}
