/*
 * Gives each optional operation an empty default, and offers two ways to apply a slot reorder:
 * pair by pair through OnSlotIndexChanged, or through parked numbers for kinds that store slot
 * numbers as values.
 */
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

void CDeviceConfigProperty::OnSlotsReordered(CDeviceConfig* config, const std::vector<std::pair<int, int>>& changes)
{
    for (const auto& [from, to] : changes)
        OnSlotIndexChanged(config, from, to);
}

void CDeviceConfigProperty::RenumberSlotValues(const std::vector<std::pair<int, int>>& changes,
                                               const std::function<void(int oldIndex, int newIndex)>& renumber)
{
    // Far above any slot count, and still inside every field that stores a slot number.
    constexpr int kParked = 0x4000;
    // For the swap (1,2), (2,1) this pass turns 1 into 0x4002 and 2 into 0x4001, and the next
    // turns those into 2 and 1. Renumbering directly would turn 1 into 2 and then take both back
    // to 1.
    for (const auto& [from, to] : changes)
        renumber(from, kParked + to);
    for (const auto& [from, to] : changes)
        renumber(kParked + to, to);
}
void CDeviceConfigProperty::ShiftSerialTags(int, int, int) {}
void CDeviceConfigProperty::OnScheduleDeleted(int, int, QStringList&) {}
