#pragma once
// The trap list of the digital channels (DI, DO and relays): one trap per channel, sent when the
// channel changes, with its ID.

#include "SNMPTrapBasePage2.h"

class CSNMPDigitalChannelPage : public CSNMPTrapBasePage2 {
    Q_OBJECT
public:
    static constexpr int kEnabledTextId = 2118;

    explicit CSNMPDigitalChannelPage(QWidget* parent = nullptr);

protected:
    bool BuildPage() override;
    void AddChannelRow(CSNMPTrapRecord& record, int slotIndex, const QString& numberText) override;
    bool IsEditedColumn(int column) const override;
};
