#include "RuleEditor.h"

#include "HostedPages.h"
#include "TFItemDialogs.h"
#include "TFPlaceholderDialogs.h"
#include "TFRulePage.h"

void RegisterRuleEditor()
{
    SetRulePageProvider([](CTFproperty* property) { return CTFRulePage::Of(property); });
    static CTFPlaceholderDialogs dialogs;
    SetTFItemDialogs(&dialogs);
}
