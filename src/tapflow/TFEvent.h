#pragma once
// One action of a rule, THEN or ELSE: its parameter record, its box on the rule canvas, the one
// text that describes it, and its two XML forms: the engine's Object and the editor's
// UIInformation attributes. Owned by its rule; CTFThenEvent and CTFElseEvent fix the list it
// belongs to.

#include "TFActionData.h"
#include "TFCanvasArt.h"
#include "TFContextHit.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <memory>

class CDeviceConfig;
class CDeviceConfigSlot;
class CDeviceDataLoggingProperty;
class CTFRule;
class CTFproperty;
class CXMLNode;
class ITFSettingLookup;
class QPainter;
struct TFCanvasMetrics;
struct TFHoverInfo;

enum TFThenElseType : int {
    kTFThen = 0,
    kTFElse = 1,
};

class CTFEvent {
public:
    static constexpr int kBoxWidth = 130;
    static constexpr int kBoxHeight = 22;
    static constexpr int kBoxGap = 11;
    static constexpr int kMaxOwnID = 7;

    CTFEvent(int ownId, CTFRule* rule, CTFproperty* page, int ruleId, TFCanvasMetrics* metrics, int thenElseType);
    virtual ~CTFEvent();
    CTFEvent(const CTFEvent&) = delete;
    CTFEvent& operator=(const CTFEvent&) = delete;

    // Show-add 1, unconfigured, a new record (no kind), the page's configuration and setting
    // look-up unless they were given already. 0.
    int Init(int* originY);

    TFActionData* GetActionData() { return m_data.get(); }
    const TFActionData* GetActionData() const { return m_data.get(); }
    // EventType 0, PropertyType 55, Text empty, Word1 to Word6 0.
    void ResetActionData();

    int GetOwnID() const { return m_ownId; }
    int GetRuleID() const { return m_ruleId; }
    void SetRuleID(int ruleId) { m_ruleId = ruleId; }
    int GetThenElseType() const { return m_thenElseType; }
    int GetGroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index) { m_groupIndex = index; }
    CTFproperty* GetPage() const { return m_page; }
    CTFRule* GetRule() const { return m_rule; }

    int IsConfigured() const { return m_configured; }
    void SetConfigured(int configured) { m_configured = configured; }
    void SetShowAdd(int show) { m_showAdd = show; }
    int GetShowAdd() const { return m_showAdd; }
    void SetHover(int hover) { m_hover = hover; }
    int GetHover() const { return m_hover; }
    void SetSimulationMode(int mode) { m_simulationMode = mode; }
    int GetSimulationMode() const { return m_simulationMode; }
    void SetExecuted(int executed) { m_executed = executed; }
    int GetExecuted() const { return m_executed; }
    void SetOrigin(int* originY, int elseOriginY);
    const int* GetOriginY() const { return m_originY; }
    int GetElseOriginY() const { return m_elseOriginY; }

    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    QString GetAddText() const { return m_addText; }

    // The configuration whose slots and channels the record names, and the rule property's
    // lists; Init takes both from the page when they were not set before.
    CDeviceConfig* GetDeviceConfig() const { return m_config; }
    void SetDeviceConfig(CDeviceConfig* config) { m_config = config; }
    ITFSettingLookup* GetSettingLookup() const { return m_lookup; }
    void SetSettingLookup(ITFSettingLookup* lookup) { m_lookup = lookup; }
    // The main unit's data-logging property of the configuration, or null.
    CDeviceDataLoggingProperty* GetDataLogging() const;

    int GetBoxGap() const { return kBoxGap; }
    QSize GetBoxSize() const { return {kBoxWidth, kBoxHeight}; }
    QRect GetBoxRect() const { return m_boxRect; }
    QRect GetAddRect() const { return m_addRect; }
    QRect GetAddClickRect() const { return m_addClickRect; }
    void SetBoxRect(const QRect& rect) { m_boxRect = rect; }
    void SetAddRect(const QRect& rect) { m_addRect = rect; m_addClickRect = rect; }
    // Clears the show-add flag and the add rectangles.
    void HideAddRect();
    TFCanvasMetrics* GetMetrics() const { return m_metrics; }

    // Canvas layout, from the rule's top (THEN) or the top of its ELSE band (ELSE) and the canvas
    // record (the 990 x 600 one without).
    // The top-left corner a box with that own index has in this action's list.
    QPoint GetBoxPosition(int index) const;
    // The middle of the box's left edge, where the connector leaves for the bus.
    QPoint GetOutputPoint() const;
    void UpdateBoxRect();
    // The add box below (none without the show-add flag); Relayout leaves it out past index 7.
    void UpdateAddRect();
    // From the box to the bus, then along the bus to where it joins.
    void UpdateConnectors();
    void Relayout();
    const std::array<TFLine, 2>& GetConnectors() const { return m_connectors; }

    // Paints the box and its connectors at their place less the scroll offset. 0.
    int Draw(QPainter& painter, QPoint scroll);
    // A click in the box opens the action dialog, one in the add box adds the next action of
    // the list and opens the dialog for it; in simulation mode every click is taken and nothing
    // happens. True when the click was taken.
    bool OnClick(QPoint point);
    // Fills the record over a configured action's box; 0 elsewhere.
    int OnHover(QPoint point, TFHoverInfo& record);
    // A hit only over the box of a configured action.
    TFItemHit HitTest(QPoint point) const;

    // The description shown as tooltip and in the simulation view.
    QString GetDescription() const;
    QString GetDescription(const TFActionData& data) const;
    // "ON", "OFF", "Start", "Stop", "Reset", "Restart"; empty for any other code.
    static QString GetVerbText(int verb);
    // The stored name of the setting an action of that kind names (6 timer, 9 data-log profile,
    // 11 remote action, 50 to 54 message settings); empty when none.
    QString GetSettingName(int kind, int id) const;

    // The engine object under the group's Object_list (qty "1"); nothing for an EventType other
    // than 0 and 1. Kind 10 registers its FTP upload and kind 54 tags its SMS copy. 0.
    int SaveEventXML(CXMLNode* objectList);
    // The editor attributes on the group's UIInformation element. 0.
    int SaveUIInformation(CXMLNode* uiInformation);
    // Reads what the two writers wrote back into the record and the name. 0.
    int LoadEventXML(CXMLNode* uiInformation, CXMLNode* object);

protected:
    // What the THEN and ELSE boxes' Init share: Init, the ELSE origin, the name "Action %d" and
    // the add text "+Action %d" (own index + 1). 0.
    int InitListItem(int* originY, int elseOriginY);

private:
    CDeviceConfigSlot* FindSlot(int slotIndex) const;
    void AfterEdit();
    CTFEvent* AddNext();
    void RemoveNext();
    // Registers this FTP upload with the data-logging property and returns its cargo id.
    QString MakeFtpCargoId();

    int m_showAdd = 1;
    int m_hover = 0;
    int* m_originY = nullptr;
    int m_elseOriginY = 0;
    TFCanvasMetrics* m_metrics = nullptr;
    CTFRule* m_rule = nullptr;
    QString m_name;
    QString m_addText;
    const int m_ownId;
    int m_groupIndex = 0;
    int m_ruleId = 0;
    CTFproperty* m_page = nullptr;
    int m_configured = 0;
    QRect m_boxRect;
    QRect m_addRect;
    QRect m_addClickRect;
    std::array<TFLine, 2> m_connectors{};
    std::unique_ptr<TFActionData> m_data;
    CDeviceConfig* m_config = nullptr;
    ITFSettingLookup* m_lookup = nullptr;
    const int m_thenElseType;
    int m_simulationMode = 0;
    int m_executed = 0;
};
