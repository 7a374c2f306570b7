/*
 * Adapts the general tag list to the tag push. A table built once gives each channel kind its
 * columns, numbering and check rule, and the constructor hands the matching row to CTagListPage.
 * The overrides then supply the tags of a slot, test typed cell text against the push's bounds and
 * copy values from one tag to another.
 */
#include "VOPCBasePage.h"

#include "InCellListCtrl.h"

#include "DeviceConfigSlot.h"
#include "PlainTextSource.h"
#include "Validators.h"
#include "properties/DeviceVOPCProperty.h"
#include "properties/IOChannelSetting.h"

#include <map>

namespace {

constexpr int kDescMin = 1;
constexpr int kDescMax = 30;
constexpr uint32_t kPercentMin = 1;
constexpr uint32_t kPercentMax = 100;
constexpr uint32_t kIntervalMin = 1;
constexpr uint32_t kIntervalMax = 65535;

using C = TagColumn;
using E = TagEditor;
using S = TagStateText;

const C kDesc{TagCell::Desc, E::Edit, S::Stored, true};
const C kIntervalTime{TagCell::IntervalTime, E::Edit, S::Stored, true, true};

TagListMember Analog(int kind)
{
    return {kind,
            {kSlotColumn, kChannelColumn, kNameColumn, kDesc, C{TagCell::OnChange, E::List, S::Stored, true, true},
             C{TagCell::Percentage, E::Edit, S::Stored, true, true}, C{TagCell::Interval, E::List, S::Stored, true, true},
             kIntervalTime}};
}

// On/off kinds have neither percentage nor interval. Their on-change cell has no editor and reads
// as always enabled, and the row's check follows the on-change rule.
TagListMember OnOff(int kind)
{
    return {kind, {kSlotColumn, kChannelColumn, kNameColumn, kDesc, C{TagCell::OnChange, E::None, S::AlwaysEnabled, true}},
            TagNumbering::TagIndex, TagCheckRule::OnChange};
}

// Sensor, virtual channel and register pages: the interval as the tag holds it.
TagListMember Sampled(int kind, TagNumbering numbering, bool intervalCopied)
{
    // The interval cell has no editor here; only the interval time beside it can be typed.
    return {kind, {kSlotColumn, kChannelColumn, kNameColumn, kDesc, C{TagCell::Interval, E::None, S::Stored, intervalCopied}, kIntervalTime},
            numbering};
}

std::map<int, TagListMember> BuildMembers()
{
    std::map<int, TagListMember> members;
    for (int kind : {kIoTypeDI, kIoTypeDO, kIoTypePulse, kIoTypeRelay, kIoTypeRelayPulse})
        members[kind] = OnOff(kind);
    for (int kind : {kIoTypeAI, kIoTypeAO})
        members[kind] = Analog(kind);
    // The counter's interval is always on: building its row switches it on.
    members[kIoTypeCounter] = {kIoTypeCounter,
                               {kSlotColumn, kChannelColumn, kNameColumn, kDesc, C{TagCell::Interval, E::None, S::AlwaysEnabled, true},
                                kIntervalTime},
                               TagNumbering::TagIndex,
                               TagCheckRule::Selected,
                               true};
    for (int kind : {kIoTypeRTD, kIoTypeTC})
        members[kind] = Sampled(kind, TagNumbering::TagIndex, true);
    // The one sampled kind whose interval is not marked as copied.
    members[kIoTypeVC] = Sampled(kIoTypeVC, TagNumbering::TagIndex, false);
    for (int kind : {kIoTypeIR, kIoTypeFIR, kIoTypeBIR, kIoTypeDWIR})
        members[kind] = Sampled(kind, TagNumbering::RowNumber, true);
    // System tags have no channel column, and their on-change cell shows either enabled or
    // nothing.
    members[kIoTypeSystem] = {kIoTypeSystem,
                              {kSlotColumn, kNameColumn, C{TagCell::Desc, E::Edit, S::Stored, true, true},
                               C{TagCell::OnChange, E::None, S::EnabledOrEmpty}}};
    members[kSerialTagKind] = {kSerialTagKind,
                               {kSlotColumn, kChannelColumn, C{TagCell::Port}, kNameColumn, kDesc,
                                C{TagCell::Interval, E::None, S::Stored, true}, kIntervalTime},
                               TagNumbering::RowNumber};
    return members;
}

} // namespace

// Static because the constructor calls it before the base class exists. The table is built on the
// first call and then stays unchanged, so a reference into it remains valid for the life of the
// program.
const TagListMember& CVOPCBasePage::MemberOf(int kind)
{
    static const std::map<int, TagListMember> members = BuildMembers();
    return FindTagListMember(members, kind);
}

CVOPCBasePage::CVOPCBasePage(int kind, QWidget* parent) : CTagListPage(kind, MemberOf(kind), parent) {}

// One limit serves all columns while typing; tighter bounds, such as 30 characters for a
// description, apply in AcceptCellText.
int CVOPCBasePage::ColumnTextLimit(int) const
{
    return CInCellListCtrl::kDefaultTextLimit;
}

std::vector<CTagSetting*> CVOPCBasePage::SlotTags(const CDeviceConfigSlot& slot) const
{
    return SlotTagPool(slot, kPropVOPC);
}

// The number check reads an empty text as 0, which is below both minimums of 1, so an empty
// percentage or interval time is refused without a test of its own. A percentage of 100 passes and
// 101 does not. Cells without bounds accept any text.
bool CVOPCBasePage::AcceptCellText(TagCell cell, const QString&, const QString& text) const
{
    const CPlainTextSource source(text);
    switch (cell) {
    case TagCell::Desc: return ValidateTextLength(&source, kDescMin, kDescMax) == S_OK;
    case TagCell::Percentage: return ValidateUIntEdit(&source, kPercentMin, kPercentMax) == S_OK;
    case TagCell::IntervalTime: return ValidateUIntEdit(&source, kIntervalMin, kIntervalMax) == S_OK;
    default: return true;
    }
}

void CVOPCBasePage::CopyTagValues(CTagSetting& target, const CTagSetting& source) const
{
    target.CopyFrom(source);
}
