#pragma once
// "Get Configuration from Device": fetches every ticked device's configuration file into the
// output folder chosen on the container, one file per device named from its model, IP address and
// MAC address. The certificate page is the same page for the edge controller's certificate.

#include "MassDeployBasePage.h"

class CMassDeployExportPage : public CMassDeployBasePage {
    Q_OBJECT
public:
    enum { kColLock = 7, kColUserName = 8, kColPassword = 9, kColResult = 10 };
    static constexpr uint8_t kConfigKind = 1;

    explicit CMassDeployExportPage(ILogSink* log, QWidget* parent = nullptr);

    int Run() override;
    void AddDeviceRow(CDevice* device, const QString& index) override;
    bool IsApplyToAllColumn(int column) const override;
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }

protected:
    // The page's job type, the file kind it asks of the device and its final line.
    CMassDeployExportPage(ILogSink* log, QWidget* parent, int type, uint8_t kind, const char* finalLine);

    void JobWorker(MassDeployJob& job) override;

private:
    int m_type;
    uint8_t m_kind;
    QString m_finalLine;
};
