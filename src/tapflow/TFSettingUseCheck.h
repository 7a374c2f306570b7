#pragma once
// Answers a service-setting page before it deletes a setting or an address-book entry: which
// rule items name it, as dependency lines the page shows, and on confirmation the removal of
// those items (and of the e-mail or SMS settings that send to a deleted entry).

#include <QString>
#include <QStringList>

class CTFproperty;

class CTFSettingUseCheck {
public:
    // automaticRules: the program makes the main unit's rules itself, so no setting is in use.
    CTFSettingUseCheck(CTFproperty& rules, bool automaticRules);

    // The conditions and actions that refer to the setting of that kind (a TFSettingKind code)
    // by id, rules in order, each rule's conditions before its THEN and then its ELSE actions.
    // The apply pass (checkOnly false) appends each item's apply line, then removes the item.
    // The number of lines appended; 0 for a code without rule items.
    int CheckSettingInUse(bool checkOnly, int id, QStringList& lines, int kind) const;
    // One line per e-mail setting sent to the entry, each followed by the lines of the rule
    // actions that send it; the apply pass also deletes those settings.
    void CheckMailEntryInUse(bool checkOnly, int entryId, QStringList& lines) const;
    // The same for the first SMS setting with the entry among its recipients.
    void CheckPhoneEntryInUse(bool checkOnly, int entryId, QStringList& lines) const;

private:
    QString MainServerName() const;

    CTFproperty& m_rules;
    bool m_automaticRules = false;
};
