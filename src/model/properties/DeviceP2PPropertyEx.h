#pragma once
// Peer-to-peer rules of a main unit ("P2PClientSetting") and the link settings they share. The
// rules name output channels of this configuration's slots, so they follow its changes: a
// channel that changes type or a slot that goes away takes its rules with it, and renumbered
// slots carry their rules along. Renumbering passes mark what they moved and clear the marks
// afterwards (ClearRuleMarks), lest a rule move twice in one pass.

#include "DeviceConfigProperty.h"
#include "P2PLinkSettings.h"
#include "P2PRule.h"

#include <functional>
#include <memory>
#include <vector>

class CDeviceP2PPropertyEx : public CDeviceConfigProperty {
public:
    CDeviceP2PPropertyEx(CDeviceConfig* config, CDeviceConfigSlot* slot);
    ~CDeviceP2PPropertyEx() override;

    int InitFromModelIni(const QString& modelKey) override;
    int LoadXML(CXMLNode* element) override;
    int SaveXML(CXMLNode* element) override;
    int ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader) override;
    int ExportCfgSection(CDeviceTextWriter& file, int enable, int part) override;
    void OnChannelTypeChanged(int checkOnly, const ConfigGuid* guid, int slotIndex, int channelIndex, int newType,
                              QStringList& messages) override;
    void OnSlotRemoved(int checkOnly, CDeviceConfig* config, int slotIndex, QStringList& messages) override;
    void OnSlotIndexChanged(CDeviceConfig* config, int oldIndex, int newIndex) override;

    int GetRuleCount() const { return static_cast<int>(m_rules.size()); }
    CP2PRule* GetRule(int index) const;
    int IndexOfRule(const CP2PRule* rule) const;
    // 0, or E_FAIL when the list already holds RuleQuantity rules (the caller keeps the rule).
    int AddRule(std::unique_ptr<CP2PRule>& rule);
    // Puts the rule right after existing; appends when existing is null, unknown or the last.
    int InsertRule(std::unique_ptr<CP2PRule>& rule, const CP2PRule* existing);
    // Removes and deletes the rule; nothing when it is not in the list.
    int RemoveRule(const CP2PRule* rule);
    int GetRuleQuantity() const { return m_ruleQuantity; }
    CP2PLinkSettings& GetPortRef() { return m_link; }
    int GetPort() const { return static_cast<int>(m_link.Port); }
    int SetPort(int port)
    {
        m_link.Port = static_cast<uint32_t>(port);
        return 0;
    }
    virtual void ClearRuleMarks();
    CP2PRule* FindRuleByOutput(int outputType, int outputChannel) const;

private:
    // Appends "[P2P] <text 592 or 590>" for each rule the test picks, in rule order, and in
    // apply mode deletes those rules.
    void ReportAndRemove(int checkOnly, QStringList& messages, const std::function<bool(const CP2PRule&)>& picks);
    bool IsFull() const { return GetRuleCount() >= m_ruleQuantity; }

    QString m_modelName;
    int m_ruleQuantity = 16;
    CP2PLinkSettings m_link;
    std::vector<std::unique_ptr<CP2PRule>> m_rules;
};
