#pragma once
// "Change IP Address": the engineer types each ticked device's new address into its address cell
// and every one gets it in one run. The edge controller restarts at its new address and is
// reached and logged in there again; after a success the device's record carries the new
// address for the device list, the device panel and every later operation.

#include "MassDeployNewValuePage.h"

class CMassDeployChangeIPPage : public CMassDeployNewValuePage {
    Q_OBJECT
public:
    enum { kColLock = 7, kColUserName = 8, kColPassword = 9, kColResult = 10 };
    enum { IDS_INVALID_IP = 6055 };
    static constexpr char kFinalLine[] = "Mass Deploy Change IP Address Finished.";
    // The device's answers to the new address that need the engineer at its web console.
    static constexpr uint16_t kConfigMismatched = 0x8113;
    static constexpr uint16_t kDefaultConfiguration = 0x8115;
    static constexpr uint16_t kModuleMismatched = 0x8116;

    explicit CMassDeployChangeIPPage(ILogSink* log, QWidget* parent = nullptr);

    int Run() override;
    void AddDeviceRow(CDevice* device, const QString& index) override;
    bool IsApplyToAllColumn(int column) const override;
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }

    // The box for a status word of the device's answer, or null for a word that needs none.
    static const char* StatusBoxText(uint16_t status);

protected:
    // The device's address as its record holds it.
    QString PresentValue(const CDevice& device) const override;
    // Only a dotted IPv4 address; anything else gets its box and leaves the cell as it was.
    bool AcceptValue(const QString& text) override;
    void JobWorker(MassDeployJob& job) override;
};
