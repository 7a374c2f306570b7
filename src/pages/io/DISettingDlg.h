#pragma once
// The I/O page's "DI Settings": the input filter of every DI channel, shown and entered as a
// number of units of the slot model's DI filter base, with the base beside it.

#include "IOBasePage.h"

class CDISettingDlg final : public CIOBasePage {
    Q_OBJECT
public:
    enum ColumnIndex { kNameColumn = 2, kFilterColumn = 3, kBaseColumn = 4 };
    // The page's own refusal of a filter that is not a plain integer (the bounds do not enter it).
    static inline const QString kNotPlainNumberText = QStringLiteral("The number should be between 1 to 65536");

    explicit CDISettingDlg(QWidget* parent = nullptr);

    // Every row, the selected one included, takes the selected row's count of base units.
    void ApplyToAll() override;

protected:
    bool BuildPage() override;
    void AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber) override;
    void OnCellClicked(int row, int column) override;
    void OnCellEditEnded(const QString& text) override;
    bool IsHotCell(int row, int column) const override;
};
