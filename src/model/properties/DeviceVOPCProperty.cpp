#include "DeviceVOPCProperty.h"

#include "DeviceConfigSlot.h"
#include "DeviceIOProperty.h"
#include "DeviceSerialSettingProperty.h"

CDeviceVOPCProperty::~CDeviceVOPCProperty() = default;

int CDeviceVOPCProperty::InitFromModelIni(const QString&)
{
    return 0;
}

int CDeviceVOPCProperty::LoadXML(CXMLNode*)
{
    return 0;
}

int CDeviceVOPCProperty::SaveXML(CXMLNode*)
{
    return 0;
}

int CDeviceVOPCProperty::ImportCfgSection(CDeviceTextReader&, QString& nextHeader)
{
    nextHeader.clear();
    return 0;
}

int CDeviceVOPCProperty::ExportCfgSection(CDeviceTextWriter&, int, int)
{
    return 0;
}

void CDeviceVOPCProperty::OnChannelTypeChanged(int, const ConfigGuid*, int, int, int, QStringList&) {}
void CDeviceVOPCProperty::OnSerialTagRemoved(int, int, int, QStringList&) {}
void CDeviceVOPCProperty::ShiftSerialTags(int, int, int) {}
void CDeviceVOPCProperty::OnScheduleDeleted(int, int, QStringList&) {}

CVOPCServerEntry* CDeviceVOPCProperty::GetServer(uint32_t index) const
{
    return index < m_servers.size() ? m_servers[index].get() : nullptr;
}

CTagSetting* CDeviceVOPCProperty::GetTag(uint32_t index) const
{
    return index < m_tags.size() ? m_tags[index].get() : nullptr;
}

int CDeviceVOPCProperty::SetUploadOption(int option)
{
    m_uploadOption = option;
    return m_uploadOption;
}

int32_t* CDeviceVOPCProperty::GetSchedule(uint32_t index)
{
    return index < m_schedules.size() ? &m_schedules[index] : nullptr;
}

CTagSetting* CDeviceVOPCProperty::FindSerialTag(int, int) const
{
    return nullptr;
}

CTagSetting* CDeviceVOPCProperty::FindTagByKindIndex(int, int) const
{
    return nullptr;
}

int CDeviceVOPCProperty::LoadSlotTags(CXMLNode*)
{
    return 0;
}

CDeviceIOProperty* CDeviceVOPCProperty::SlotIO() const
{
    CDeviceConfigSlot* slot = GetOwnerSlot();
    return slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
}

CDeviceSerialSettingProperty* CDeviceVOPCProperty::SlotSerial() const
{
    CDeviceConfigSlot* slot = GetOwnerSlot();
    return slot ? dynamic_cast<CDeviceSerialSettingProperty*>(slot->GetPropertyByType(kPropSerial)) : nullptr;
}

CTagSetting* CDeviceVOPCProperty::FindChannelTag(int) const
{
    return nullptr;
}

int CDeviceVOPCProperty::SaveSlotTags(CXMLNode*)
{
    return 0;
}
