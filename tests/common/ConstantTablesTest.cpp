/*
 * Pins the tables of menu labels, placeholder tokens, channel group names and default times to
 * literal values. The main path under test runs from a menu position to a command id and from
 * there to the token text, so a change to one table that the other does not follow shows up here.
 * Lookups outside a table are expected to give 0 or an empty string.
 */
#include "ConstantTables.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(ConstantTables, EveryInsertMenuLabelInsertsItsToken)
{
    const struct {
        const char* label;
        uint16_t command;
        const char* token;
    } rows[] = {{"<Server_Date>", 34768, "$<DATE>"}, {"<Server_Time>", 34769, "$<TIME>"},
                {"<LAN_IP>", 34770, "$<IP>"},         {"<Server_Name>", 34771, "$<NAME>"},
                {"<Server_MAC>", 34772, "$<MAC>"},    {"<Cellular_IP>", 35268, "$<CellularIP>"}};
    // Fatal and ahead of the loop, because the loop uses one index for both arrays.
    ASSERT_EQ(std::size(rows), kInsertMenuLabels.size());
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        SCOPED_TRACE(rows[i].label);
        EXPECT_EQ(QString::fromUtf16(kInsertMenuLabels[i]), QString::fromLatin1(rows[i].label));
        // The id cannot be computed from the position: index 5 has 35268, while 34768 + 5 = 34773
        // belongs to "$<IP1>".
        EXPECT_EQ(InsertMenuCommandId(i), rows[i].command);
        EXPECT_EQ(PlaceholderTokenForCommand(InsertMenuCommandId(i)), QString::fromLatin1(rows[i].token));
    }
    EXPECT_EQ(InsertMenuCommandId(-1), 0);
    EXPECT_EQ(InsertMenuCommandId(6), 0);
}

TEST(ConstantTables, PlaceholderTokensHaveDistinctCommands)
{
    EXPECT_EQ(kPlaceholderTokenCount, 9);
    // Tokens are looked up by command id, so two entries sharing an id could not be told apart.
    QSet<uint16_t> commands;
    for (const PlaceholderToken& t : kPlaceholderTokens) {
        EXPECT_FALSE(commands.contains(t.commandId)) << t.commandId;
        commands.insert(t.commandId);
    }
    EXPECT_EQ(PlaceholderTokenForCommand(34773), QStringLiteral("$<IP1>"));
    EXPECT_EQ(PlaceholderTokenForCommand(61108), QStringLiteral("$<AI:00>"));
    EXPECT_EQ(PlaceholderTokenForCommand(61109), QStringLiteral("$<AI:01>"));
    EXPECT_EQ(PlaceholderTokenForCommand(1), QString());
}

TEST(ConstantTables, ChannelGroupLabelsFollowTheChannelKinds)
{
    const char* labels[] = {"DI", "DO", "RELAY", "DIO", "AI", "AO", "RTD", "TC", "VC", "IR (WORD)", "IR (FLOAT)",
                            "SYSTEM", "IR (BOOL)", "IR (DWORD)"};
    for (int kind = 0; kind < 14; ++kind)
        EXPECT_EQ(ChannelGroupLabel(kind), QString::fromLatin1(labels[kind])) << kind;
    // Kinds run from 0 to 13, which makes 14 and -1 the nearest values outside.
    EXPECT_EQ(ChannelGroupLabel(14), QString());
    EXPECT_EQ(ChannelGroupLabel(-1), QString());
}

TEST(ConstantTables, NameAndDefaultTimes)
{
    EXPECT_EQ(QString::fromUtf16(kProgramName), QStringLiteral("Plexaro"));
    EXPECT_EQ(QString::fromUtf16(kDefaultTimes[0]), QStringLiteral("08:00 AM"));
    EXPECT_EQ(QString::fromUtf16(kDefaultTimes[1]), QStringLiteral("08:30 AM"));
}

} // namespace
