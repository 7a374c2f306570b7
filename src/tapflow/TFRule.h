#pragma once
// One logic rule of a configuration: IF (conditions through a three-layer gate network) THEN
// (actions) ELSE (actions). It owns its items, keeps each list sorted with fixed own indexes,
// decides which item offers the next add, works out whether it is complete enough to run,
// and writes and reads its parts of the rule XML, the IF part as path strings.

#include "TFCanvasArt.h"
#include "TFContextHit.h"
#include "TFGate.h"
#include "TFPath.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

#include <memory>
#include <vector>

class CTFElseEvent;
class CTFEvent;
class CTFThenEvent;
class CTFTrigger;
class CTFproperty;
class CXMLNode;
class ITFSmsCopyList;
class QPainter;
struct TFActionData;
struct TFCanvasMetrics;
struct TFHoverInfo;

class CTFRule {
public:
    static constexpr int kMaxItems = 8;
    static constexpr int kNoFtpProfile = 99999;

    CTFRule(int ruleIndex, CTFproperty* page, TFCanvasMetrics* metrics, int top);
    virtual ~CTFRule();
    CTFRule(const CTFRule&) = delete;
    CTFRule& operator=(const CTFRule&) = delete;

    // Condition 0, THEN 0, ELSE 0 and gates 0, 8 and 16, none configured. 0.
    int Init();

    // A new, unconfigured item in its sorted place. Null, with nothing changed, for an own index
    // outside 0-7 or one the list already holds; for a gate also when the id does not match its
    // layer and row.
    CTFTrigger* AddTrigger(int ownId);
    CTFThenEvent* AddThenEvent(int ownId);
    CTFElseEvent* AddElseEvent(int ownId);
    CTFGate* AddGate(int gateId, int layer, int deep, int logic);

    // 0 when an item was deleted; E_FAIL when none has the index, and after item 0 was reset.
    int RemoveTrigger(int ownId);
    int RemoveThenEvent(int ownId);
    int RemoveElseEvent(int ownId);
    // Clears the gate's inputs (its side only); deletes it unless its deep index is 0. 0, or
    // E_FAIL when no gate is there.
    int RemoveGate(int layer, int deep);

    // The condition leaves every gate it feeds, on both sides. 0.
    int DetachTriggerFromGates(int ownId);
    // Deleting a condition as the canvas does and as a dependency apply pass does: it leaves its
    // gates, then is deleted (condition 0 is reset instead). The result of RemoveTrigger.
    int DeleteTrigger(int ownId);
    // Deleting a gate from the canvas: every link to it goes on both sides, it is no longer
    // used, and RemoveGate clears or deletes it. 0, or E_FAIL when no gate is there.
    int DeleteGate(int layer, int deep);

    void SetTriggerConfigured(int ownId, int configured);
    void SetTriggerName(int ownId, const QString& name);
    void SetThenConfigured(int ownId, int configured);
    void SetThenName(int ownId, const QString& name);
    void SetElseConfigured(int ownId, int configured);
    void SetElseName(int ownId, const QString& name);

    CTFTrigger* FindTrigger(int ownId) const;
    CTFThenEvent* FindThenEvent(int ownId) const;
    CTFElseEvent* FindElseEvent(int ownId) const;
    // By layer and deep index; the logic type is not compared.
    CTFGate* FindGate(const TFGatePosition& position) const { return FindGate(position.layer, position.deep); }
    CTFGate* FindGate(int layer, int deep) const;
    CTFGate* FindGateById(int gateId) const;

    // The rule's one condition cursor.
    CTFTrigger* FirstTrigger();
    CTFTrigger* NextTrigger();

    std::vector<CTFTrigger*> GetTriggers() const;
    std::vector<CTFThenEvent*> GetThenEvents() const;
    std::vector<CTFElseEvent*> GetElseEvents() const;
    std::vector<CTFGate*> GetGates() const;

    int GetRuleIndex() const { return m_ruleIndex; }
    void SetRuleIndex(int ruleIndex);
    int GetHeight() const { return m_height; }
    int GetTop() const { return m_top; }
    CTFproperty* GetPage() const { return m_page; }

    int IsTriggerListEmpty() const;
    int IsThenListEmpty() const;
    int IsElseListEmpty() const;

    // The completeness the drawing shows, worked out from the current model, and whether the
    // rule has a configured condition and a configured action. Stored and returned.
    int IsValid();
    int GetValid() const { return m_valid; }
    int HasContent();
    void ResetCompleteFlags();
    // 2 when gate 16 is used, 1 when gate 8 is, else 0.
    int GetOutputLevel() const;
    // Gate 16, 8 or 0, the first of them that is used; null when none is.
    CTFGate* GetOutputGate() const;

    void SetSimulationMode(int mode);
    int GetSimulationMode() const { return m_simulationMode; }
    // The IF part over the conditions' live states, every used gate evaluated in id order.
    int GetIfResult();
    void SetActionHighlight(int executed);
    // The data-log profile of the first FTP upload action (THEN first) whose cargo id is given;
    // kNoFtpProfile when none.
    int FindFtpUploadProfile(const QString& identifier) const;

    // The condition writer takes a remote-action server condition's data-store type and index
    // from its server entry when it writes, so nothing is kept here to renumber.
    void ReassignRemoteActionServerObjTypeID() {}
    // An SMS action's per-rule message copy leaves the SMS list.
    void RemoveSmsUsage(const TFActionData& data);
    void RemoveAllSmsUsage();
    // Where RemoveSmsUsage reaches the SMS list; taken from the page when not given.
    void SetSmsCopyList(ITFSmsCopyList* list) { m_smsCopies = list; }

    // The add marks.
    void CreateTriggerHintText();
    void CreateThenHintText();
    void CreateElseHintText();
    void UpdateAddButtons(int layer);

    // The IF part: the masks of the last valid save, and the strings this save wrote.
    void ClearPathStrings() { m_paths.clear(); }
    void AddTFPath(const QString& text) { m_paths.append(text); }
    QStringList GetPathStrings() const { return m_paths; }
    const TFPathMasks& GetPathMasks() const { return m_pathMasks; }
    void SetPathMasks(const TFPathMasks& masks) { m_pathMasks = masks; }
    // Own index i's group index in this save, or -1 when it is not configured (and so has none).
    std::array<int, 8> GetSaveGroupIndexes() const;

    // ---- the rule's band on the canvas
    // The band starts at y: every item takes the new top (ELSE actions that of the ELSE band) and
    // lays itself out, then the height and the ELSE band follow.
    void UpdateOriginPoint(int y);
    // From the lowest condition, ELSE action or gate: one more row for its add mark unless it is
    // condition 7, ELSE 7 or gate 7 or 15; at most 600.
    void CalRuleHeight();
    // The ELSE band below the last THEN action (and its add mark), and every ELSE action's top.
    void SetDynamicRect();
    void UpdateElseOrigin() { SetDynamicRect(); }
    // The output switch's connectors (segments 0 to 3) and the lines from the bus to the rule's
    // first condition (A), gate 0 (B) and gate 8 (C).
    void SetOutputDrawInf();
    void UpdateRuleButtonRect();
    void UpdateAddDeleteRect();
    // Whether the band, moved by the scroll origin, shows in the client rectangle.
    int IsVisible(QPoint scroll, const QRect& client);
    int Draw(QPainter& painter, QPoint scroll, const TFGatePosition& selectedGate, int noGateSelected, int isSelected);

    // Canvas points. A click goes to the first item that takes it, then to the add-rule and
    // delete-rule buttons; 1 when taken. Deleting the rule ends with this object gone.
    int OnClick(QPoint point);
    int OnDoubleClick(QPoint point);
    int OnHover(QPoint point, TFHoverInfo& record);
    TFContextHit HitTestContextMenu(QPoint point);

    QRect GetElseBandRect() const { return m_elseBandRect; }
    QRect GetNumberRect() const { return m_numberRect; }
    QRect GetRuleRect() const { return m_ruleRect; }
    QRect GetAddRect() const { return m_addRect; }
    QRect GetDeleteRect() const { return m_deleteRect; }
    const std::array<TFLine, 4>& GetOutputSegments() const { return m_output; }
    TFLine GetLineA() const { return m_lineA; }
    TFLine GetLineB() const { return m_lineB; }
    TFLine GetLineC() const { return m_lineC; }
    // The output switch picture's corner: its x comes out of a single-precision step.
    QPoint GetOutputImagePos() const;

    // Writers: groups with running counters, the rule element's parts.
    int SaveTriggerXML(CXMLNode* triggerGroup, int& counter);
    int SaveThenEventXML(CXMLNode* eventGroup, int& counter);
    int SaveElseEventXML(CXMLNode* eventGroup, int& counter);
    // E_FAIL, with errorText naming the rule, when the network multiplies out past the bound.
    int SaveIfXML(CXMLNode* ruleElement, QString* errorText = nullptr);
    int SaveThenXML(CXMLNode* ruleElement);
    int SaveElseXML(CXMLNode* ruleElement);
    int SaveGateGroupXML(CXMLNode* ruleElement);

    // Readers, by the loader's passes. E_FAIL with errorText naming the rule when the element
    // would break the rule's invariants; link ids that name no item are skipped.
    int LoadTriggerXML(CXMLNode* uiInformation, CXMLNode* object, QString* errorText = nullptr);
    int LoadTriggerGateLinks(CXMLNode* uiInformation, QString* errorText = nullptr);
    int LoadEventXML(CXMLNode* uiInformation, CXMLNode* object, QString* errorText = nullptr);
    int LoadGateXML(CXMLNode* group, int linkPass, QString* errorText = nullptr);

private:
    template <class Item>
    static Item* FindIn(const std::vector<std::unique_ptr<Item>>& list, int ownId);
    template <class Item>
    static std::vector<Item*> ListOf(const std::vector<std::unique_ptr<Item>>& list);
    template <class Item>
    static void ShowAddMark(const std::vector<std::unique_ptr<Item>>& list);
    template <class Item>
    int SaveEventGroups(const std::vector<std::unique_ptr<Item>>& list, CXMLNode* eventGroup, int& counter);
    template <class Item>
    static void SavePartXML(const std::vector<std::unique_ptr<Item>>& list, CXMLNode* part);
    template <class Item>
    Item* AddEvent(std::vector<std::unique_ptr<Item>>& list, int ownId);
    template <class Item>
    int RemoveEvent(std::vector<std::unique_ptr<Item>>& list, int ownId);
    int Fail(QString* errorText, int textId, const QStringList& arguments) const;
    int LoadGateLinks(CXMLNode* group, QString* errorText);
    // Every condition and gate of the rule drops its links to the gate at (layer, deep).
    void ForgetGateLinks(int layer, int deep);
    void UpdateTriggerComplete(CTFTrigger* trigger, bool conditionsFeedGates);
    ITFSmsCopyList* SmsCopyList() const;
    const TFCanvasMetrics& Metrics() const;
    bool ConditionsFeedGates() const;
    void LayoutItems();
    void DrawBand(QPainter& painter, int isSelected);
    void DrawRuleNumber(QPainter& painter);
    void DrawOutputImage(QPainter& painter);
    void DrawFrame(QPainter& painter);
    void DrawTitles(QPainter& painter);
    void DrawTrueFalseLabels(QPainter& painter);
    void DrawOutputLines(QPainter& painter, QRgb color, bool live);
    void DrawActions(QPainter& painter);
    float SwitchX() const;

    int m_height = 0;
    int m_top = 0;
    TFCanvasMetrics* m_metrics = nullptr;
    CTFproperty* m_page = nullptr;
    int m_ruleIndex = 0;
    int m_simulationMode = 0;
    std::vector<std::unique_ptr<CTFTrigger>> m_triggers;
    size_t m_cursor = 0;
    std::vector<std::unique_ptr<CTFThenEvent>> m_thenEvents;
    std::vector<std::unique_ptr<CTFElseEvent>> m_elseEvents;
    std::vector<std::unique_ptr<CTFGate>> m_gates;
    QStringList m_paths;
    TFPathMasks m_pathMasks;
    int m_valid = 1;
    ITFSmsCopyList* m_smsCopies = nullptr;

    QRect m_elseBandRect;
    QRect m_numberRect;
    QRect m_ruleRect;
    QRect m_addRect;
    QRect m_deleteRect;
    std::array<TFLine, 4> m_output{};
    TFLine m_lineA;
    TFLine m_lineB;
    TFLine m_lineC;
    QPoint m_scroll;
};
