#pragma once
// "Change Device Name": the engineer types each ticked device's new name into its name cell and
// every one gets it in one run. The edge controller, whose names have at most 16 characters,
// restarts to take it and is reached and logged in again; after a success the device's record
// carries the new name, which the device list and the device panel show.

#include "MassDeployNewValuePage.h"

class CMassDeployChangeServerNamePage : public CMassDeployNewValuePage {
    Q_OBJECT
public:
    // The one page with the login columns before "Lock".
    enum { kColUserName = 7, kColPassword = 8, kColLock = 9, kColResult = 10 };
    static constexpr char kFinalLine[] = "Mass Deploy Change Server Name Finished.";
    static constexpr char kEdgeNameTooLong[] =
        "The length of the server name is longer than max length. Quelvin Q8810 max. length is 16";
    static constexpr char kNameTooLong[] =
        "The server name is longer than 63 bytes and cannot be sent. Please type a shorter name.";
    static constexpr int kEdgeNameMax = 16;
    // The device-name item's buffer holds the converted name and its terminator.
    static constexpr int kNameBytesMax = 63;
    static constexpr int32_t kNameRefused = 0x800A;

    explicit CMassDeployChangeServerNamePage(ILogSink* log, QWidget* parent = nullptr);

    int Run() override;
    void AddDeviceRow(CDevice* device, const QString& index) override;
    bool IsApplyToAllColumn(int column) const override;
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }

protected:
    // The name as the row shows it when filled: behind a gateway after the gateway's name.
    QString PresentValue(const CDevice& device) const override;
    // A cell that still shows the name it was filled with sends the device's own name, never the
    // gateway's name before it; any other text goes as it stands. No check of the text is made:
    // the edit limits its length, and the device judges the rest.
    QString JobValue(const CDevice& device, const QString& cellText) const override;
    void JobWorker(MassDeployJob& job) override;
};
