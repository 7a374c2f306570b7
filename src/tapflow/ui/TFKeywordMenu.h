#pragma once
// The popup behind the content editors' Keyword Lookup button: the fixed placeholders (date,
// time, the device's addresses and name) and, per slot, the status keyword and the alias name of
// every channel, grouped by channel kind and, for internal registers, by ranges of 16. Built anew
// from the configuration at every press; it remembers the text each channel item inserts. The
// "$<...>" forms are what the device firmware replaces when it sends a message.

#include <QPoint>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CDeviceConfig;
class CIOChannelSetting;
class QMenu;

class TFKeywordMenu {
public:
    // The command ids the editors accept from the menu.
    static constexpr int kFirstCommandId = 34768;
    static constexpr int kLastCommandId = 77768;
    // Ids at or below this come from the fixed placeholder table, the others from the map.
    static constexpr int kLastFixedCommandId = 37767;
    static constexpr int kFirstStatusId = 37768;
    static constexpr int kFirstNameId = 47768;
    // Channels beyond the numbered block (slot 10 on, or index 1000 on in a slot) take the next
    // free id from here.
    static constexpr int kFirstExtraId = 57768;
    static constexpr int kRangeSize = 16;

    // One channel kind of one slot while the menu is built; range groups have the same shape.
    struct ChannelGroup {
        int count = 0;
        bool used = false;
        QString label;
        QMenu* tags = nullptr;  // made on first use, owned by the root popup
        QMenu* names = nullptr;
    };

    // The configuration is not owned and may be null (only the fixed items are then offered).
    explicit TFKeywordMenu(CDeviceConfig* config = nullptr);
    ~TFKeywordMenu();
    TFKeywordMenu(const TFKeywordMenu&) = delete;
    TFKeywordMenu& operator=(const TFKeywordMenu&) = delete;

    void SetDeviceConfig(CDeviceConfig* config) { m_config = config; }

    // The whole menu as the editors offer it: the fixed items ("<Cellular_IP>" only when the
    // main unit has cellular enabled with a cellular mode below 20), a separator, then Build.
    void BuildAll();
    void InsertFixedItem(const QString& label, int position, int commandId);
    void AppendSeparator();
    // Appends the channel sub-menus of every slot that has channels.
    void Build();

    QMenu* GetMenu() const { return m_root.get(); }
    // Command id to the text the item inserts, for the channel items.
    const std::map<int, QString>& GetKeywordMap() const { return m_keywords; }

    // The status keyword of a channel: "$<IO" type code, slot and index ">", without the slot
    // for internal registers.
    static QString MakeChannelKeyword(const CIOChannelSetting& channel, int slotIndex);

    void AddStatusItem(ChannelGroup& group, const QString& label, const QString& keyword, int commandId);
    void AddNameItem(ChannelGroup& group, const QString& label, const QString& text, int commandId);
    void EnsureGroupMenus(ChannelGroup& group);

private:
    void AddItem(ChannelGroup& group, QMenu* ChannelGroup::*menu, const QString& label, const QString& text,
                 int commandId);
    void BuildSlot(int slotIndex);
    // The command id of a channel item, 0 when every id of the range is taken.
    int NextItemId(int firstNumberedId, int slotIndex, int channelIndex);

    std::unique_ptr<QMenu> m_root;
    std::map<int, QString> m_keywords;
    CDeviceConfig* m_config = nullptr;
    int m_nextExtraId = kFirstExtraId;
};

// Shows the menu at the position and answers the command id chosen, 0 for none. The program
// tracks the popup; tests install a runner that picks from the menu without showing it.
using TFKeywordMenuRunner = std::function<int(QMenu& menu, const QPoint& globalPosition)>;
// An empty runner restores the popup.
void SetKeywordMenuRunner(TFKeywordMenuRunner runner);
int RunKeywordMenu(QMenu& menu, const QPoint& globalPosition);
