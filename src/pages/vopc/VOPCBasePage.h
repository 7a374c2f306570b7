#pragma once
// The tag-push tag lists that the tag selection page holds, one per channel kind and one for the
// serial tags: each lists the tags of every slot's tag-push property. A typed description,
// percentage or interval is checked against the push's bounds, and "Apply to All" copies the
// description with the push criteria.

#include "TagListPage.h"

class CVOPCBasePage : public CTagListPage {
    Q_OBJECT
public:
    // The member table row of the page kind (0-15 channel types, kSerialTagKind).
    static const TagListMember& MemberOf(int kind);

    CVOPCBasePage(int kind, QWidget* parent);

    int ColumnTextLimit(int column) const override;

protected:
    std::vector<CTagSetting*> SlotTags(const CDeviceConfigSlot& slot) const override;
    bool AcceptCellText(TagCell cell, const QString& header, const QString& text) const override;
    void CopyTagValues(CTagSetting& target, const CTagSetting& source) const override;
};
