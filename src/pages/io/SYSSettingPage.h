#pragma once
// The system channels of the I/O page (signal strength, expansion status and the like): listed
// by slot and channel number only, nothing on them can be edited and "Apply to All" copies
// nothing (the I/O page hides the button while it shows them).

#include "IOBasePage.h"

class CSYSSettingPage final : public CIOBasePage {
    Q_OBJECT
public:
    explicit CSYSSettingPage(QWidget* parent = nullptr);

    void ApplyToAll() override {}

protected:
    bool BuildPage() override;
    void AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber) override;
};
