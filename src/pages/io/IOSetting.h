#pragma once
// The settings-tree item "I/O" of a configuration: the engineer picks a module (every slot, or
// one) and a kind of setting, and edits the channels of that kind in the channel list page shown
// below the two lists; "Apply to All" copies the selected row's settings to every other row. The
// page also holds the configuration-wide communication watchdog for safe mode, its time-out and
// the automatic clearing of safe mode, which matter only for outputs.

#include "ConfigPage.h"

#include <functional>
#include <map>
#include <vector>

class CIOBasePage;
class CSelectionHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CIOSetting final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 2002;
    // The settings-tree item that opens the page.
    static constexpr int kItemId = 2131;
    // The type entries, by the string id of their labels.
    enum TypeEntry : int {
        kChannelModeEntry = 2003,
        kDIEntry = 2004,
        kCounterEntry = 2005,
        kDOEntry = 2006,
        kPulseEntry = 2007,
        kRelayEntry = 2062,
        kRelayPulseEntry = 2063,
        kAIEntry = 2008,
        kAOEntry = 2009,
        kRTDEntry = 2010,
        kTCEntry = 2011,
        kVCEntry = 2110,
        kSystemEntry = 3036,
    };
    static constexpr int kTimeoutMinimum = 1;
    static constexpr int kTimeoutMaximum = 65535;

    // The configuration comes with SetDeviceConfig, before the window is made.
    explicit CIOSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);
    ~CIOSetting() override;

    // The page of the selected type entry; null when none is selected.
    CIOBasePage* GetCurrentPage() const;
    // The page behind a type entry; null for an id that names none.
    CIOBasePage* PageOf(int typeId) const;
    // The entries offered for the flags of the channels' terminal kinds, in their fixed order.
    static std::vector<int> TypeEntriesFor(uint32_t kindFlags);
    // Whether "Apply to All" is shown and whether the watchdog controls are enabled for an entry.
    static bool ShowsApplyToAll(int typeId);
    static bool EnablesWatchdog(int typeId);
    // The counter page class the configuration gets: the Z3100 one for a Z3100 head, else the
    // one of configurations older than 2.0.5, else the one of later ones.
    static const char* CounterPageClass(const CDeviceConfig* config);

    QComboBox* ModuleList() const { return m_modules; }
    QComboBox* TypeList() const { return m_types; }
    QPushButton* ApplyButton() const { return m_apply; }
    QCheckBox* WatchdogCheck() const { return m_watchdog; }
    QLineEdit* TimeoutEdit() const { return m_timeout; }
    QLabel* SecondsLabel() const { return m_seconds; }
    QCheckBox* AutoClearCheck() const { return m_autoClear; }

protected:
    bool BuildPage() override;
    void LoadPage() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct WatchdogValues {
        int enabled = 0;
        int seconds = 0;
        int autoClear = 0;
    };
    WatchdogValues StoredWatchdog() const;
    bool ChangeWatchdog(const std::function<void(WatchdogValues& values)>& change);
    void AddChannelPage(int typeId, CIOBasePage* page);
    void OnPageShown(int typeId);
    void LayOut();

    QComboBox* m_modules = nullptr;
    QComboBox* m_types = nullptr;
    QLabel* m_typeLabel = nullptr;
    QPushButton* m_apply = nullptr;
    QCheckBox* m_watchdog = nullptr;
    QLineEdit* m_timeout = nullptr;
    QLabel* m_seconds = nullptr;
    QCheckBox* m_autoClear = nullptr;
    CSelectionHost* m_selection = nullptr;
    std::map<int, CIOBasePage*> m_pages; // children of the page
    CIOBasePage* m_channelModePage = nullptr;
};
