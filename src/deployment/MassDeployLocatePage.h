#pragma once
// "Locate Device": makes the one ticked device show its locate signal so that the engineer finds
// it on site, through the single-device locate dialog, which opens its own connection. The edge
// controller is not offered here.

#include "MassDeployBasePage.h"

class CMassDeployLocatePage : public CMassDeployBasePage {
    Q_OBJECT
public:
    enum { kColLock = 7, kColUserName = 8, kColPassword = 9 };
    static constexpr char kFinalLine[] = "Locate device finished.";

    explicit CMassDeployLocatePage(ILogSink* log, QWidget* parent = nullptr);

    // Opens the locate dialog for each ticked row in turn, each until the engineer closes it.
    int Run() override;
    // No row for an edge controller; the number is the device's index in the device list.
    void AddDeviceRow(CDevice* device, const QString& index) override;
    bool IsApplyToAllColumn(int column) const override;
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }
    // One device at a time: "Submit" only while exactly one row is ticked.
    bool SubmitAllowed() const override { return HasSingleCheckedRow(); }
};
