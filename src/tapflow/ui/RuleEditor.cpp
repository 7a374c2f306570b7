/*
 * Plugs the rule page lookup and the item dialogs into the program through two setters.
 */
#include "RuleEditor.h"

#include "HostedPages.h"
#include "TFItemDialogs.h"
#include "TFRulePage.h"
#include "TFRuleItemDialogs.h"

void RegisterRuleEditor()
{
    SetRulePageProvider([](CTFproperty* property) { return CTFRulePage::Of(property); });
    // Static, so the address handed over stays valid after this call.
    static CTFRuleItemDialogs dialogs;
    SetTFItemDialogs(&dialogs);
}
