#pragma once
// "Restart Device": restarts every ticked device. The factory-default page is the same page with
// another device call, job type and final line.

#include "MassDeployBasePage.h"

class CMassDeployRestartPage : public CMassDeployBasePage {
    Q_OBJECT
public:
    enum { kColLock = 7, kColUserName = 8, kColPassword = 9, kColResult = 10 };

    explicit CMassDeployRestartPage(ILogSink* log, QWidget* parent = nullptr);

    int Run() override;
    void AddDeviceRow(CDevice* device, const QString& index) override;
    bool IsApplyToAllColumn(int column) const override;
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }

protected:
    // The page's device call on the job's open connection, its job type and its final line.
    using DeviceCall = int (*)(int handle);
    CMassDeployRestartPage(ILogSink* log, QWidget* parent, int type, DeviceCall call, const char* finalLine);

    void JobWorker(MassDeployJob& job) override;

private:
    int m_type;
    DeviceCall m_call;
    QString m_finalLine;
};
