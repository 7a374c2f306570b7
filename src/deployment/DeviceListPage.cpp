/*
 * Adds lock, user name and password columns to the base page's table and leaves filling the rows
 * to the base.
 */
#include "DeviceListPage.h"

#include <iterator>

namespace {

// The ids must stay in step with the column tests, which compare against the same kCol values.
const MassDeployColumn kColumns[] = {
    {CDeviceListPage::kColLock, CMassDeployBasePage::IDS_LOCK, 40},
    {CDeviceListPage::kColUserName, CMassDeployBasePage::IDS_USERNAME, 80},
    {CDeviceListPage::kColPassword, CMassDeployBasePage::IDS_PASSWORD, 80},
};

} // namespace

CDeviceListPage::CDeviceListPage(ILogSink* log, QWidget* parent) : CMassDeployBasePage(log, parent)
{
    setObjectName(QStringLiteral("CDeviceListPage"));
    InitColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

void CDeviceListPage::AddDeviceRow(CDevice* device, const QString& index)
{
    AddStandardRow(device, index);
}

bool CDeviceListPage::IsApplyToAllColumn(int column) const
{
    return column == kColUserName || column == kColPassword;
}
