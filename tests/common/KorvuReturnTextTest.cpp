// Every device call ends in a log line built from its status; the texts must come from the
// string table under the ids a translated table also uses.

#include "KorvuReturnText.h"

#include "StringTable.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    int status;
    int id;
    const char* text;
};

// The ids do not follow from the status by a formula: 0x8000 to 0x8006 run from 5302 to 5308, then
// 0x8007 jumps to 5360, and 2007 and 6004 share id 5315. A new status therefore needs its own row.
// Texts are compared exactly, including the blank at the end of the one for 0x8000.
const Row kRows[] = {
    {0, 5300, "Success."},
    {1, 5301, "File does not exist."},
    {0x8000, 5302,
     "Configuration Settings Error. Check if the configuration file is compatible with the firmware version. "},
    {0x8001, 5303, "Failed to access file system."},
    {0x8002, 5304, "Device restart failed."},
    {0x8003, 5305, "Device reset failed."},
    {0x8004, 5306, "Set time failed."},
    {0x8005, 5307, "Set channel status failed."},
    {0x8006, 5308, "Firmware update failed."},
    {0x8007, 5360, "System configuration failed."},
    {0x8008, 5361, "Channel calibration failed."},
    {0x8009, 5362, "Set file attribute failed."},
    {0x800A, 5363, "Input over range failed."},
    {0x800B, 5364, "Output over range failed."},
    {0x8010, 5365, "This account does not have access rights."},
    {0x8011, 5366, "Login failed."},
    {0x8012, 5367, "Failed to read account information."},
    {0x8013, 5368, "Failed to modify account password."},
    {0x8014, 5369, "Failed to add account."},
    {0x8100, 3168, "This function is not available."},
    {0x8101, 3169, "Please wait while device finishes data processing."},
    {0x8110, 3170, "Dalvo has reached the maximum number of connections."},
    {0x8111, 3171, "Logger has reached the maximum number of connections."},
    {0x8112, 3172, "Deployment has reached the maximum number of connections."},
    {0x8119, 3179, "Firmware compatibility issue"},
    {-142, 65142, "Derypt device information failed."},
    {-143, 65143, "Encrypt device information failed."},
    {-144, 65144, "Parsing device information failed."},
    {-145, 5665, "Login failed. Check the username and password and try again."},
    {2001, 5309, "Ethernet communication timeout."},
    {2002, 5310, "Ethernet communication init failed."},
    {2003, 5311, "Ethernet communication create socket failed."},
    {2004, 5312, "System received incorrect data."},
    {2005, 5313, "The Ethernet is not connected."},
    {2006, 5314, "Protocol type error."},
    {2007, 5315, "Incorrect password."},
    {4002, 5316, "Device handle error."},
    {5000, 5372, "Failed to enumerate network interfaces."},
    {5001, 5373, "Failed to add info table."},
    {5002, 5374, "Unknown net interface failed."},
    {5003, 5375, "Table net interface failed."},
    {4001, 5376, "Product not supported."},
    {6000, 5377, "failed."},
    {6001, 5893, "Incorrect IP address."},
    {6002, 5894, "Incorrect MAC address."},
    {6003, 5895, "Setup route table failed."},
    {6004, 5315, "Incorrect password."},
    {6005, 5896, "Get device information failed."},
    {6006, 5897, "Parsing device information failed."},
    {6007, 5892, "Attach to the wrong device."},
};

TEST(KorvuReturnText, EveryRowHasItsTextInTheStringTable)
{
    // A dropped or added row stops the build until the count is changed too.
    static_assert(std::size(kRows) == 50);
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.status);
        // Three steps are checked apart, so a failure shows where it lies: status to id, id to
        // table text, and the whole log line with the call name in front and a line end behind.
        EXPECT_EQ(KorvuReturnTextId(r.status), r.id);
        EXPECT_EQ(LoadStr(r.id), QString::fromUtf8(r.text));
        EXPECT_EQ(GetKorvuReturnText(r.status, QStringLiteral("Korvu_Connect")),
                  QStringLiteral("Korvu_Connect return ") + QString::fromUtf8(r.text) + QStringLiteral("\r\n"));
    }
}

TEST(KorvuReturnText, OnlyTheLow16BitsCount)
{
    struct Case {
        int status;
        int id;
    };
    // The upper half of the status is dropped before the lookup. -142 has the low half 0xFF72 and
    // is found whether it arrives as a negative int or as 65394, and 0x7FFF07D1 leaves 0x07D1,
    // which is 2001.
    const Case cases[] = {
        {0x10000, 5300},       // same low half as 0
        {0xFF72, 65142},       // -142
        {int(0xFFFF8100), 3168}, // a negative status with the low half 0x8100
        {0x7FFF07D1, 5309},    // low half 2001
    };
    for (const Case& c : cases)
        EXPECT_EQ(KorvuReturnTextId(c.status), c.id) << c.status;
}

TEST(KorvuReturnText, UnknownCodesGiveTheSignedNumber)
{
    // A status without a text is shown as a number, so the log line still tells which one it was.
    // The sign is kept: -5 is written as -5 and not as its low half 65531.
    EXPECT_EQ(GetKorvuReturnText(9999, QStringLiteral("Add routing table")),
              QStringLiteral("Add routing table return unknown error code=9999\r\n"));
    EXPECT_EQ(GetKorvuReturnText(-5, QStringLiteral("Korvu_Restart")),
              QStringLiteral("Korvu_Restart return unknown error code=-5\r\n"));
    // Id 0 marks a status that has no text.
    EXPECT_EQ(KorvuReturnTextId(9999), 0);
}

TEST(KorvuReturnText, TheCallNameIsNeverReadAsAPattern)
{
    // The name has to be joined on as plain text. If it were part of a pattern, the %1 and %2 in
    // it would be taken for places and replaced by the status text or the number. Both the known
    // and the unknown status are tried, since they give different lines.
    EXPECT_EQ(GetKorvuReturnText(0, QStringLiteral("%1 %2 %s")), QStringLiteral("%1 %2 %s return Success.\r\n"));
    EXPECT_EQ(GetKorvuReturnText(77, QStringLiteral("%1%2")), QStringLiteral("%1%2 return unknown error code=77\r\n"));
}

} // namespace
