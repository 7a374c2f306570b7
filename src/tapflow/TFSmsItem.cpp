#include "TFSmsItem.h"

#include "MessageText.h"
#include "StringTable.h"
#include "TFCodeFormats.h"
#include "TFXmlAttrs.h"
#include "XMLNode.h"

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
    if (index == 0)
        return QString();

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
    copy->name = prefix + QStringLiteral("%1%2").arg(uniqueId, 2, 10, QLatin1Char('0')).arg(index, 3, 10, QLatin1Char('0')) +
                 QLatin1Char('9');
    const QString id = copy->name;
    copies.push_back(std::move(copy));
    return id;
}

QString TFSmsItem::EscalationId() const
{
    return QStringLiteral("%1%2%3")
        .arg(ruleIndex, 3, 10, QLatin1Char('0'))
        .arg(actionType)
        .arg(actionIndex, 2, 10, QLatin1Char('0'));
}

QString TFSmsItem::EscalationNote() const
{
    return FormatText(LoadStr(kReplyNoteId), {EscalationId()});
}

CXMLNode* TFSmsItem::WriteRecord(CXMLNode* parent, bool retryLate, const QString& contentMerge) const
{
    CXMLNode* cargo = parent ? parent->AddChild(QStringLiteral("Cargo")) : nullptr;
    CXMLNode* sms = cargo ? cargo->AddChild(QStringLiteral("SMS")) : nullptr;
    if (!sms)
        return nullptr;
    TFSetAttr(sms, "Cargo_ID", name);
    TFSetAttr(sms, "Content_Type", FormatEncodingCode(contentType));
    TFSetAttr(sms, "Content", content);
    TFSetAttr(sms, "UniqueID", Dec(uniqueId));
    TFSetAttr(sms, "Escalation", Dec(escalation));
    TFSetAttr(sms, "Hour", hour);
    TFSetAttr(sms, "Min", minute);
    TFSetAttr(sms, "Sec", second);
    TFSetAttr(sms, "EscalationRetry", escalationRetry);
    if (!retryLate) {
        TFSetAttr(sms, "SynchronicityRetry", synchronicityRetry);
        TFSetAttr(sms, "Interval", interval);
    }
    TFSetAttr(sms, "CopyIndex", Dec(copyIndex));
    TFSetAttr(sms, "RuleIndex", Dec(ruleIndex));
    TFSetAttr(sms, "ActionType", Dec(actionType));
    TFSetAttr(sms, "ActionIndex", Dec(actionIndex));
    if (retryLate) {
        TFSetAttr(sms, "SynchronicityRetry", synchronicityRetry);
        TFSetAttr(sms, "Interval", interval);
    }
    TFSetAttr(sms, "EscalationID", EscalationId());
    TFSetAttr(sms, "ContentMerge", contentMerge);
    const int count = std::clamp(recipientCount, 0, kMaxRecipients);
    TFSetAttr(sms, "RecipientQuantity", Dec(count));
    for (int i = 0; i < count; ++i) {
        const TFPhoneItem& r = recipients[static_cast<size_t>(i)];
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        sms->AddAttr(QStringLiteral("RecipientName0") + n, r.name);
        sms->AddAttr(QStringLiteral("RecipientNumber0") + n, r.number);
        sms->AddAttr(QStringLiteral("RecipientRetry0") + n, synchronicityRetry);
        sms->AddAttr(QStringLiteral("RecipientInterval0") + n, interval);
        sms->AddAttr(QStringLiteral("RecipientUniqueID0") + n, Dec(r.uniqueId));
    }
    return sms;
}

int TFSmsItem::WriteCopyCargo(CXMLNode* parent) const
{
    for (const auto& c : copies) {
        const QString merge = c->escalation ? content + QLatin1Char(' ') + c->EscalationNote() : c->content;
        c->WriteRecord(parent, true, merge);
    }
    return 0;
}
