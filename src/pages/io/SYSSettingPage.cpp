/*
 * Fills a two-column table with one row for each system channel; BeginRow gets both texts, so no
 * settings are read and no cell needs further filling here.
 */
#include "SYSSettingPage.h"

#include "properties/IOChannelSetting.h"

#include <array>

namespace {

const std::array<CIOBasePage::Column, 2> kColumns = {{
    {0, CIOBasePage::kSlotHeadingId, 150},
    {1, CIOBasePage::kChannelHeadingId, 75},
}};

} // namespace

CSYSSettingPage::CSYSSettingPage(QWidget* parent) : CIOBasePage(kIoTypeSystem, parent) {}

bool CSYSSettingPage::BuildPage()
{
    InitColumns(kColumns);
    return true;
}

void CSYSSettingPage::AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber)
{
    BeginRow(channel, slotText, channelNumber);
}
