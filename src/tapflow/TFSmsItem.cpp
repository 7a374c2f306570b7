/*
 * Makes the per-action copies of an SMS setting and moves messages to and from their XML records.
 * MakeEscalationCopy clones the message under a free copy index and returns the new name;
 * WriteCopyCargo later writes each copy through WriteRecord, adding EscalationNote to the text of
 * those that escalate. The row tables tie attributes to fields for both directions, so WriteRecord
 * and ReadRecord share one definition, and only the order of the runs differs between the two
 * written forms.
 */
#include "TFSmsItem.h"

#include "MessageText.h"
#include "StringTable.h"
#include "TFCodeFormats.h"
#include "TFXmlAttrs.h"
#include "XMLNode.h"
#include "XmlAttrRow.h"

#include <algorithm>
#include <set>

namespace {
constexpr int kReplyNoteId = 65105;
// The six characters a setting's or copy's Cargo_ID ends in: unique ID, copy index, "9".
constexpr int kSuffixLength = 6;

QString Dec(int value) { return QString::number(value); }
} // namespace

QString TFSmsItem::MakeEscalationCopy(int rule, int type, int action)
{
    // Indexes of removed copies are used again: with 1, 2 and 4 taken, the new copy gets 3.
    std::set<int> taken;
    for (const auto& c : copies)
        taken.insert(c->copyIndex);
    int index = 0;
    for (int candidate = 1; candidate <= kMaxCopyIndex; ++candidate) {
        if (!taken.count(candidate)) {
            index = candidate;
            break;
        }
    }
    // The search starts at 1, so 0 here means that no index was free; copies is still unchanged.
    if (index == 0)
        return QString();

    // sendCount, copies and list keep their defaults: the new copy starts uncounted and has no
    // copies of its own.
    auto copy = std::make_unique<TFSmsItem>();
    copy->ruleIndex = rule;
    copy->actionType = type;
    copy->actionIndex = action;
    copy->escalation = escalation;
    copy->contentType = contentType;
    copy->content = content;
    copy->recipientCount = recipientCount;
    copy->uniqueId = uniqueId;
    copy->synchronicityRetry = synchronicityRetry;
    copy->interval = interval;
    copy->hour = hour;
    copy->minute = minute;
    copy->second = second;
    copy->escalationRetry = escalationRetry;
    // Stops at the array's size even when recipientCount is larger; the count itself is copied as
    // it stands and clamped when written.
    for (int i = 0; i < recipientCount && i < kMaxRecipients; ++i) {
        TFPhoneItem& to = copy->recipients[static_cast<size_t>(i)];
        const TFPhoneItem& from = recipients[static_cast<size_t>(i)];
        to.uniqueId = from.uniqueId;
        to.name = from.name;
        to.number = from.number;
        to.retry = from.retry;
        to.interval = from.interval;
    }
    copy->copyIndex = index;
    // A name shorter than the suffix leaves no prefix at all.
    const QString prefix = name.size() > kSuffixLength ? name.left(name.size() - kSuffixLength) : QString();
    // The source name's last six characters give way to the copy's own: unique ID 7 and index 12
    // end it in 070129.
    copy->name = prefix + QStringLiteral("%1%2").arg(uniqueId, 2, 10, QLatin1Char('0')).arg(index, 3, 10, QLatin1Char('0')) +
                 QLatin1Char('9');
    // Taken before the move, which leaves copy null.
    const QString id = copy->name;
    copies.push_back(std::move(copy));
    return id;
}

QString TFSmsItem::EscalationId() const
{
    // Rule 4, ELSE (1) and action 2 give 004102.
    return QStringLiteral("%1%2%3")
        .arg(ruleIndex, 3, 10, QLatin1Char('0'))
        .arg(actionType)
        .arg(actionIndex, 2, 10, QLatin1Char('0'));
}

QString TFSmsItem::EscalationNote() const
{
    // The id is that of the object the note is asked from, so a copy's note names the copy's own
    // action.
    return FormatText(LoadStr(kReplyNoteId), {EscalationId()});
}

namespace {

using Sms = TFSmsItem;

// The recipients carry the record's retry and interval; at most three are written and read.
void WriteRecipients(CXMLNode* sms, const Sms& s)
{
    // Clamped so that RecipientQuantity matches the entries that follow and the array is not
    // overrun.
    const int count = std::clamp(s.recipientCount, 0, Sms::kMaxRecipients);
    sms->AddAttr(QStringLiteral("RecipientQuantity"), Dec(count));
    for (int i = 0; i < count; ++i) {
        const TFPhoneItem& r = s.recipients[static_cast<size_t>(i)];
        // Two digits follow the 0 in the attribute name: the second recipient is RecipientName001,
        // the same name ReadRecipients builds from 00 and 1.
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        sms->AddAttr(QStringLiteral("RecipientName0") + n, r.name);
        sms->AddAttr(QStringLiteral("RecipientNumber0") + n, r.number);
        // Retry and interval come from the message; the values ReadRecipients stores in a
        // recipient are not what is written here.
        sms->AddAttr(QStringLiteral("RecipientRetry0") + n, s.synchronicityRetry);
        sms->AddAttr(QStringLiteral("RecipientInterval0") + n, s.interval);
        sms->AddAttr(QStringLiteral("RecipientUniqueID0") + n, Dec(r.uniqueId));
    }
}

void ReadRecipients(CXMLNode* sms, Sms& s)
{
    // A quantity of 5 reads as 3 and a negative one as 0; array entries past the count keep what
    // they held.
    s.recipientCount = std::clamp(TFAttrInt(sms, QStringLiteral("RecipientQuantity")), 0, Sms::kMaxRecipients);
    for (int i = 0; i < s.recipientCount; ++i) {
        TFPhoneItem& r = s.recipients[static_cast<size_t>(i)];
        const QString n = QString::number(i);
        r.name = TFAttrText(sms, QStringLiteral("RecipientName00") + n).value_or(QString());
        r.number = TFAttrText(sms, QStringLiteral("RecipientNumber00") + n).value_or(QString());
        r.retry = TFAttrText(sms, QStringLiteral("RecipientRetry00") + n).value_or(QString());
        r.interval = TFAttrText(sms, QStringLiteral("RecipientInterval00") + n).value_or(QString());
        r.uniqueId = TFAttrInt(sms, QStringLiteral("RecipientUniqueID00") + n);
    }
}

// The record's attributes in four runs: the retry pair stands before the action's place in the
// logistics form and after it in the SMS client form.
constexpr XmlAttrRow<Sms> kSmsHeadRows[] = {
    AttrText("Cargo_ID", &Sms::name),
    AttrNumber("Content_Type", &Sms::contentType).WrittenAs([](const Sms& s) { return FormatEncodingCode(s.contentType); }),
    AttrLines("Content", &Sms::content),
    AttrNumber("UniqueID", &Sms::uniqueId),
    AttrNumber("Escalation", &Sms::escalation),
    AttrText("Hour", &Sms::hour),
    AttrText("Min", &Sms::minute),
    AttrText("Sec", &Sms::second),
    AttrText("EscalationRetry", &Sms::escalationRetry),
};
constexpr XmlAttrRow<Sms> kSmsRetryRows[] = {
    AttrText("SynchronicityRetry", &Sms::synchronicityRetry, "0"),
    AttrText("Interval", &Sms::interval, "0"),
};
constexpr XmlAttrRow<Sms> kSmsPlaceRows[] = {
    AttrNumber("CopyIndex", &Sms::copyIndex),
    AttrNumber("RuleIndex", &Sms::ruleIndex),
    AttrNumber("ActionType", &Sms::actionType),
    AttrNumber("ActionIndex", &Sms::actionIndex),
};
// The merged content is the writer's (its context).
constexpr XmlAttrRow<Sms> kSmsTailRows[] = {
    AttrWritten<Sms>("EscalationID", [](const Sms& s) { return s.EscalationId(); }),
    AttrOfContext<Sms>("ContentMerge"),
    AttrList<Sms>(WriteRecipients, ReadRecipients),
};
// The object of this table is the merged text itself, which WriteRecord hands over as the context
// for the tail's ContentMerge row.
constexpr XmlAttrRow<QString> kContentMergeRows[] = {
    AttrWritten<QString>("ContentMerge", [](const QString& merge) { return merge; }),
};

} // namespace

CXMLNode* TFSmsItem::WriteRecord(CXMLNode* parent, bool retryLate, const QString& contentMerge) const
{
    // Each step passes a null on, so a null parent gives a null result and adds nothing.
    CXMLNode* cargo = parent ? parent->AddChild(QStringLiteral("Cargo")) : nullptr;
    CXMLNode* sms = cargo ? cargo->AddChild(QStringLiteral("SMS")) : nullptr;
    if (!sms)
        return nullptr;
    WriteXmlAttrs(sms, *this, kSmsHeadRows);
    if (!retryLate)
        WriteXmlAttrs(sms, *this, kSmsRetryRows);
    WriteXmlAttrs(sms, *this, kSmsPlaceRows);
    if (retryLate)
        WriteXmlAttrs(sms, *this, kSmsRetryRows);
    WriteXmlAttrs(sms, *this, kSmsTailRows, &contentMerge, XmlAttrRows<QString>(kContentMergeRows));
    return sms;
}

void TFSmsItem::ReadRecord(CXMLNode* sms)
{
    for (XmlAttrRows<Sms> rows : {XmlAttrRows<Sms>(kSmsHeadRows), XmlAttrRows<Sms>(kSmsRetryRows),
                                  XmlAttrRows<Sms>(kSmsPlaceRows), XmlAttrRows<Sms>(kSmsTailRows)})
        ReadXmlAttrs(sms, *this, rows);
}

int TFSmsItem::WriteCopyCargo(CXMLNode* parent) const
{
    for (const auto& c : copies) {
        // An escalating copy gets the setting's present content, a space and the reply note of its
        // own action; any other copy gets its own content, as it was when the copy was made.
        const QString merge = c->escalation ? content + QLatin1Char(' ') + c->EscalationNote() : c->content;
        c->WriteRecord(parent, true, merge);
    }
    return 0;
}
