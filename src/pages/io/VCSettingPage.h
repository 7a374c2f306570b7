#pragma once
// The I/O page's "Virtual Channel Settings": each virtual channel's state, the slot and the
// counter or AI channel it reads, the function it derives (maximum, minimum, average over an
// interval; accumulation, instantaneous value, increment over a sampling time) and that time.
// A counter without scaling offers only the instantaneous value and the increment.

#include "IOBasePage.h"

class CDeviceIOProperty;

class CVCSettingPage final : public CIOBasePage {
    Q_OBJECT
public:
    enum ColumnIndex {
        kNameColumn = 2,
        kStatusColumn = 3,
        kSourceSlotColumn = 4,
        kSourceChannelColumn = 5,
        kFunctionColumn = 6,
        kIntervalColumn = 7,
        kSamplingColumn = 8,
    };

    explicit CVCSettingPage(QWidget* parent = nullptr);

    void ApplyToAll() override;

protected:
    bool BuildPage() override;
    void AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber) override;
    void OnCellClicked(int row, int column) override;
    void OnCellEditEnded(const QString& text) override;
    void OnCellComboEnded(int index) override;
    bool IsHotCell(int row, int column) const override;

private:
    // The column that holds the channel's interval for its function.
    static int IntervalColumnOf(const CIOChannelSetting& channel);
    void ShowSettings(int row, const CIOChannelSetting& channel);
    CDeviceIOProperty* SourceIO(int slotIndex) const;
    // The channel the virtual channel reads; null for none.
    const CIOChannelSetting* SourceOf(const CIOChannelSetting& channel) const;
    // A counter whose count is not scaled: only the functions without scaling apply to it.
    static bool IsUnscaledCounter(const CIOChannelSetting* source);
    QString SourceSlotText(int slotIndex) const;
    static QString SourceChannelText(const CIOChannelSetting* source, int number);
    void ChangeSource(CIOChannelSetting& channel, int number);
};
