#pragma once
// The trap list of the analog channels (AI, AO, RTD, TC): two traps per channel, the one above
// and the one below its threshold, each with its ID, threshold value and hysteresis.

#include "SNMPTrapBasePage2.h"

class CSNMPAnalogChannelPage : public CSNMPTrapBasePage2 {
    Q_OBJECT
public:
    static constexpr int kGreaterTextId = 65113;
    static constexpr int kSmallerTextId = 65114;

    explicit CSNMPAnalogChannelPage(QWidget* parent = nullptr);

protected:
    bool BuildPage() override;
    void AddChannelRow(CSNMPTrapRecord& record, int slotIndex, const QString& numberText) override;
    bool IsEditedColumn(int column) const override;
};
