#include "TFSettingUseCheck.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "MessageText.h"
#include "Prompter.h"
#include "TFActionData.h"
#include "TFConditionData.h"
#include "TFEvent.h"
#include "TFRuleDependencies.h"
#include "TFSettingKind.h"
#include "TFTrigger.h"
#include "TFproperty.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace {

constexpr int kMessageInRuleId = 7003;
constexpr const char* kMessageInRule = "The vantro message is already configured in the Tapflow Plus rule.";
const QString kEmailCaption = QStringLiteral("T&F Component-Email");
const QString kSmsCaption = QStringLiteral("T&F Component-SMS");
const QString kMessageComponent = QStringLiteral("T&F Event-TCP/UDP Message");
const QString kSettingUsed = QStringLiteral("-This setting is used!");
const QString kEmailDeleted = QStringLiteral("The Email setting is deleted!");
const QString kSmsDeleted = QStringLiteral("The Phone Book setting is deleted!");
// An SMS setting's stored name ends in its unique ID, copy index and kind character.
constexpr qsizetype kSmsSuffixLength = 6;

// What refers to a setting of one kind: event conditions of one kind by SourceRef, and actions
// of one event type and kind by one word.
struct SettingUse {
    int conditionKind; // kNone: no condition refers to it
    int eventType;
    int propertyType;
    int32_t TFActionData::*word; // null: no action refers to it
};
constexpr int kNone = -1;
// By TFSettingKind code.
const std::array<SettingUse, 13> kUses = {{
    {kTFEventTimer, kTFEventDevice, kTFActionTimer, &TFActionData::Word1},
    {kTFEventSchedule, kNone, kNone, nullptr},
    {kNone, kTFEventMessage, kTFActionSnmpTrap, &TFActionData::Word1},
    {kNone, kTFEventMessage, kTFActionTcpUdpMessage, &TFActionData::Word1},
    {kNone, kTFEventMessage, kTFActionEmail, &TFActionData::Word1},
    {kNone, kTFEventDevice, kTFActionRemoteAction, &TFActionData::Word1},
    {kTFEventRemoteAction, kNone, kNone, nullptr},
    {kNone, kTFEventMessage, kTFActionCgiCommand, &TFActionData::Word1},
    {kTFEventCgiServer, kNone, kNone, nullptr},
    {kNone, kTFEventDevice, kTFActionDataLog, &TFActionData::Word1},
    {kNone, kTFEventDevice, kTFActionFtpUpload, &TFActionData::Word4},
    {kNone, kTFEventMessage, kTFActionSms, &TFActionData::Word1},
    {kTFEventSmsServer, kNone, kNone, nullptr},
}};

// The check texts; the apply texts are those of every rule-item deletion.
QString CheckText(CTFRuleDependencies::ItemList item, int ruleIndex, int ownId)
{
    switch (item) {
    case CTFRuleDependencies::kConditionItem:
        return FormatStringId(61309, "Rule:%d Condition:%d uses this channel", ruleIndex, ownId);
    case CTFRuleDependencies::kThenItem:
        return FormatStringId(61311, "Rule:%d THEN:%d uses this setting", ruleIndex, ownId);
    case CTFRuleDependencies::kElseItem:
        return FormatStringId(61313, "Rule:%d ELSE:%d uses this setting", ruleIndex, ownId);
    }
    return {};
}

// The name with its last count characters cut; empty when it is not longer than that.
QString WithoutSuffix(const QString& name, qsizetype count)
{
    return name.size() > count ? name.left(name.size() - count) : QString();
}

} // namespace

CTFSettingUseCheck::CTFSettingUseCheck(CTFproperty& rules, bool automaticRules)
    : m_rules(rules), m_automaticRules(automaticRules)
{
}

QString CTFSettingUseCheck::MainServerName() const
{
    CDeviceConfig* config = m_rules.GetOwnerConfig();
    CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    auto* info = main ? dynamic_cast<CDeviceGeneralInfoProperty*>(main->GetPropertyByType(kPropGeneralInfo)) : nullptr;
    return info ? info->GetServerName() : QString();
}

int CTFSettingUseCheck::CheckSettingInUse(bool checkOnly, int id, QStringList& lines, int kind) const
{
    if (m_automaticRules || kind < 0 || kind >= static_cast<int>(kUses.size()))
        return 0;
    const SettingUse& use = kUses[static_cast<size_t>(kind)];
    const qsizetype before = lines.size();
    CTFRuleDependencies::ConditionMatch conditionUses;
    if (use.conditionKind != kNone) {
        conditionUses = [&](const CTFTrigger& t) {
            const TFConditionData& d = *t.GetConditionData();
            return d.TriggerType == kTFTriggerEvent && d.Kind == use.conditionKind && d.SourceRef == id;
        };
    }
    CTFRuleDependencies::ActionMatch actionUses;
    if (use.word) {
        actionUses = [&](const CTFEvent& e) {
            const TFActionData& d = *e.GetActionData();
            return d.EventType == use.eventType && d.PropertyType == use.propertyType && d.*use.word == id;
        };
    }
    const bool message = kind == kTFSettingTcpUdpMessage;
    const QString caption = QString::fromUtf8(CTFRuleDependencies::kRuleCaption);
    auto report = [&](CTFRuleDependencies::ItemList item, int ruleIndex, int ownId) {
        // The message page's own notice, before THEN actions only.
        if (message && item == CTFRuleDependencies::kThenItem)
            lines.append(FormatStringId(kMessageInRuleId, kMessageInRule, qUtf8Printable(MainServerName()),
                                        qUtf8Printable(kMessageComponent)));
        const QString text = checkOnly ? CheckText(item, ruleIndex, ownId)
                                       : CTFRuleDependencies::ItemDeletedText(item, ruleIndex, ownId);
        lines.append(CTFRuleDependencies::MakeLine(caption, text));
    };
    CTFRuleDependencies::WalkRuleItems(m_rules, checkOnly, conditionUses, actionUses, report);
    return static_cast<int>(lines.size() - before);
}

void CTFSettingUseCheck::CheckMailEntryInUse(bool checkOnly, int entryId, QStringList& lines) const
{
    auto& settings = m_rules.GetEmailList()->list;
    std::vector<const TFEmailItem*> used;
    for (const auto& e : settings)
        if (e->mailUniqueId == entryId)
            used.push_back(e.get());
    if (used.empty())
        return;
    // Every setting sent to the entry goes with it: one left behind would still point at the
    // deleted entry, and the actions that send a deleted setting would name nothing the device
    // is given.
    std::set<int> checked;
    for (const TFEmailItem* e : used) {
        lines.append(CTFRuleDependencies::MakeLine(kEmailCaption, WithoutSuffix(e->name, 1) + kSettingUsed));
        if (checked.insert(e->uniqueId).second)
            CheckSettingInUse(checkOnly, e->uniqueId, lines, kTFSettingEmail);
    }
    if (checkOnly)
        return;
    Prompt(0, kEmailDeleted, PromptKind::Ok);
    std::erase_if(settings, [&](const auto& e) { return std::find(used.begin(), used.end(), e.get()) != used.end(); });
}

void CTFSettingUseCheck::CheckPhoneEntryInUse(bool checkOnly, int entryId, QStringList& lines) const
{
    auto& settings = m_rules.GetSmsList()->list;
    const auto found = std::find_if(settings.begin(), settings.end(), [entryId](const auto& s) {
        const int count = std::clamp(s->recipientCount, 0, TFSmsItem::kMaxRecipients);
        return std::any_of(s->recipients.begin(), s->recipients.begin() + count,
                           [entryId](const TFPhoneItem& r) { return r.uniqueId == entryId; });
    });
    if (found == settings.end())
        return;
    const TFSmsItem& sms = **found;
    lines.append(CTFRuleDependencies::MakeLine(kSmsCaption, WithoutSuffix(sms.name, kSmsSuffixLength) + kSettingUsed));
    // The actions go first: each hands its per-rule copy back to the setting while the setting
    // still exists, as a removed rule does.
    CheckSettingInUse(checkOnly, sms.uniqueId, lines, kTFSettingSms);
    if (checkOnly)
        return;
    Prompt(0, kSmsDeleted, PromptKind::Ok);
    settings.erase(found);
}
