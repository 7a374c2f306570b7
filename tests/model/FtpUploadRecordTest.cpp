// The FTP upload records a logic rule asks for: the Cargo_ID of an action, the record's fields
// taken from the profile and the FTP client, the refusals that add nothing, and the
// "LogisticsCenter" form.

#include "Base64.h"
#include "DataLogTestSupport.h"
#include "DeviceConfig.h"
#include "XMLNode.h"
#include "XMLParser.h"

namespace {

// Checks the upload records that MakeFtpFileName adds to a data-logging property. A call looks up
// a profile by number and an FTP client by index, copies their values into a new record and
// returns its Cargo_ID, or returns "FTP_Fail" and adds nothing. The fixture prepares two profiles
// and fills the second client, leaving the first at its defaults. The other tests follow the
// records through saving, removal and clearing, and show that a saved configuration does not carry
// them.
class FtpUploadRecordTest : public DataLogTest {
protected:
    FtpUploadRecordTest()
    {
        AddDataLogModel({});
        m_config = MakeConfig();
        m_dataLog = DataLogOf(m_config);
        // Calls refer to the profile by its number, 3 or 7, not by its place in the list. The
        // records show the names as LOG and TEMP_A, without the final 6.
        AddProfile(*m_dataLog, QStringLiteral("LOG6"), 3);
        AddProfile(*m_dataLog, QStringLiteral("TEMP_A6"), 7);
        // Client 1 is filled completely, while client 0 keeps port 21, timeout 1000 and an empty
        // login for the tests of defaults.
        CDataLogFtpClientSetting* client = m_dataLog->GetFtpServer(1);
        client->URL = QStringLiteral("10.0.0.9");
        client->Port = QStringLiteral("2121");
        client->Username = QStringLiteral("uploader");
        client->Password = QStringLiteral("s3cr\u00e9t");
        client->ConnectionTimeout = QStringLiteral("2500");
    }

    // The Cargo elements the records give, as a document of their own.
    QByteArray CargoDocument() const
    {
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = parser->Create(QStringLiteral("LogisticsCenter"));
        EXPECT_EQ(m_dataLog->SaveCargoXml(root), 0);
        QByteArray bytes;
        // The node tree was obtained from the parser, so it is printed into a separate byte array
        // before the parser is released.
        parser->Print(bytes);
        CXMLParser_Release(parser);
        return bytes;
    }

    CDeviceConfig* m_config = nullptr;
    CDeviceDataLoggingProperty* m_dataLog = nullptr;
};

TEST_F(FtpUploadRecordTest, CargoIdNamesRuleBranchAndAction)
{
    struct Case {
        const char* what;
        int rule;
        int branch;
        int action;
        const char* id;
    };
    // The id is the rule in at least three digits, the branch, the action in at least two digits
    // and a closing 7. Rule 5, branch 0, action 3 give 005, 0, 03 and 7. The widths are minimums:
    // rule 1234 with action 123 is not cut, which makes the id longer.
    const Case cases[] = {
        {"small numbers padded", 5, 0, 3, "FTP_0050037"},
        {"three-digit rule, two-digit action", 123, 1, 12, "FTP_1231127"},
        {"all zero", 0, 0, 0, "FTP_0000007"},
        {"wider numbers keep every digit", 1234, 1, 123, "FTP_123411237"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m_dataLog->MakeFtpFileName(c.rule, c.branch, c.action, 3, 0, 24), QString::fromLatin1(c.id));
    }
    // Each successful call adds one record, so the count equals the number of cases.
    EXPECT_EQ(m_dataLog->GetCargoCount(), static_cast<int>(std::size(cases)));
}

TEST_F(FtpUploadRecordTest, RecordTakesProfileAndClientValues)
{
    ASSERT_EQ(m_dataLog->MakeFtpFileName(5, 0, 3, 3, 1, 48), QStringLiteral("FTP_0050037"));
    ASSERT_EQ(m_dataLog->GetCargoCount(), 1);
    const CDataLogCargoSetting* cargo = m_dataLog->GetCargo(0);
    EXPECT_EQ(cargo->Cargo_ID, QStringLiteral("FTP_0050037"));
    EXPECT_EQ(cargo->TimeInterval, QStringLiteral("0"));
    EXPECT_EQ(cargo->URL, QStringLiteral("ftp://10.0.0.9:2121"));
    EXPECT_EQ(cargo->Profile, QStringLiteral("LOG"));
    EXPECT_EQ(cargo->TimeRange, QStringLiteral("48"));
    EXPECT_EQ(cargo->ConnectionTimeout, QStringLiteral("2500"));
    // The device reads the login in Base64 over the narrow characters.
    EXPECT_EQ(cargo->Username, QStringLiteral("dXBsb2FkZXI="));
    // The length 6 counts the accented letter as one narrow character; in UTF-8 the same text
    // would take seven bytes and give another Base64 text.
    EXPECT_EQ(cargo->Password, Base64Encode(QStringLiteral("s3cr\u00e9t"), 6));
    int length = 0;
    EXPECT_EQ(Base64Decode(cargo->Password, length), QStringLiteral("s3cr\u00e9t"));
}

TEST_F(FtpUploadRecordTest, FirstClientAndOtherProfile)
{
    CDataLogFtpClientSetting* client = m_dataLog->GetFtpServer(0);
    client->URL = QStringLiteral("ftp.example.net");
    // Client 0 has just its URL set, so the port, the timeout and the empty login in the record
    // are the client's defaults. An empty login stays empty in Base64.
    ASSERT_EQ(m_dataLog->MakeFtpFileName(9, 1, 0, 7, 0, 1), QStringLiteral("FTP_0091007"));
    const CDataLogCargoSetting* cargo = m_dataLog->GetCargo(0);
    EXPECT_EQ(cargo->URL, QStringLiteral("ftp://ftp.example.net:21"));
    EXPECT_EQ(cargo->Profile, QStringLiteral("TEMP_A"));
    EXPECT_EQ(cargo->ConnectionTimeout, QStringLiteral("1000"));
    EXPECT_EQ(cargo->Username, QString());
    EXPECT_EQ(cargo->Password, QString());
}

TEST_F(FtpUploadRecordTest, RefusalsAddNothing)
{
    struct Case {
        const char* what;
        int profile;
        int client;
    };
    const Case cases[] = {
        {"no profile has the number", 4, 0},
        {"the VOPC profile's number is no user profile", 60000, 1},
        {"client index 2", 3, 2},
        {"negative client index", 3, -1},
        {"far client index", 7, 1 << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is checked after every refusal, so a record added by one bad call cannot hide
        // behind a later one.
        EXPECT_EQ(m_dataLog->MakeFtpFileName(1, 0, 0, c.profile, c.client, 24), QStringLiteral("FTP_Fail"));
        EXPECT_EQ(m_dataLog->GetCargoCount(), 0);
    }
}

TEST_F(FtpUploadRecordTest, TwoActionsForOneProfileGiveTwoRecords)
{
    // Rule and branch are equal, so the action alone separates the ids: FTP_0020007 and
    // FTP_0020017.
    const QString first = m_dataLog->MakeFtpFileName(2, 0, 0, 3, 0, 24);
    const QString second = m_dataLog->MakeFtpFileName(2, 0, 1, 3, 0, 24);
    EXPECT_NE(first, second);
    ASSERT_EQ(m_dataLog->GetCargoCount(), 2);
    EXPECT_EQ(m_dataLog->GetCargo(0)->Cargo_ID, first);
    EXPECT_EQ(m_dataLog->GetCargo(1)->Cargo_ID, second);
}

TEST_F(FtpUploadRecordTest, SavedUnderLogisticsCenterInRecordOrder)
{
    m_dataLog->MakeFtpFileName(5, 0, 3, 3, 1, 48);
    m_dataLog->MakeFtpFileName(6, 1, 0, 7, 0, 2);
    const QByteArray doc = CargoDocument();
    // Each record gets a Cargo element of its own around a single FTP element; they do not share
    // one parent.
    EXPECT_EQ(ChildNamesAt(doc, QString()), (QStringList{"Cargo", "Cargo"}));
    EXPECT_EQ(ChildNamesAt(doc, QStringLiteral("Cargo")), QStringList{"FTP"});
    EXPECT_EQ(AttrsAt(doc, QStringLiteral("Cargo/FTP")),
              (QStringList{"Cargo_ID=FTP_0050037", "TimeInterval=0", "URL=ftp://10.0.0.9:2121", "Profile=LOG",
                           "Username=dXBsb2FkZXI=",
                           "Password=" + Base64Encode(QStringLiteral("s3cr\u00e9t"), 6), "TimeRange=48",
                           "ConnectionTimeout=2500"}));
    EXPECT_EQ(AttrsAt(doc, QStringLiteral("Cargo#1/FTP")),
              (QStringList{"Cargo_ID=FTP_0061007", "TimeInterval=0", "URL=ftp://:21", "Profile=TEMP_A", "Username=",
                           "Password=", "TimeRange=2", "ConnectionTimeout=1000"}));
    // The plain login never reaches the file.
    EXPECT_FALSE(doc.contains("uploader"));
}

TEST_F(FtpUploadRecordTest, ClearAndRemoveByCargoId)
{
    const QString a = m_dataLog->MakeFtpFileName(1, 0, 0, 3, 0, 24);
    const QString b = m_dataLog->MakeFtpFileName(1, 0, 1, 3, 0, 24);
    m_dataLog->MakeFtpFileName(1, 0, 1, 7, 1, 24); // the same Cargo_ID as b
    m_dataLog->RemoveCargo(b.toLower());
    EXPECT_EQ(m_dataLog->GetCargoCount(), 3) << "the Cargo_ID is matched case-sensitively";
    m_dataLog->RemoveCargo(b);
    // Of the two records with this Cargo_ID the earlier one is removed and the later one moves
    // down to index 1, where its TEMP_A profile identifies it.
    ASSERT_EQ(m_dataLog->GetCargoCount(), 2);
    EXPECT_EQ(m_dataLog->GetCargo(0)->Cargo_ID, a);
    EXPECT_EQ(m_dataLog->GetCargo(1)->Profile, QStringLiteral("TEMP_A")) << "only the first match goes";
    m_dataLog->RemoveCargo(QStringLiteral("FTP_9999999"));
    EXPECT_EQ(m_dataLog->GetCargoCount(), 2);
    m_dataLog->ClearCargoList();
    EXPECT_EQ(m_dataLog->GetCargoCount(), 0);
    // With an empty list index 0 is already out of range, which gives a null pointer.
    EXPECT_EQ(m_dataLog->GetCargo(0), nullptr);
    EXPECT_EQ(CargoDocument().contains("Cargo"), false);
}

TEST_F(FtpUploadRecordTest, NewAndLoadedConfigurationsHaveNoRecords)
{
    EXPECT_EQ(m_dataLog->GetCargoCount(), 0);
    m_dataLog->MakeFtpFileName(1, 0, 0, 3, 0, 24);
    // The record exists while the property is saved, so its absence after loading shows that the
    // property's own XML leaves it out.
    const QByteArray saved = Save(*m_dataLog);
    CDeviceConfig* other = MakeConfig();
    Load(*DataLogOf(other), saved);
    EXPECT_EQ(DataLogOf(other)->GetCargoCount(), 0);
}

} // namespace
