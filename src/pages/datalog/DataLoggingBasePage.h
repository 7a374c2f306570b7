#pragma once
// The data-logging tag lists that the profile editors hold, one per channel kind and one for the
// serial tags: each lists the tags of every slot's data-logging tag pool, the pool being the
// working set of the profile being edited. A typed percentage or interval is checked against the
// logger's bounds, and "Apply to All" copies the logging criterion.

#include "TagListPage.h"

class CDataLoggingBasePage : public CTagListPage {
    Q_OBJECT
public:
    static constexpr int kFormatErrorId = 2108;
    static constexpr int kRangeMessageId = 5350;

    // The member table row of the page kind (0-15 channel types, kSerialTagKind).
    static const TagListMember& MemberOf(int kind);

    CDataLoggingBasePage(int kind, QWidget* parent);

    int ColumnTextLimit(int column) const override;

protected:
    std::vector<CTagSetting*> SlotTags(const CDeviceConfigSlot& slot) const override;
    bool AcceptCellText(TagCell cell, const QString& header, const QString& text) const override;
    void CopyTagValues(CTagSetting& target, const CTagSetting& source) const override;
};
