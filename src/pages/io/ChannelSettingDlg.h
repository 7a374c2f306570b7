#pragma once
// The I/O page's "Channel Mode Settings": every channel of the chosen slots but the internal
// registers and system channels, with the kind of terminal it is and what it is used as. Here,
// and only here, the engineer changes a channel's mode (after the settings that depend on the
// channel are confirmed) and its name.

#include "IOBasePage.h"

class CChannelSettingDlg final : public CIOBasePage {
    Q_OBJECT
public:
    enum ColumnIndex { kSlotColumn = 0, kChannelColumn = 1, kTypeColumn = 2, kModeColumn = 3, kNameColumn = 4 };

    explicit CChannelSettingDlg(QWidget* parent = nullptr);

    void ApplyToAll() override {}

protected:
    bool BuildPage() override;
    void AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber) override;
    void OnCellClicked(int row, int column) override;
    void OnCellEditEnded(const QString& text) override;
    void OnCellComboEnded(int index) override;
    bool IsHotCell(int row, int column) const override;

private:
    // The mode list of the channel's terminal kind and the code pre-selected in it.
    static std::vector<Choice> ModeChoices(const CIOChannelSetting& channel, int& current);
    void ChangeMode(CIOChannelSetting& channel, int code, const QString& label);
    void ChangeName(CIOChannelSetting& channel, const QString& text);
};
