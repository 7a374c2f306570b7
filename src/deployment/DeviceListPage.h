#pragma once
// The Deployment tab's device list until the operations arrive: every found device with its
// identity, "Lock" and login cells, whose logins are typed in place and copied by "Apply to All".

#include "MassDeployBasePage.h"

class CDeviceListPage final : public CMassDeployBasePage {
    Q_OBJECT
public:
    enum { kColLock = 7, kColUserName = 8, kColPassword = 9 };

    explicit CDeviceListPage(ILogSink* log, QWidget* parent = nullptr);

    void AddDeviceRow(CDevice* device, const QString& index) override;
    bool IsApplyToAllColumn(int column) const override;
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }
};
