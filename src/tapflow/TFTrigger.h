#pragma once
// One condition of a rule (the IF side): its parameter record, the gates it feeds, its box on
// the rule canvas, the one text that describes it, and its two XML forms: the engine's Object
// and the editor's UIInformation attributes. Owned by its rule; the gates it feeds belong to
// the rule too.

#include "DataCenter.h"
#include "TFBaseObj.h"
#include "TFCanvasArt.h"
#include "TFConditionData.h"
#include "TFContextHit.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

#include <memory>
#include <vector>

class CDeviceConfig;
class CDeviceConfigSlot;
class CTFGate;
class CTFRule;
class CTFproperty;
class CXMLNode;
class ITFSettingLookup;
class QPainter;
struct TFCanvasMetrics;
struct TFHoverInfo;

class CTFTrigger : public CTFBaseObj {
public:
    static constexpr int kBoxWidth = 120;
    static constexpr int kBoxHeight = 35;
    static constexpr int kBoxGap = 32;
    static constexpr int kMaxOwnID = 7;

    CTFTrigger(int ownId, CTFRule* rule, CTFproperty* page, int ruleId, TFCanvasMetrics* metrics);
    ~CTFTrigger() override;

    // Names the condition "Condition %d", its add text "+Condition %d" (own index + 1), creates
    // its record (TriggerType 2, everything else 0) and takes the page's configuration and
    // setting look-up unless they were given already. 0.
    int Init(int* originY);

    // A condition has no place in the gate network.
    bool GetGatePlace(int& layer, int& deep) const override;

    TFConditionData* GetConditionData() { return m_data.get(); }
    const TFConditionData* GetConditionData() const { return m_data.get(); }

    int GetOwnID() const { return m_ownId; }
    int GetRuleID() const { return m_ruleId; }
    void SetRuleID(int ruleId) { m_ruleId = ruleId; }
    void SetOriginY(int* originY) { m_originY = originY; }
    int GetGroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index) { m_groupIndex = index; }
    CTFproperty* GetPage() const { return m_page; }
    CTFRule* GetRule() const { return m_rule; }

    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    QString GetAddText() const { return m_addText; }

    int IsConfigured() const { return m_configured; }
    void SetConfigured(int configured) { m_configured = configured; }

    // The configuration whose slots, channels and tags the record names, and the rule
    // property's lists; Init takes both from the page when they were not set before.
    CDeviceConfig* GetDeviceConfig() const { return m_config; }
    void SetDeviceConfig(CDeviceConfig* config) { m_config = config; }
    ITFSettingLookup* GetSettingLookup() const { return m_lookup; }
    void SetSettingLookup(ITFSettingLookup* lookup) { m_lookup = lookup; }

    // The gates this condition feeds, in link order (not owned). Gate is the gate class; the
    // default suits every caller that knows it.
    template <class Gate = CTFGate>
    std::vector<Gate*> GetConnectedGates() const
    {
        std::vector<Gate*> gates;
        gates.reserve(m_gates.size());
        for (CTFBaseObj* gate : m_gates)
            gates.push_back(static_cast<Gate*>(gate));
        return gates;
    }
    int GetConnectedGateCount() const { return static_cast<int>(m_gates.size()); }
    // Appends; 0.
    int AddConnectedGate(CTFBaseObj* gate);
    // Removes the first gate at that layer and row: 0 when one was removed or the list is
    // empty, 1 when none matched (the list is then unchanged).
    int RemoveConnectedGate(int layer, int deep);

    // Completeness: complete, configured-or-first and linked.
    void SetComplete(int complete);
    // Stores and returns configured-or-first AND linked.
    int UpdateComplete();
    int IsComplete() const { return m_complete; }
    void SetConfiguredOrFirst(int value) { m_configuredOrFirst = value; }
    void SetLinked(int value) { m_linked = value; }

    void SetSimulationMode(int mode) { m_simulationMode = mode; }
    int GetSimulationMode() const { return m_simulationMode; }
    void SetLiveState(int state) { m_liveState = state; }
    int GetLiveState() const { return m_liveState; }
    void SetHover(int hover) { m_hover = hover; }
    int GetHover() const { return m_hover; }
    void SetShowAdd(int show) { m_showAdd = show; }
    int GetShowAdd() const { return m_showAdd; }
    // Clears the show-add flag and both add rectangles.
    void HideAddRect();

    int GetBoxGap() const { return kBoxGap; }
    QSize GetBoxSize() const { return {kBoxWidth, kBoxHeight}; }
    QRect GetBoxRect() const { return m_boxRect; }
    QRect GetAddRect() const { return m_addRect; }
    QRect GetAddTextRect() const { return m_addTextRect; }
    void SetBoxRect(const QRect& rect) { m_boxRect = rect; }
    void SetAddRects(const QRect& addBox, const QRect& addText);
    const int* GetOriginY() const { return m_originY; }
    TFCanvasMetrics* GetMetrics() const { return m_metrics; }
    float GetDescriptionFontSize() const { return m_descriptionFontSize; }

    // Canvas layout, from the rule's top and the canvas record (the 990 x 600 one without).
    // The top-left corner a box with that own index has in this rule.
    QPoint GetBoxPosition(int index) const;
    // The middle of the box's right edge, where its wire leaves.
    QPoint GetOutputPoint() const;
    // Box, add box and its text band (none past own index 7 or without the show-add flag), and
    // the open-end marker.
    void Relayout();
    void UpdateBoxRect();
    void UpdateAddRect();
    const std::array<TFLine, 3>& GetStubLines() const { return m_stub; }
    // Whether the condition's output is left open: configured, feeding no gate, and not the
    // rule's first condition feeding the output directly (conditionsFeedGates is whether the
    // rule's first gates are in use).
    bool IsOpenEnded(bool conditionsFeedGates) const;

    // Paints the box at its place less the scroll offset. 0.
    int Draw(QPainter& painter, int conditionsFeedGates, QPoint scroll);
    // A click in the box opens the condition dialog, one in the add box adds the next condition
    // and opens the dialog for it; true when the click was taken. Nothing in simulation mode.
    bool OnClick(QPoint point);
    // Fills the record over a configured condition's box; 0 elsewhere.
    int OnHover(QPoint point, TFHoverInfo& record);
    // A hit only over the box of a configured condition.
    TFItemHit HitTest(QPoint point) const;

    // The data-store object the engine reads for a comparison's source, as the engine object
    // names it.
    void GetSourceObject(int& slot, int& dataType, int& dataId) const;
    // The value the number edit writes back to the store: read from the store, set through one
    // of the setters by the store object's data type, then written.
    DataCenterValue& NumberEditValue() { return m_numberValue; }
    void SetNumberValueUInt8(uint8_t value);
    void SetNumberValueUInt16(uint16_t value);
    void SetNumberValueUInt32(uint32_t value);
    void SetNumberValueInt32(int32_t value);
    void SetNumberValueFloat(float value);

    // The description shown as tooltip and in the simulation view.
    QString GetDescription() const;
    // "ON", "OFF", "ON to OFF", "OFF to ON", "Change"; empty for any other code.
    static QString GetStateText(int code);
    // " < ", " <= ", " = ", " > ", " >= "; empty for any other code.
    static QString GetOperatorText(int code);
    // What a comparison is compared with, as its description ends.
    QString GetComparandText(const TFConditionData& data, int kind) const;
    // The stored name of the setting an event condition of that kind names (4 schedule,
    // 5 timer, 6 remote-action server, 9 CGI server, 10 SMS server); empty when none.
    QString GetSettingName(int id, int kind) const;

    // The engine object under the group's Object_list; a condition not set up gets a bare
    // Object. 0.
    int SaveTriggerXML(CXMLNode* objectList);
    // The editor attributes on the group's UIInformation element, then ConnectGateInfo when
    // the condition feeds gates. 0.
    int SaveUIInformation(CXMLNode* uiInformation);
    // Reads what the two writers wrote back into the record and the name. 0.
    int LoadTriggerXML(CXMLNode* uiInformation, CXMLNode* object);

    // In-use tests on the comparand of a comparison against other data.
    bool UsesSerialTagAsComparand(int port, int tag) const;
    void ShiftComparandSerialTag(int port, int firstTag, int delta);
    bool UsesSlotAsComparand(int slotIndex) const;
    void RenumberComparandSlot(int oldIndex, int newIndex);
    bool UsesCounterChannelAsComparand(int slotIndex, int channelIndex, int dataType) const;

private:
    int SaveEventObject(CXMLNode* object);
    int SaveAnalogTriggerXML(CXMLNode* object);
    // The Base64 restart command with account 0's login; empty without that account.
    QString MakeRestartCommand() const;
    QString EventDescription(const TFConditionData& data) const;
    QString ComparisonDescription(const TFConditionData& data) const;
    // A comparison against other data of a kind from 0 to lastKind.
    bool ComparesOtherData(int lastKind) const;
    CDeviceConfigSlot* FindSlot(int slotIndex) const;
    // The slot the record points to, else the one its index names.
    CDeviceConfigSlot* SourceSlotOf(const TFConditionData& data) const;
    CDeviceConfigSlot* ComparandSlotOf(const TFConditionData& data) const;
    void DrawSimulationView(QPainter& painter) const;
    void AfterEdit();

    float m_descriptionFontSize = 7.0f;
    int* m_originY = nullptr;
    const int m_ownId;
    int m_groupIndex = 0;
    int m_ruleId = 0;
    CTFproperty* m_page = nullptr;
    CTFRule* m_rule = nullptr;
    QRect m_boxRect;
    QRect m_addTextRect;
    QRect m_addRect;
    std::array<TFLine, 3> m_stub{};
    DataCenterValue m_numberValue{};
    int m_configured = 0;
    QString m_name;
    QString m_addText;
    int m_showAdd = 1;
    int m_hover = 0;
    CDeviceConfig* m_config = nullptr;
    ITFSettingLookup* m_lookup = nullptr;
    int m_liveState = 0;
    int m_complete = 1;
    int m_configuredOrFirst = 1;
    int m_linked = 1;
    int m_simulationMode = 0;
    std::vector<CTFBaseObj*> m_gates;
    TFCanvasMetrics* m_metrics = nullptr;
    std::unique_ptr<TFConditionData> m_data;
};
