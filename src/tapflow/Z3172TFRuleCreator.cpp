/*
 * Builds a fixed sequence of rules from the device's settings: a reboot on the SMS restart
 * condition, a tag push on its schedules, logging per data-log profile and FTP uploads per profile
 * and schedule. Each step takes its rule with NextRule only once it knows the rule is needed,
 * which keeps the numbering without gaps, and gives up when NextRule returns null. Actions that
 * run for the length of a schedule are added twice, as a start and as a stop.
 */
#include "Z3172TFRuleCreator.h"

#include "TFActionData.h"
#include "TFConditionSource.h"
#include "TFEvent.h"
#include "TFRule.h"
#include "properties/DataLogProfile.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceVOPCProperty.h"

namespace {
constexpr int kKindSchedule = 4;
constexpr int kKindSmsRestart = 12;
constexpr int kStart = 2;
constexpr int kStop = 3;
} // namespace

int Z3172TFRuleCreator::Create()
{
    CreateStartupRule();
    CreateTagPushRule();
    CreateLoggingRules();
    CreateUploadRules();
    return 0;
}

void Z3172TFRuleCreator::CreateStartupRule()
{
    CTFRule* rule = NextRule();
    if (!rule)
        return;
    // The restart command's login is filled in by the condition's writer, never here.
    TakeCondition(rule, 0, kKindSmsRestart, 0);
    TakeAction(rule, false, 0, kTFActionReboot, 0, kStart);
}

void Z3172TFRuleCreator::CreateTagPushRule()
{
    // Tested before a rule is taken, so a device without tag push or without schedules for it uses
    // up no rule.
    if (!m_vopc || !m_vopc->GetUploadOption() || m_vopc->GetScheduleList()->empty())
        return;
    CTFRule* rule = NextRule();
    if (!rule)
        return;
    const std::vector<int32_t>& schedules = *m_vopc->GetScheduleList();
    // Schedules beyond CTFRule::kMaxItems are left out, as a rule holds no more conditions. They
    // are joined by OR below, so one active schedule is enough.
    for (size_t i = 0; i < schedules.size() && i < static_cast<size_t>(CTFRule::kMaxItems); ++i)
        TakeCondition(rule, static_cast<int>(i), kKindSchedule, schedules[i]);
    JoinConditionsByOr(rule);
    // The data log for the tag push is started and stopped together with the push, but only if a
    // profile for it exists.
    const bool profile = m_dataLog && m_dataLog->GetVOPCProfileSize() != 0;
    TakeAction(rule, false, 0, kTFActionTagPush, 0, kStart);
    if (profile)
        TakeAction(rule, false, 1, kTFActionDataLog, kTFTagPushProfileId, kStart);
    TakeAction(rule, true, 0, kTFActionTagPush, 0, kStop);
    if (profile)
        TakeAction(rule, true, 1, kTFActionDataLog, kTFTagPushProfileId, kStop);
}

void Z3172TFRuleCreator::CreateLoggingRules()
{
    if (!m_dataLog)
        return;
    for (int p = 0; p < m_dataLog->GetProfileCount(); ++p) {
        const CDataLogProfile* profile = m_dataLog->GetProfile(static_cast<uint32_t>(p));
        if (!profile || !profile->LoggingOption || profile->LoggingSchedules.empty())
            continue;
        CTFRule* rule = NextRule();
        // Leaves the method rather than skipping the profile: with no rule left for this one there
        // is none for the later ones either.
        if (!rule)
            return;
        for (size_t j = 0; j < profile->LoggingSchedules.size() && j < static_cast<size_t>(CTFRule::kMaxItems); ++j)
            TakeCondition(rule, static_cast<int>(j), kKindSchedule, profile->LoggingSchedules[j]);
        JoinConditionsByOr(rule);
        TakeAction(rule, false, 0, kTFActionDataLog, profile->UniqueID, kStart);
        TakeAction(rule, true, 0, kTFActionDataLog, profile->UniqueID, kStop);
    }
}

void Z3172TFRuleCreator::CreateUploadRules()
{
    if (!m_dataLog)
        return;
    for (int p = 0; p < m_dataLog->GetProfileCount(); ++p) {
        const CDataLogProfile* profile = m_dataLog->GetProfile(static_cast<uint32_t>(p));
        if (!profile || !profile->UploadOption)
            continue;
        // Unlike logging, each upload schedule gets a rule of its own: three schedules give three
        // rules, with no stop actions.
        for (int32_t schedule : profile->UploadSchedules) {
            CTFRule* rule = NextRule();
            if (!rule)
                return;
            TakeCondition(rule, 0, kKindSchedule, schedule);
            // The option selects FTP clients by number: 1 gives client 0, 2 gives client 1, and 3
            // gives both, as two actions of the same rule.
            std::vector<int> clients;
            if (profile->UploadOption == 1)
                clients = {0};
            else if (profile->UploadOption == 2)
                clients = {1};
            else if (profile->UploadOption == 3)
                clients = {0, 1};
            for (size_t k = 0; k < clients.size(); ++k) {
                CTFEvent* e = TakeAction(rule, false, static_cast<int>(k), kTFActionFtpUpload, 0, 0);
                if (!e)
                    continue;
                TFActionData* d = e->GetActionData();
                // Called before the fields are set, so that nothing it initialises can overwrite
                // them. Word1 is the client, Word2 the profile's time range and Word4 the
                // profile's identifier.
                d->InitFtpUpload();
                d->PropertyType = kTFActionFtpUpload;
                d->Word1 = clients[k];
                d->Word2 = profile->TimeRange;
                d->Word3 = 0;
                d->Word4 = profile->UniqueID;
            }
        }
    }
}
