/*
 * Tests fill the two maps through AddName and AddServer, the code under test reads them back
 * through the const overrides, and SMS position updates collect in call order, repeats included,
 * for the test to compare. Names and server targets are stored apart, so a server that needs both
 * has to be added twice.
 */
#pragma once
// A stand-in for the rule property's service-setting lists: names by (kind, id), remote-action
// server entries by unique ID, and a record of every SMS copy tagging.

#include "TFSettingLookup.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

class CFakeSettingLookup : public ITFSettingLookup {
public:
    struct ServerEntry {
        int actionId = 0;
        int objectType = 0;
    };
    struct SmsTag {
        QString name;
        int uniqueId = 0;
        int ruleIndex = 0;
        int actionIndex = 0;
        bool operator==(const SmsTag&) const = default;
    };

    void AddName(TFSettingKind kind, int id, const QString& name) { m_names[{kind, id}] = name; }
    void AddServer(int uniqueId, int actionId, int objectType) { m_servers[uniqueId] = {actionId, objectType}; }
    const std::vector<SmsTag>& SmsTags() const { return m_smsTags; }

    QString FindSettingName(TFSettingKind kind, int id) const override
    {
        // The kind is part of the key, so ID 9 can name both a server and an SMS setting; an
        // unknown pair gives a null QString.
        auto it = m_names.find({kind, id});
        return it == m_names.end() ? QString() : it->second;
    }
    bool FindRemoteActionServerTarget(int uniqueId, int& actionId, int& objectType) const override
    {
        auto it = m_servers.find(uniqueId);
        // On a miss both outputs keep the caller's values.
        if (it == m_servers.end())
            return false;
        actionId = it->second.actionId;
        objectType = it->second.objectType;
        return true;
    }
    void UpdateSmsCopyPosition(const QString& name, int uniqueId, int ruleIndex, int actionIndex) override
    {
        m_smsTags.push_back({name, uniqueId, ruleIndex, actionIndex});
    }

private:
    std::map<std::pair<int, int>, QString> m_names;
    std::map<int, ServerEntry> m_servers;
    std::vector<SmsTag> m_smsTags;
};
