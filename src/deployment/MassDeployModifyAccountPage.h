#pragma once
// "Modify Username & Password": the list on which each device's new login is typed into two
// columns of its own and kept in the device's second login pair. The Deployment tab makes the
// page but does not offer it, and its run changes no device.

#include "MassDeployBasePage.h"

class CMassDeployModifyAccountPage : public CMassDeployBasePage {
    Q_OBJECT
public:
    enum {
        kColLock = 7,
        kColUserName = 8,
        kColPassword = 9,
        kColNewUserName = 10,
        kColNewPassword = 11,
        kColResult = 12,
    };
    enum { IDS_NEW_USERNAME = 5126, IDS_NEW_PASSWORD = 5127 };

    explicit CMassDeployModifyAccountPage(ILogSink* log, QWidget* parent = nullptr);

    // Builds no job and contacts no device.
    int Run() override;
    // No row for a K3100-series device; the rows are numbered from 0 as they are listed.
    void AddDeviceRow(CDevice* device, const QString& index) override;
    bool IsApplyToAllColumn(int column) const override;
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }
    bool IsNewUserNameColumn(int column) const override { return column == kColNewUserName; }
    bool IsNewPasswordColumn(int column) const override { return column == kColNewPassword; }

protected:
    // The new login cells open the edit too; the base stores what is typed there.
    void OnListClick(int row, int column) override;
};
