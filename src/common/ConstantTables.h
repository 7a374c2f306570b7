#pragma once
// Constant texts and tables that several windows share: the program's name, the placeholder
// tokens of message texts with the insert menu that offers them, the channel group labels of
// that menu, and the recurrence pattern's default times.

#include <QString>

#include <array>
#include <cstdint>

// The main window's class name; a second instance looks for a window of this name.
inline constexpr char16_t kProgramName[] = u"Plexaro";

struct PlaceholderToken {
    uint16_t commandId;
    const char16_t* token;
};

inline constexpr int kPlaceholderTokenCount = 9;
inline constexpr std::array<PlaceholderToken, kPlaceholderTokenCount> kPlaceholderTokens{{
    {34768, u"$<DATE>"},
    {34769, u"$<TIME>"},
    {34770, u"$<IP>"},
    {34771, u"$<NAME>"},
    {34772, u"$<MAC>"},
    {34773, u"$<IP1>"},
    {61108, u"$<AI:00>"},
    {61109, u"$<AI:01>"},
    {35268, u"$<CellularIP>"},
}};

// The insert menu's labels, in menu order. The first five take command ids from
// kFirstInsertCommandId on; "<Cellular_IP>" takes kCellularIpCommandId and is offered only
// when the main unit has cellular enabled with a cellular mode below 20.
inline constexpr std::array<const char16_t*, 6> kInsertMenuLabels{
    u"<Server_Date>", u"<Server_Time>", u"<LAN_IP>", u"<Server_Name>", u"<Server_MAC>", u"<Cellular_IP>",
};
inline constexpr uint16_t kFirstInsertCommandId = 34768;
inline constexpr uint16_t kCellularIpCommandId = 35268;

// Label of each channel kind 0 to 13, the groups of the insert menu's channel entries.
inline constexpr std::array<const char16_t*, 14> kChannelGroupLabels{
    u"DI", u"DO",        u"RELAY",      u"DIO",    u"AI",        u"AO",         u"RTD",
    u"TC", u"VC",        u"IR (WORD)",  u"IR (FLOAT)", u"SYSTEM", u"IR (BOOL)", u"IR (DWORD)",
};

// The first and second default time of a recurrence pattern.
inline constexpr std::array<const char16_t*, 2> kDefaultTimes{u"08:00 AM", u"08:30 AM"};

// The command id of the insert menu's label at the index; 0 outside the menu.
uint16_t InsertMenuCommandId(int labelIndex);
// The token a command inserts; empty for a command that inserts none.
QString PlaceholderTokenForCommand(uint16_t commandId);
// The group label of a channel kind; empty outside 0 to 13.
QString ChannelGroupLabel(int kind);
