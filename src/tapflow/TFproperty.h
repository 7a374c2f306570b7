#pragma once
// The logic rules of a configuration (Tapflow) as a property of its main unit: the rules, every
// service-setting list the rules refer to with its records, the e-mail server, the remote-action
// server switch and sources, the per-model limits, and the rule subtree of the configuration XML
// ("Tapflow", the service records of "LogisticsCenter", "RemoteActionServer").

#include "DataCenter.h"
#include "ScrollTarget.h"
#include "TFCanvasMetrics.h"
#include "TFCgiCommandItem.h"
#include "TFContextHit.h"
#include "TFGate.h"
#include "TFCgiServerItem.h"
#include "TFEmailItem.h"
#include "TFEmailServer.h"
#include "TFMailListItem.h"
#include "TFPhoneItem.h"
#include "TFRemoteActionItem.h"
#include "TFScheduleItem.h"
#include "TFSettingLookup.h"
#include "TFSmsCopyList.h"
#include "TFSmsItem.h"
#include "TFSnmpTrapItem.h"
#include "TFTimerItem.h"
#include "VantroMessageTarget.h"
#include "properties/DeviceConfigProperty.h"
#include "properties/RuleScheduleNames.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CDeviceDataLoggingProperty;
class CTFRule;
class ITFPageWindow;
class ITFSimulatorWindow;

class CTFproperty : public CDeviceConfigProperty,
                    public ITFSettingLookup,
                    public ITFSmsCopyList,
                    public IRuleScheduleNames {
public:
    // The device reads a remote-action server condition's object type as a data-store type from
    // 11; past this many sources it would name another kind of object.
    static constexpr int kMaxServerSources = 24;
    // The engine reads group indexes as tokens of at most three digits.
    static constexpr int kMaxGroups = 1000;

    CTFproperty(CDeviceConfig* config, CDeviceConfigSlot* slot);
    ~CTFproperty() override;

    // Every limit from the model's [TFSetting]; a missing key gives 0, not the preset.
    int InitFromModelIni(const QString& modelKey) override;
    // Rebuilds rules and settings from "ServiceConfiguration". E_FAIL, with a message through
    // the prompter and the property as it was, when a schedule holds a time out of range or a
    // rule cannot be read.
    int LoadXML(CXMLNode* serviceConfiguration) override;
    // Writes the rule subtree: 0; E_FAIL with nothing written off slot 0, or with a message when
    // the rules cannot be given to the device (too many server sources or groups).
    int SaveXML(CXMLNode* serviceConfiguration) override;
    // The last load or save error, for the caller to show; empty after success.
    QString GetLastError() const { return m_lastError; }

    int GetTimerMaxCount() const { return m_timerMaxCount; }
    int GetScheduleMaxCount() const { return m_scheduleMaxCount; }
    int GetRemoteActionMaxCount() const { return m_remoteActionMaxCount; }
    int GetCgiMaxCount() const { return m_cgiMaxCount; }
    int GetTcpUdpMaxCount() const { return m_tcpUdpMaxCount; }
    int GetSnmpTrapMaxCount() const { return m_snmpTrapMaxCount; }
    int GetSmsMaxCount() const { return m_smsMaxCount; }
    int GetEmailMaxCount() const { return m_emailMaxCount; }
    int GetRulesSum() const { return m_rulesSum; }

    // The list heads; the pages read and edit their list members.
    TFTimerItem* GetTimerList() { return &m_timerList; }
    VantroMessageTarget* GetTcpUdpMessageList() { return &m_tcpUdpList; }
    TFSnmpTrapItem* GetSnmpTrapList() { return &m_snmpTrapList; }
    TFEmailItem* GetEmailList() { return &m_emailList; }
    TFMailListItem* GetMailListCenter() { return &m_mailList; }
    TFEmailServer* GetEmailServer() { return &m_emailServer; }
    // The schedules (periodic and holiday) in order, on their list head.
    TFScheduleItem* GetScheduleList() { return &m_scheduleList; }
    TFRemoteActionItem* GetRemoteActionList() { return &m_remoteActionList; }
    TFCgiCommandItem* GetCgiCommandList() { return &m_cgiCommandList; }
    TFCgiServerItem* GetCgiServerList() { return &m_cgiServerList; }
    TFRemoteActionItem* GetRemoteActionServerList() { return &m_remoteActionServerList; }
    TFCgiServerItem* GetSmsServerList() { return &m_smsServerList; }
    TFSmsItem* GetSmsList() { return &m_smsList; }
    TFPhoneItem* GetPhoneBook() { return &m_phoneBook; }

    // The remote-action server switch ("ModuleEnable" of "RemoteActionServer").
    int GetModuleEnable() const { return m_moduleEnable; }
    void SetModuleEnable(int enable) { m_moduleEnable = enable ? 1 : 0; }
    // 2 until a tab sets it, 0 on the rule editor tab, 1 on the simulator tab; the rules take
    // modes 0 and 1 at once and at every paint.
    void SetSimulationMode(int mode);
    int GetSimulationMode() const { return m_simulationMode; }

    // The rules, rule index = position.
    int GetRuleCount() const { return static_cast<int>(m_rules.size()); }
    CTFRule* FindRule(int ruleIndex) const;
    // Rule 0, initialised, when there is no rule yet; null otherwise.
    CTFRule* AddFirstRule();
    // A new initialised rule at ruleIndex (0 to the rule count), later rules renumbered and the
    // canvas re-stacked; null for an index outside that range.
    CTFRule* AddRule(int ruleIndex);
    // 0 when the rule was removed and later ones renumbered, E_FAIL when no rule has the index.
    int RemoveRule(int ruleIndex);
    void DeleteAllRules();
    bool IsRuleListBlank() const;

    // ---- the rule canvas page (the window itself is the widget side's)
    // Lays the canvas out for that size, selects rule 0 and adds it to an empty list. 0.
    int CreatePage(int canvasWidth, int canvasHeight);
    // The page window, owned here so it goes with the rules it shows.
    void SetPageWindow(std::unique_ptr<ITFPageWindow> window);
    ITFPageWindow* GetPageWindow() const { return m_window.get(); }
    const TFCanvasMetrics& GetCanvasMetrics() const { return m_metrics; }
    // The configuration whose rules the page shows; the owner's until the form sets one.
    int SetDeviceConfig(CDeviceConfig* config);
    CDeviceConfig* GetDeviceConfig() const;
    // Removes the rule as the delete-rule button does: later rules move up and are renumbered,
    // and an empty page gets a new rule 0. 0, or 1 when no rule has the index.
    int DeleteRule(int ruleIndex);
    // Every rule's height and top, the rules touching each other from y 6 down; one entry per
    // rule and the bottom of the last.
    std::vector<int> UpdateEachRuleOriginPoint();
    // Vertical range 0 to the last rule's bottom + canvas height, page half the canvas height;
    // a horizontal range while the client is narrower than 1010 pixels. 0.
    int UpdateScrollRanges();
    // Re-stacks the rules, fits the scroll ranges and repaints, after a change of the rules.
    void RefreshCanvas();
    int IsRuleLimitReached() const;
    int GetSelectedRule() const { return m_selectedRule; }
    void SetSelectedRule(int ruleIndex);
    int SetSelectedGate(int layer, int deep, int logic);
    int SetNoGateSelected(int flag);
    TFGatePosition GetSelectedGate() const { return m_selectedGate; }
    int GetNoGateSelected() const { return m_noGateSelected; }
    void SetShowSimulationState(int show);
    int GetShowSimulationState() const { return m_showSimulationState; }
    // ---- the simulation (the settings form's simulator tab and the simulator window)
    // 0, with nothing set up, when a rule is incomplete. Otherwise the store takes the
    // configuration's objects, the engine loads the file (written by the caller), the
    // conditions show their states and the simulator window is shown: 1.
    int StartSimulation(const QString& configXmlPath);
    // Engine and store stop; the send counters go back to 0. A non-zero flag also closes the
    // simulator window and removes the configuration file, which holds the devices' logins.
    void ResetEngine(int closeSimulator);
    // Engine and store start again from the stored file, when it is still there.
    void ReloadEngine();
    // One rule cycle, only in simulation mode; then the live states and a repaint.
    void OnRunOnce();
    // Every configured condition takes its trigger group's engine result (0 without one).
    void RefreshConditionStates();
    int GetCycleRunning() const { return m_cycleRunning; }
    // The engine's reports, each with this property as context.
    static void EngineEventCallback(const char* identifier, int actionCode, void* context);
    static void TimerActionCallback(uint32_t key, int action, void* context);
    static void DataCenterCallback(int event, DataCenterChange* change, void* context);
    // A message-type action: "[Action] " and what it sent, in the log's Event column.
    void OnEngineEvent(const QString& identifier, int actionCode);
    // The message of a send by identifier kind; the matching settings count one more send.
    QString BuildSendText(const QString& identifier, int actionCode);
    void OnTimerAction(int key, int action);
    // A committed or written store change: a log line per object, and the simulator's rows.
    void OnDataCenterChange(int event, const DataCenterChange& change);

    // Scroll requests (the classic codes) and the bars' state, in the classic range form.
    enum ScrollCode : int {
        kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5,
        kTop = 6, kBottom = 7, kEndScroll = 8,
    };
    void OnVScroll(int code, int position);
    void OnHScroll(int code, int position);
    // One 120-pixel step per message whatever the distance: down for a negative one.
    void OnMouseWheel(int delta);
    // The area the canvas shows in, scroll bars excluded.
    void OnSize(QSize client);
    QSize GetClientSize() const { return m_clientSize; }
    ScrollBarState GetVScroll() const { return m_vScroll; }
    ScrollBarState GetHScroll() const { return m_hScroll; }
    bool IsHScrollShown() const { return m_hScrollShown; }
    QPoint GetScrollPosition() const { return {m_hScroll.pos, m_vScroll.pos}; }

    // The canvas of the client size: white, every visible rule drawn, 96 dots per inch.
    QImage RenderCanvas(QSize client);
    // Window points; the scroll position is added here.
    void OnLButtonDown(QPoint point);
    void OnLButtonDblClk(QPoint point);
    void OnMouseMove(QPoint point);
    // The number of "Delete..." entries the menu offers for the point; 0 outside mode 0 and
    // outside the selected rule.
    int OnContextMenu(QPoint point);
    const TFContextHit& GetContextHit() const { return m_contextHit; }
    // The "Delete..." command: removes what the last right click lay on.
    void DeleteSelectedItem();
    QRect GetToolTipRect() const { return m_toolTipRect; }
    QString GetToolTipText() const { return m_toolTipText; }
    void ClearToolTipText() { m_toolTipText.clear(); }

    // The number edit serves one comparison condition.
    void SetNumberEditTarget(int ruleIndex, int ownIndex);
    // Keys the number edit takes; any other shows "Please enter number" and is swallowed (true).
    bool FilterNumberEditKey(int qtKey);
    // Writes the edited number into the store object the condition compares. 0 when written;
    // 2108 or 60102 when refused with that message; 1 when there was nothing to write.
    int CommitNumberEdit(const QString& text);

    TFRemoteActionItem* FindRemoteActionServer(int uniqueId) const;
    int GetRemoteActionServerObjType(int uniqueId) const;
    // Numbers the distinct sources of the server entries: IPs first, then gateway IDs, each in
    // plain text order; the head's source lists are rebuilt and the entries take their places.
    void ReassignRemoteActionServerObjTypeID();
    // The same numbering, as the server page calls it.
    void RegroupSources() { ReassignRemoteActionServerObjTypeID(); }

    // The per-rule copies of SMS settings, by copy name.
    void RemoveSmsCopy(const QString& name);
    bool SmsCopyHasUniqueID(const QString& name, int uniqueId) const;
    void UpdateSmsCopyPosition(const QString& name, int uniqueId, int ruleIndex, int actionIndex) override;
    // The copy of the setting with the unique ID takes the new name, and so does every SMS action
    // of the rules that named it by the old one.
    void RenameSmsCopy(QString oldName, const QString& newName, int uniqueId);
    bool RemoveSmsCopy(int smsUniqueId, const QString& key) override;

    // Appends the texts of the e-mail server's missing host, port and user name.
    void CheckEmailServerSetting(QStringList& errors) const;

    // Before a service setting or an address-book entry is deleted, its page asks which rule
    // items use it, in two passes with the same arguments: checkOnly 1 only appends the
    // dependency lines; checkOnly 0 appends the apply lines and removes what they name.
    // kind is a TFSettingKind code; the result is the number of lines appended.
    int CheckSettingInUse(int checkOnly, int id, QStringList& lines, int kind);
    // The e-mail settings sent to the mail address-book entry, and the first SMS setting with the
    // phone-book entry among its recipients, with the rule actions that send them; the apply
    // pass deletes those settings too.
    void CheckMailEntryInUse(int checkOnly, int entryId, QStringList& lines);
    void CheckPhoneEntryInUse(int checkOnly, int entryId, QStringList& lines);

    // ITFSettingLookup
    QString FindSettingName(TFSettingKind kind, int id) const override;
    bool FindRemoteActionServerTarget(int uniqueId, int& actionId, int& objectType) const override;

    // Dependencies on channels, serial tags and expansion slots: a check pass (checkOnly 1) only
    // appends a line per dependent rule item or SNMP trap variable; the apply pass (0) with the
    // same arguments appends each apply line, then removes the item or clears the variable. The
    // renumbering operations keep every stored reference on the object it named and report
    // nothing. The configuration argument and the GUID are not read: the rules name slots of
    // their own configuration by index.
    void OnChannelTypeChanged(int checkOnly, const ConfigGuid* guid, int slotIndex, int channelIndex, int newType,
                              QStringList& messages) override;
    void OnSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& messages) override;
    void OnSlotRemoved(int checkOnly, CDeviceConfig* config, int slotIndex, QStringList& messages) override;
    void OnSlotIndexChanged(CDeviceConfig* config, int oldIndex, int newIndex) override;
    void OnSlotsReordered(CDeviceConfig* config, const std::vector<std::pair<int, int>>& changes) override;
    void ShiftSerialTags(int port, int firstIndex, int delta) override;
    // Schedules that rules use are found by the setting-use check; this appends nothing.
    void OnScheduleDeleted(int checkOnly, int scheduleId, QStringList& messages) override;
    QString RuleScheduleName(int scheduleId) const override;
    // The serial tag page asks this directly before a tag takes another data type.
    void OnSerialTagDataTypeChanged(int checkOnly, int port, int tagIndex, int newDataType, QStringList& messages);

    // Simulated send counters back to 0.
    void OnClear();

private:
    int Fail(int textId, const QStringList& arguments);
    void ClearAll();
    int LoadRulesPoint(CXMLNode* tapflow);
    int SaveRules(CXMLNode* tapflow);
    void WriteServiceRecords(CXMLNode* serviceConfiguration);
    void WriteRemoteActionServer(CXMLNode* serviceConfiguration) const;
    void RenumberRules();
    bool IsMainZ3100() const;
    void Invalidate();
    CTFRule* RuleAt(QPoint canvasPoint) const;
    void SetVPos(int position);
    void SetHPos(int position);
    void LoadEngine();
    void EndSimulationOnDestruction();
    ITFSimulatorWindow* GetSimulator() const;
    void AddSimulatorLine(int column, const QString& text);
    void LogCycleLine(const QString& text);
    void LogChangeText(const QString& text, const QString& triggerPrefix);
    void LogDataCenterChange(const DataCenterChange& change, const DataCenterValue& value, int index);
    const CDeviceDataLoggingProperty* MainDataLogging() const;

    int m_timerMaxCount = 48;
    int m_scheduleMaxCount = 48;
    int m_remoteActionMaxCount = 24;
    int m_cgiMaxCount = 48;
    int m_tcpUdpMaxCount = 48;
    int m_snmpTrapMaxCount = 48;
    int m_smsMaxCount = 48;
    int m_emailMaxCount = 48;
    int m_rulesSum = 48;
    int m_simulationMode = 2;

    // The canvas page.
    TFCanvasMetrics m_metrics;
    std::unique_ptr<ITFPageWindow> m_window;
    CDeviceConfig* m_shownConfig = nullptr;
    int m_selectedRule = 0;
    TFGatePosition m_selectedGate;
    int m_noGateSelected = 1;
    TFContextHit m_contextHit;
    QRect m_toolTipRect;
    QString m_toolTipText;
    std::vector<int> m_origins;
    int m_showSimulationState = 0;
    ScrollBarState m_vScroll;
    ScrollBarState m_hScroll;
    bool m_hScrollShown = false;
    QSize m_clientSize;
    // The simulation.
    QByteArray m_simulationPath; // as the engine opens it
    bool m_simulating = false; // the engine and the store run for this property
    int m_cycleRunning = 0;
    QStringList m_cycleLines; // the change lines logged in the running cycle
    int m_numberEditRule = -1;
    int m_numberEditOwn = -1;
    int m_moduleEnable = 0;
    QString m_lastError;

    std::vector<std::unique_ptr<CTFRule>> m_rules;
    TFTimerItem m_timerList;
    VantroMessageTarget m_tcpUdpList;
    TFSnmpTrapItem m_snmpTrapList;
    TFEmailItem m_emailList;
    TFMailListItem m_mailList;
    TFEmailServer m_emailServer;
    TFScheduleItem m_scheduleList;
    TFRemoteActionItem m_remoteActionList;
    TFCgiCommandItem m_cgiCommandList;
    TFCgiServerItem m_cgiServerList;
    TFRemoteActionItem m_remoteActionServerList;
    TFCgiServerItem m_smsServerList;
    TFSmsItem m_smsList;
    TFPhoneItem m_phoneBook;
};
