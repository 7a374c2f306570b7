/*
 * Shows each device's login beside a second login that can be typed in. The base class makes the
 * rows and handles each click first; the code here then fills the two extra cells from the
 * device's second login pair and opens them for editing. Run() returns at once, so nothing typed
 * is sent from here.
 */
#include "MassDeployModifyAccountPage.h"

#include "Device.h"
#include "InCellListCtrl.h"
#include "NarrowText.h"

#include <iterator>

namespace {

const MassDeployColumn kColumns[] = {
    {CMassDeployModifyAccountPage::kColLock, CMassDeployBasePage::IDS_LOCK, 40},
    {CMassDeployModifyAccountPage::kColUserName, CMassDeployBasePage::IDS_USERNAME, 80},
    {CMassDeployModifyAccountPage::kColPassword, CMassDeployBasePage::IDS_PASSWORD, 80},
    {CMassDeployModifyAccountPage::kColNewUserName, CMassDeployModifyAccountPage::IDS_NEW_USERNAME, 130},
    {CMassDeployModifyAccountPage::kColNewPassword, CMassDeployModifyAccountPage::IDS_NEW_PASSWORD, 130},
    {CMassDeployModifyAccountPage::kColResult, CMassDeployBasePage::IDS_RESULT, 80},
};

} // namespace

CMassDeployModifyAccountPage::CMassDeployModifyAccountPage(ILogSink* log, QWidget* parent)
    : CMassDeployBasePage(log, parent)
{
    setObjectName(QStringLiteral("CMassDeployModifyAccountPage"));
    InitColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

int CMassDeployModifyAccountPage::Run()
{
    return 0;
}

void CMassDeployModifyAccountPage::AddDeviceRow(CDevice* device, const QString&)
{
    // A skipped device leaves the previous device's row last, or no row at all; the check below
    // keeps this login out of another device's row.
    AddRowUnlessK3100(device);
    const int row = DeviceList()->GetItemCount() - 1;
    if (row < 0 || DeviceOfRow(row) != device)
        return;
    m_rowFilling = true;
    DeviceList()->SetItemText(row, kColNewUserName, FromNarrowField(device->GetUserName2(), CDevice::kLoginMax + 1));
    DeviceList()->SetItemText(row, kColNewPassword, MaskedText(device->GetPassword2()));
    m_rowFilling = false;
}

bool CMassDeployModifyAccountPage::IsApplyToAllColumn(int column) const
{
    // Relies on the enum's order: 8 to 11 are the login columns, between the lock (7) and the
    // result (12).
    return column >= kColUserName && column <= kColNewPassword;
}

void CMassDeployModifyAccountPage::OnListClick(int row, int column)
{
    CMassDeployBasePage::OnListClick(row, column);
    if (!DeviceOfRow(row))
        return;
    if (column == kColNewUserName) {
        ShowCellEdit(row, column);
    } else if (column == kColNewPassword) {
        // The cell holds a mask, not the password, so it is emptied before the edit opens.
        DeviceList()->SetItemText(row, column, QString());
        SetPasswordEcho(true);
        ShowCellEdit(row, column);
    }
}
