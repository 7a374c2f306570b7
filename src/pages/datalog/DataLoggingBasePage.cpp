/*
 * Supplies the data-logging family's side of the tag list pages: a table with one row of columns
 * and tick rules per page kind, and the checks for values typed into cells. The constructor hands
 * the base class the row of its kind, and the base class then calls back through the overrides for
 * the tags, the text limits, the checks and the copying. A typed value has to be all digits before
 * its range is looked at.
 */
#include "DataLoggingBasePage.h"

#include "DigitsOnly.h"

#include "InCellListCtrl.h"

#include "DeviceConfigSlot.h"
#include "MessageText.h"
#include "NumericText.h"
#include "Prompter.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/IOChannelSetting.h"

#include <QLineEdit>

#include <map>

namespace {

// These four bounds only fill the refusal message. The checks are made by IsValidPercent and
// IsValidIntervalSeconds, so a changed bound has to be changed there as well.
constexpr int kPercentMin = 1;
constexpr int kPercentMax = 100;
constexpr int kIntervalMin = 5;
constexpr int kIntervalMax = 86400;
// Three characters just hold 100 and five just hold 86400, the largest values the messages name.
constexpr int kPercentLimit = 3;
constexpr int kTextLimit = 5;

using C = TagColumn;
using E = TagEditor;
using S = TagStateText;


// The two flags closing a column are copied and hover. The numbering and tick rule are left at
// their defaults, so a tick chooses the tag without touching its criteria.
TagListMember Analog(int kind)
{
    return {kind,
            {kSlotColumn, kChannelColumn, kNameColumn, C{TagCell::OnChange, E::List, S::Stored, true, true},
             C{TagCell::Percentage, E::Edit, S::Stored, true, true}, C{TagCell::Interval, E::List, S::Stored, true, true},
             C{TagCell::IntervalTime, E::Edit, S::Stored, true, true}}};
}

// Counter, virtual channel, sensor and register pages: the interval is always on.
TagListMember Sampled(int kind, TagNumbering numbering, TagCheckRule rule, bool hover)
{
    // The closing true sets EnableInterval in the record as the row is built, so that the record
    // agrees with a column that reads "Enabled" whatever is stored.
    return {kind,
            {kSlotColumn, kChannelColumn, kNameColumn, C{TagCell::Interval, E::None, S::AlwaysEnabled},
             C{TagCell::IntervalTime, E::Edit, S::Stored, true, hover}},
            numbering, rule, true};
}

// The on-change column has no editor here; the tick itself turns on-change logging on.
TagListMember OnOff(int kind)
{
    return {kind, {kSlotColumn, kChannelColumn, kNameColumn, C{TagCell::OnChange, E::None, S::AlwaysEnabled}}, TagNumbering::TagIndex,
            TagCheckRule::OnChange};
}

std::map<int, TagListMember> BuildMembers()
{
    std::map<int, TagListMember> members;
    for (int kind : {kIoTypeDI, kIoTypeDO, kIoTypePulse, kIoTypeRelay, kIoTypeRelayPulse})
        members[kind] = OnOff(kind);
    for (int kind : {kIoTypeAI, kIoTypeAO})
        members[kind] = Analog(kind);
    for (int kind : {kIoTypeCounter, kIoTypeVC})
        members[kind] = Sampled(kind, TagNumbering::TagIndex, TagCheckRule::Selected, true);
    // These two kinds differ from the other sampled ones: a tick also sets interval logging, and
    // the time cell has no hover effect.
    for (int kind : {kIoTypeRTD, kIoTypeTC})
        members[kind] = Sampled(kind, TagNumbering::TagIndex, TagCheckRule::Interval, false);
    for (int kind : {kIoTypeIR, kIoTypeFIR, kIoTypeBIR, kIoTypeDWIR})
        members[kind] = Sampled(kind, TagNumbering::RowNumber, TagCheckRule::Selected, true);
    members[kIoTypeSystem] = {kIoTypeSystem,
                              {kSlotColumn, kNameColumn, C{TagCell::OnChange, E::None, S::AlwaysEnabled}},
                              TagNumbering::RowNumber,
                              TagCheckRule::OnChange};
    // The interval column shows the stored state and is copied by "Apply to All", yet cannot be
    // edited in its cell.
    members[kSerialTagKind] = {kSerialTagKind,
                               {kSlotColumn, kChannelColumn, C{TagCell::Port}, kNameColumn, C{TagCell::Interval, E::None, S::Stored, true},
                                C{TagCell::IntervalTime, E::Edit, S::Stored, true, true}},
                               TagNumbering::RowNumber};
    return members;
}

} // namespace

const TagListMember& CDataLoggingBasePage::MemberOf(int kind)
{
    // Built on the first call and unchanged afterwards, so the returned references stay valid.
    static const std::map<int, TagListMember> members = BuildMembers();
    return FindTagListMember(members, kind);
}

CDataLoggingBasePage::CDataLoggingBasePage(int kind, QWidget* parent) : CTagListPage(kind, MemberOf(kind), parent)
{
    // Only digits can be typed; a pasted text is checked when the edit closes.
    SetDigitsOnly(List()->CellEdit(), true);
    List()->CellEdit()->setMaxLength(kTextLimit);
}

int CDataLoggingBasePage::ColumnTextLimit(int column) const
{
    const bool analog = Kind() == kIoTypeAI || Kind() == kIoTypeAO;
    // On an analog page the check box is column 0 and the percentage column 5, so column 5 gets
    // the limit of 3 and the others get 5.
    return analog && column == ColumnOf(TagCell::Percentage) ? kPercentLimit : kTextLimit;
}

std::vector<CTagSetting*> CDataLoggingBasePage::SlotTags(const CDeviceConfigSlot& slot) const
{
    return SlotTagPool(slot, kPropDataLogging);
}

bool CDataLoggingBasePage::AcceptCellText(TagCell cell, const QString& header, const QString& text) const
{
    // Tested first, so that text with other characters gets the format message and not a range
    // message.
    if (!IsDigitsText(text)) {
        PromptId(kFormatErrorId);
        return false;
    }
    // Returns false each time, so that a failed check can show its message and refuse in one
    // statement.
    auto refuse = [&header](int min, int max) {
        Prompt(kRangeMessageId, FormatStringId(kRangeMessageId, "\"%s\" Range: %d-%d.", qUtf8Printable(header), min, max));
        return false;
    };
    if (cell == TagCell::Percentage && !IsValidPercent(text))
        return refuse(kPercentMin, kPercentMax);
    if (cell == TagCell::IntervalTime && !IsValidIntervalSeconds(text))
        return refuse(kIntervalMin, kIntervalMax);
    return true;
}

void CDataLoggingBasePage::CopyTagValues(CTagSetting& target, const CTagSetting& source) const
{
    target.CopyCriterion(source);
}
