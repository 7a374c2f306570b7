#pragma once
// The rules of the cellular series: the SMS restart answer, the tag-push upload on its
// schedules, and each data-log profile's logging and FTP uploads on theirs.

#include "TFAutoRuleCreatorBase.h"

class Z3172TFRuleCreator : public CTFAutoRuleCreatorBase {
public:
    using CTFAutoRuleCreatorBase::CTFAutoRuleCreatorBase;
    // The four kinds of rule in order, numbered without gaps. 0.
    int Create() override;

private:
    void CreateStartupRule();
    void CreateTagPushRule();
    void CreateLoggingRules();
    void CreateUploadRules();
};
