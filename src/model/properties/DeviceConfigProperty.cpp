#include "DeviceConfigProperty.h"

int CDeviceConfigProperty::InitFromModelIni(const QString&)
{
    return 0;
}

int CDeviceConfigProperty::LoadXML(CXMLNode*)
{
    return 0;
}

int CDeviceConfigProperty::SaveXML(CXMLNode*)
{
    return 0;
}

int CDeviceConfigProperty::ImportCfgSection(CDeviceTextReader&, QString& nextHeader)
{
    nextHeader.clear();
    return 0;
}

int CDeviceConfigProperty::ExportCfgSection(CDeviceTextWriter&, int, int)
{
    return 0;
}

void CDeviceConfigProperty::OnChannelTypeChanged(int, const ConfigGuid*, int, int, int, QStringList&) {}
void CDeviceConfigProperty::OnSerialTagRemoved(int, int, int, QStringList&) {}
void CDeviceConfigProperty::OnSlotRemoved(int, CDeviceConfig*, int, QStringList&) {}
void CDeviceConfigProperty::OnSlotIndexChanged(CDeviceConfig*, int, int) {}
void CDeviceConfigProperty::ShiftSerialTags(int, int, int) {}
void CDeviceConfigProperty::OnScheduleDeleted(int, int, QStringList&) {}
