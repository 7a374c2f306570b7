/*
 * Writes small ini files into a Model folder, loads them into the model table and checks the
 * lookups, counts and flags that the table gives. The lookups answer from the loaded table and not
 * from the files, so a test writes its files first and then calls LoadModelProfiles. The table is
 * shared by the whole process and has to be freed after a test. Its order is the name order of the
 * files, which decides the index of a model and which one wins when several match. The last test
 * works without the fixture and reads the shipped model files instead.
 */
#include "ModelProfiles.h"

#include "Folders.h"
#include "ResultCodes.h"
#include "TestFolders.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sys/stat.h>

namespace {

// Each test gets its own program folder with a Model folder that it fills.
class ModelProfilesTest : public ::testing::Test {
protected:
    // This body runs before m_folders is destroyed, and also when an ASSERT has left the test
    // early, so no loaded table reaches the next test.
    ~ModelProfilesTest() override { FreeModelProfiles(); }

    // Writes Model/<fileName> with the lines given, in the shipped files' CR LF form.
    void WriteModel(const QString& fileName, const QString& text)
    {
        // Texts passed in must use a bare line feed: one that already had CR LF would end up with
        // two carriage returns.
        QString crlf = text;
        crlf.replace(u'\n', QStringLiteral("\r\n"));
        m_folders.WriteFile(QStringLiteral("program/Model/") + fileName, crlf.toUtf8());
    }

    CTestFolders m_folders;
};

TEST_F(ModelProfilesTest, ReadsEveryFieldAndDerivesTheCellularClass)
{
    // The file name and the Model key differ on purpose: Name must come from "N7600-C8.ini"
    // without its extension, Model from the key with its blank kept.
    WriteModel(QStringLiteral("N7600-C8.ini"), QStringLiteral(
        "[General]\nModel=N7600-C8 cellular\nHWID=0x7601\nWTHWID=0x7681\nCHWID=0x76c1\nCWTHWID=0x76e1\n"
        "BrainModel=1\nExpansionModel=0\nPingTimeout=8000\nCellularMode=3\nConfigVersion=2.1\n"
        "SeriesName=N7600\nIsN7600EthernetDevice=1\n"
        "[P2P]\nDIP2PEnable=1\nAIP2PEnable=1\n"
        "[IOSetting]\nChannelCount=3\nChannel1=0\nChannel2=1\nChannel3=8\n"));
    ASSERT_EQ(LoadModelProfiles(), 1);
    const ModelProfile* p = GetModelProfile(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name, QStringLiteral("N7600-C8"));
    EXPECT_EQ(p->IniPath, m_folders.ProgramFolder() + QStringLiteral("/Model/N7600-C8.ini"));
    EXPECT_EQ(p->HWID, QStringLiteral("0x7601"));
    EXPECT_EQ(p->WTHWID, QStringLiteral("0x7681"));
    EXPECT_EQ(p->CHWID, QStringLiteral("0x76c1"));
    EXPECT_EQ(p->CWTHWID, QStringLiteral("0x76e1"));
    EXPECT_EQ(p->BrainModel, 1);
    EXPECT_EQ(p->ExpansionModel, 0);
    EXPECT_EQ(p->DIP2PEnable, 1);
    EXPECT_EQ(p->AIP2PEnable, 1);
    EXPECT_EQ(p->Model, QStringLiteral("N7600-C8 cellular"));
    EXPECT_EQ(p->PingTimeout, 8000);
    EXPECT_EQ(p->CellularMode, 3);
    EXPECT_EQ(p->ConfigVersion, QStringLiteral("2.1"));
    EXPECT_EQ(p->SeriesName, QStringLiteral("N7600"));
    EXPECT_EQ(p->IsN7600EthernetDevice, 1);
    // Mode 3 lies in the range 1 to 19, which is class A; class B starts at 20.
    EXPECT_EQ(p->CellularClassA, 1);
    EXPECT_EQ(p->CellularClassB, 0);
    // Channel kinds 0, 1 and 8 count as DI, DO and VC, so the three channels give one of each.
    EXPECT_EQ(p->DICount, 1);
    EXPECT_EQ(p->DOCount, 1);
    EXPECT_EQ(p->VCCount, 1);
    // With one model loaded, index 1 is just past the end and -1 is below the start. Both must
    // give null, so callers can use the pointer as their range check.
    EXPECT_EQ(GetModelProfile(1), nullptr);
    EXPECT_EQ(GetModelProfile(-1), nullptr);
}

TEST_F(ModelProfilesTest, MissingKeysTakeTheirDefaultsAndTextsKeep259Characters)
{
    // The 300 characters are 41 more than the field keeps, so the size check below really reaches
    // the limit.
    WriteModel(QStringLiteral("Bare.ini"), QStringLiteral("[General]\nModel=%1\nCellularMode=abc\n")
                                               .arg(QString(300, u'm')));
    ASSERT_EQ(LoadModelProfiles(), 1);
    const ModelProfile* p = GetModelProfile(0);
    EXPECT_EQ(p->Model.size(), 259);
    // The key is absent here, so the default applies. CellularMode below has a key with an
    // unreadable value, which is a different case.
    EXPECT_EQ(p->PingTimeout, 5000);
    EXPECT_EQ(p->CellularMode, 0); // not a number: 0, not the default
    EXPECT_TRUE(p->HWID.isEmpty());
    EXPECT_TRUE(p->ConfigVersion.isEmpty());
    EXPECT_EQ(p->BrainModel, 0);
    // The file has no [IOSetting] section. Counts do not go below zero, so a sum of 0 means that
    // each of the nine is 0.
    EXPECT_EQ(p->DICount + p->DOCount + p->AICount + p->AOCount + p->RelayCount + p->DIOCount + p->TCCount
                  + p->RTDCount + p->VCCount,
              0);
}

TEST_F(ModelProfilesTest, FilesAreReadInNameOrderSoASharedProductIdResolvesAlike)
{
    // Written in reverse so that a listing in creation order would put "Zeta" first.
    for (const char* name : {"Zeta", "Mu", "Alpha", "Beta"})
        WriteModel(QString::fromLatin1(name) + QStringLiteral(".ini"),
                   QStringLiteral("[General]\nHWID=0x10\nWTHWID=0x%1\n").arg(QString::fromLatin1(name)));
    ASSERT_EQ(LoadModelProfiles(), 4);
    // All four files carry HWID 0x10, so the answer depends on the table order alone.
    EXPECT_EQ(FindModelNameByProductId(QStringLiteral("0x10")), QStringLiteral("Alpha"));
    QStringList order;
    for (int i = 0; i < GetModelProfileCount(); ++i)
        order.append(GetModelProfile(i)->Name);
    EXPECT_EQ(order, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Mu"),
                                  QStringLiteral("Zeta")}));
}

TEST_F(ModelProfilesTest, LookupsAreCaseSensitive)
{
    WriteModel(QStringLiteral("K3100-D16.ini"), QStringLiteral("[General]\nHWID=0x3a1f\n"));
    ASSERT_EQ(LoadModelProfiles(), 1);
    EXPECT_NE(FindModelProfile(QStringLiteral("K3100-D16")), nullptr);
    EXPECT_EQ(FindModelProfile(QStringLiteral("k3100-d16")), nullptr);
    EXPECT_EQ(FindModelNameByProductId(QStringLiteral("0x3a1f")), QStringLiteral("K3100-D16"));
    // Product ids are compared as text and not as numbers, so the same value in upper-case digits
    // is not found. Callers must format an id in lower case.
    EXPECT_EQ(FindModelNameByProductId(QStringLiteral("0x3A1F")), QString());
    EXPECT_EQ(IsK3100Model(QStringLiteral("k3100-d16")), 0);
}

TEST_F(ModelProfilesTest, EveryProductIdFieldIsSearchedAndAnEmptyIdMatchesNothing)
{
    // Each file fills a different one of the four id fields, so a field left out of the search
    // would make exactly one row fail.
    WriteModel(QStringLiteral("A.ini"), QStringLiteral("[General]\nHWID=0x1\n")); // other ids empty
    WriteModel(QStringLiteral("B.ini"), QStringLiteral("[General]\nWTHWID=0x2\n"));
    WriteModel(QStringLiteral("C.ini"), QStringLiteral("[General]\nCHWID=0x3\n"));
    WriteModel(QStringLiteral("D.ini"), QStringLiteral("[General]\nCWTHWID=0x4\n"));
    ASSERT_EQ(LoadModelProfiles(), 4);
    const struct {
        const char* id;
        const char* name;
    } rows[] = {{"0x1", "A"}, {"0x2", "B"}, {"0x3", "C"}, {"0x4", "D"}, {"0x5", ""}, {"", ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // A miss gives an empty name. QString treats null and empty as equal in a comparison, so
        // either form passes. The row with the empty id would find A if empty fields were
        // compared.
        EXPECT_EQ(FindModelNameByProductId(QString::fromLatin1(row.id)), QString::fromLatin1(row.name));
    }
}

TEST_F(ModelProfilesTest, CellularModeGivesClassAOrClassB)
{
    // The rows sit on both sides of each limit: 0 and below is neither class, 1 to 19 is class A,
    // and 20 and above is class B. No mode sets both.
    const struct {
        int mode;
        int classA;
        int classB;
    } rows[] = {{-5, 0, 0}, {0, 0, 0}, {1, 1, 0}, {19, 1, 0}, {20, 0, 1}, {21, 0, 1}, {99, 0, 1}};
    for (const auto& row : rows)
        WriteModel(QStringLiteral("Mode%1.ini").arg(row.mode), QStringLiteral("[General]\nCellularMode=%1\n").arg(row.mode));
    // One load after all the files are written is enough; the loop below then asks for each model
    // by name, so its table index does not matter.
    LoadModelProfiles();
    for (const auto& row : rows) {
        const QString name = QStringLiteral("Mode%1").arg(row.mode);
        SCOPED_TRACE(qPrintable(name));
        EXPECT_EQ(IsCellularClassAModel(name), row.classA);
        EXPECT_EQ(IsCellularClassBModel(name), row.classB);
    }
}

TEST_F(ModelProfilesTest, ChannelsAreCountedByKind)
{
    using Counts = std::array<int, 9>; // DI, DO, AI, AO, relay, DIO, TC, RTD, VC
    // The kind numbers do not follow the order of Counts: 2 is a relay, 4 is AI and 5 is AO. In
    // the first row, Channel1=4 gives one AI, the missing Channel2 reads as 0 and gives one DI,
    // and Channel3=11 lies outside 0 to 8 and adds nothing. In the last row one channel is AI and
    // the rest are DI, so together they make exactly kMaxModelChannelCount.
    const struct {
        const char* name;
        const char* ioSetting;
        Counts counts;
    } rows[] = {
        {"MissingKeyCountsAsDiAndSystemIsSkipped", "ChannelCount=3\nChannel1=4\nChannel3=11\n",
         {1, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"EveryCountedKind",
         "ChannelCount=9\nChannel1=0\nChannel2=1\nChannel3=2\nChannel4=3\nChannel5=4\nChannel6=5\nChannel7=6\n"
         "Channel8=7\nChannel9=8\n",
         {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"KindsOutsideZeroToEight", "ChannelCount=4\nChannel1=-1\nChannel2=9\nChannel3=13\nChannel4=2\n",
         {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"CountZero", "ChannelCount=0\nChannel1=4\n", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"CountNegative", "ChannelCount=-3\nChannel1=4\n", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"CountNotANumber", "ChannelCount=many\nChannel1=4\n", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"KeysBeyondTheCountAreIgnored", "ChannelCount=1\nChannel1=5\nChannel2=5\n", {0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"NoSection", "", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A damaged count stops at the bound; every missing key counts as DI.
        {"HugeCountIsBounded", "ChannelCount=2000000000\nChannel1=4\n",
         {kMaxModelChannelCount - 1, 0, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& row : rows)
        WriteModel(QString::fromLatin1(row.name) + QStringLiteral(".ini"),
                   QStringLiteral("[IOSetting]\n") + QString::fromLatin1(row.ioSetting));
    LoadModelProfiles();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ModelProfile* p = FindModelProfile(QString::fromLatin1(row.name));
        ASSERT_NE(p, nullptr);
        // The order must be that of Counts, because the arrays are compared position by position.
        // All fields go into int slots, so two swapped ones would still compile.
        const Counts got{p->DICount, p->DOCount,  p->AICount,  p->AOCount, p->RelayCount,
                         p->DIOCount, p->TCCount, p->RTDCount, p->VCCount};
        EXPECT_EQ(got, row.counts);
    }
}

TEST_F(ModelProfilesTest, OnlyIniFilesOfTheModelFolderAreRead)
{
    WriteModel(QStringLiteral("Lower.ini"), QStringLiteral("[General]\nHWID=0x1\n"));
    WriteModel(QStringLiteral("UPPER.INI"), QStringLiteral("[General]\nHWID=0x2\n"));
    WriteModel(QStringLiteral("Mixed.Ini"), QStringLiteral("[General]\nHWID=0x3\n"));
    WriteModel(QStringLiteral("notes.txt"), QStringLiteral("[General]\nHWID=0x4\n"));
    WriteModel(QStringLiteral("Old.ini.bak"), QStringLiteral("[General]\nHWID=0x5\n"));
    // Here Folder.ini is a directory. It must neither count as a model file itself nor have its
    // contents read.
    WriteModel(QStringLiteral("Folder.ini/Inner.ini"), QStringLiteral("[General]\nHWID=0x6\n"));
    const QString model = m_folders.ProgramFolder() + QStringLiteral("/Model/");
    // Opening a named pipe for reading normally waits for a writer. If the loader did not skip it,
    // the test could hang instead of failing.
    ASSERT_EQ(mkfifo(QFile::encodeName(model + QStringLiteral("Pipe.ini")).constData(), 0600), 0);
    // A link to a regular file counts as a model under the link's own name, whereas the next link
    // points to a file that was never written and must be left out.
    ASSERT_TRUE(QFile::link(model + QStringLiteral("Lower.ini"), model + QStringLiteral("Twin.ini")));
    ASSERT_TRUE(QFile::link(model + QStringLiteral("Gone.txt"), model + QStringLiteral("Dangling.ini")));
    // The four are Lower, UPPER, Mixed and Twin, so the extension matches in any case.
    ASSERT_EQ(LoadModelProfiles(), 4);
    EXPECT_NE(FindModelProfile(QStringLiteral("Twin")), nullptr);
    // Twin reads the same content and so has the same id, but Lower comes first in the table.
    EXPECT_EQ(FindModelNameByProductId(QStringLiteral("0x1")), QStringLiteral("Lower"));
    EXPECT_EQ(FindModelNameByProductId(QStringLiteral("0x2")), QStringLiteral("UPPER"));
    EXPECT_EQ(FindModelNameByProductId(QStringLiteral("0x3")), QStringLiteral("Mixed"));
    for (const char* id : {"0x4", "0x5", "0x6"})
        EXPECT_EQ(FindModelNameByProductId(QString::fromLatin1(id)), QString()) << id;
}

TEST_F(ModelProfilesTest, CatalogueNeverOffersR3100OrQ8810AsNewMainUnits)
{
    WriteModel(QStringLiteral("A-Main.ini"), QStringLiteral("[General]\nBrainModel=1\nModel=Main unit\nConfigVersion=1.0\n"));
    WriteModel(QStringLiteral("B-R3100.ini"), QStringLiteral("[General]\nBrainModel=1\nIsR3100Device=1\nModel=R\n"));
    WriteModel(QStringLiteral("C-Q8810.ini"), QStringLiteral("[General]\nBrainModel=1\nIsiQ8810Device=1\nModel=Q\n"));
    WriteModel(QStringLiteral("D-Exp.ini"), QStringLiteral("[General]\nExpansionModel=1\nModel=X\n"));
    ASSERT_EQ(LoadModelProfiles(), 4);
    // GetModelCatalogueEntry reports main as 0 for the R3100 and Q8810 files although their
    // BrainModel is 1. GetModelCatalogueEntryEx still reports 1 for them, hence two columns.
    const struct {
        int main;
        int mainEx;
        int expansion;
        const char* name;
        const char* model;
    } rows[] = {{1, 1, 0, "A-Main", "Main unit"}, {0, 1, 0, "B-R3100", "R"}, {0, 1, 0, "C-Q8810", "Q"}, {0, 0, 1, "D-Exp", "X"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].name);
        // None of the rows expects -1, so an output that the call left alone would show.
        int main = -1, expansion = -1;
        QString name, model, version;
        ASSERT_TRUE(GetModelCatalogueEntry(i, main, expansion, name, model));
        EXPECT_EQ(main, rows[i].main);
        EXPECT_EQ(expansion, rows[i].expansion);
        EXPECT_EQ(name, QString::fromLatin1(rows[i].name));
        EXPECT_EQ(model, QString::fromLatin1(rows[i].model));
        // This call writes to the same variables, so the values of the first call have to be
        // checked before it.
        ASSERT_TRUE(GetModelCatalogueEntryEx(i, main, expansion, name, model, version));
        EXPECT_EQ(main, rows[i].mainEx);
    }
    // Index 4 is one past the last entry. The marks 7 and "kept" show that a failed call leaves
    // the caller's values as they were.
    int main = 7, expansion = 7;
    QString name = QStringLiteral("kept"), model;
    EXPECT_FALSE(GetModelCatalogueEntry(4, main, expansion, name, model));
    EXPECT_EQ(main, 7);
    EXPECT_EQ(name, QStringLiteral("kept"));
}

TEST_F(ModelProfilesTest, PathTextLooksForItsFirstWordInTheFileNames)
{
    // "X-D16" is part of two file names and "D16E" of only one, which separates a first match from
    // a single match.
    WriteModel(QStringLiteral("X-D16.ini"), QStringLiteral("[General]\n"));
    WriteModel(QStringLiteral("X-D16E.ini"), QStringLiteral("[General]\n"));
    WriteModel(QStringLiteral("Y-A8.ini"), QStringLiteral("[General]\n"));
    ASSERT_EQ(LoadModelProfiles(), 3);
    // Every name contains the empty text, so an empty first word has to be turned away before the
    // search or it would return the first model. "program" and "Model/Y" both occur in the full
    // path of a file, so they show that only the file name is searched.
    const struct {
        const char* text;
        const char* name;
    } rows[] = {
        {"Y-A8 8-channel AI", "Y-A8"}, // only the first word is searched for
        {"Y-A8", "Y-A8"},              // no blank: the whole text
        {"D16E", "X-D16E"},            // a part of the path is enough
        {"X-D16", "X-D16"},            // first match in table order
        {"y-a8", ""},                  // case-sensitive
        {"Z-1 Y-A8", ""},              // the second word is not searched for
        {"", ""},
        {" Y-A8", ""},                 // empty first word
        {"program", ""},               // the folders above the file do not count
        {"Model/Y", ""},
        {".ini", "X-D16"},             // the extension is part of the name
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FindModelNameByPathText(QString::fromLatin1(row.text)), QString::fromLatin1(row.name));
    }
}

TEST_F(ModelProfilesTest, ProductIdAndVersionMustBothMatch)
{
    WriteModel(QStringLiteral("Old.ini"), QStringLiteral("[General]\nHWID=0x20\nConfigVersion=1.0\n"));
    WriteModel(QStringLiteral("New.ini"), QStringLiteral("[General]\nHWID=0x20\nConfigVersion=2.0\n"));
    LoadModelProfiles();
    // New comes before Old in the table and has the same id, so the search must go on after an id
    // match whose version differs.
    EXPECT_EQ(FindModelNameByProductIdAndVersion(QStringLiteral("0x20"), QStringLiteral("1.0")), QStringLiteral("Old"));
    EXPECT_EQ(FindModelNameByProductIdAndVersion(QStringLiteral("0x20"), QStringLiteral("2.0")), QStringLiteral("New"));
    // There is no fallback to the id alone when the version is unknown.
    EXPECT_EQ(FindModelNameByProductIdAndVersion(QStringLiteral("0x20"), QStringLiteral("3.0")), QString());
    EXPECT_EQ(FindModelNameByProductId(QStringLiteral("0x20")), QStringLiteral("New")); // first in name order
}

TEST_F(ModelProfilesTest, FlagsByModelName)
{
    // Each flag has its own value, so a function that read a neighbour's key would return the
    // wrong number. It also shows that the stored value comes back as it is and is not reduced to
    // 0 or 1.
    WriteModel(QStringLiteral("Flags.ini"), QStringLiteral(
        "[General]\nIsK3100Device=1\nIsN3300Device=2\nIsZ3100Device=3\nIsN7600EthernetDevice=4\nIsR3100Device=5\n"
        "IsiQ8810Device=6\n"));
    WriteModel(QStringLiteral("None.ini"), QStringLiteral("[General]\n"));
    LoadModelProfiles();
    const struct {
        const char* what;
        int (*flag)(const QString&);
        int value;
    } rows[] = {{"K3100", IsK3100Model, 1}, {"N3300", IsN3300Model, 2},       {"Z3100", IsZ3100Model, 3},
                {"N7600", IsN7600EthernetModel, 4}, {"R3100", IsR3100Model, 5}, {"Q8810", IsiQ8810Model, 6}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.flag(QStringLiteral("Flags")), row.value);
        // A model without the key and an unknown model both give 0, so a caller cannot tell them
        // apart by the flag.
        EXPECT_EQ(row.flag(QStringLiteral("None")), 0);
        EXPECT_EQ(row.flag(QStringLiteral("Unknown")), 0);
    }
}

TEST_F(ModelProfilesTest, PeerToPeerInputChannels)
{
    // One channel of AI, DI or DIO is enough for true. DO is an output, and kind 7 does not count
    // either, although it is among the counted kinds.
    const struct {
        const char* name;
        const char* channels;
        bool has;
    } rows[] = {{"AiOnly", "Channel1=4", true}, {"DiOnly", "Channel1=0", true}, {"DioOnly", "Channel1=3", true},
                {"DoOnly", "Channel1=1", false}, {"TcOnly", "Channel1=7", false}};
    for (const auto& row : rows)
        WriteModel(QString::fromLatin1(row.name) + QStringLiteral(".ini"),
                   QStringLiteral("[IOSetting]\nChannelCount=1\n%1\n").arg(QString::fromLatin1(row.channels)));
    LoadModelProfiles();
    for (const auto& row : rows)
        EXPECT_EQ(HasP2PInputChannels(QString::fromLatin1(row.name)), row.has) << row.name;
    EXPECT_FALSE(HasP2PInputChannels(QStringLiteral("Unknown")));
}

TEST_F(ModelProfilesTest, IniPathAndPingTimeoutByIndex)
{
    WriteModel(QStringLiteral("Only.ini"), QStringLiteral("[General]\nPingTimeout=7000\n"));
    LoadModelProfiles();
    // The text starts filled, and the failed lookup further down must clear the path left by the
    // successful one, so a caller never goes on with the path of another model.
    QString path = QStringLiteral("stale");
    EXPECT_EQ(GetModelIniPath(QStringLiteral("Only"), path), S_OK);
    EXPECT_EQ(path, m_folders.ProgramFolder() + QStringLiteral("/Model/Only.ini"));
    EXPECT_EQ(GetModelIniPath(QStringLiteral("Other"), path), E_FAIL);
    EXPECT_TRUE(path.isEmpty());

    EXPECT_EQ(GetModelPingTimeout(0), 7000);
    SetModelPingTimeout(0, 1500);
    // The new value is read back without loading again; 7000 from the file no longer applies.
    EXPECT_EQ(GetModelPingTimeout(0), 1500);
    SetModelPingTimeout(1, 99); // outside the table: nothing happens
    // An index outside the table gives 0 and not the default of 5000, which belongs to loaded
    // models without the key.
    EXPECT_EQ(GetModelPingTimeout(1), 0);
}

TEST_F(ModelProfilesTest, MissingModelFolderLeavesTheTableEmpty)
{
    // Nothing has been written, so the load finds no model. That is a plain result of 0, and the
    // lookups below must cope with the empty table.
    EXPECT_EQ(LoadModelProfiles(), 0);
    EXPECT_EQ(GetModelProfileCount(), 0);
    EXPECT_EQ(FindModelProfile(QStringLiteral("Any")), nullptr);
    EXPECT_EQ(FindModelNameByProductId(QStringLiteral("0x1")), QString());
    EXPECT_EQ(FindModelNameByPathText(QStringLiteral("Model")), QString());
    QString path;
    EXPECT_EQ(GetModelIniPath(QStringLiteral("Any"), path), E_FAIL);
    EXPECT_EQ(IsCellularClassBModel(QStringLiteral("Any")), 0);
}

TEST_F(ModelProfilesTest, LoadingAgainReplacesTheTableAndFreeEmptiesIt)
{
    WriteModel(QStringLiteral("One.ini"), QStringLiteral("[General]\n"));
    EXPECT_EQ(LoadModelProfiles(), 1);
    WriteModel(QStringLiteral("Two.ini"), QStringLiteral("[General]\n"));
    // The result is 2 and not 3: One is read again in place of its old entry, not added to it.
    EXPECT_EQ(LoadModelProfiles(), 2);
    EXPECT_EQ(GetModelProfileCount(), 2);
    FreeModelProfiles();
    EXPECT_EQ(GetModelProfileCount(), 0);
    // One.ini is still on disk, so this miss shows that a lookup does not go back to the files.
    EXPECT_EQ(FindModelProfile(QStringLiteral("One")), nullptr);
}

// The model files shipped beside the program: every series is there, and each product id is
// written as the lookup formats a device's id and names one model only.
TEST(ShippedModelFiles, CoverEverySeriesWithDistinctProductIds)
{
    // This has to come before the load, which looks for the Model folder under the program folder.
    SetProgramFolder(QString());
    ASSERT_GE(LoadModelProfiles(), 12);
    // One to four lower-case hex digits without a leading zero: "0x76c1" fits, "0x0761" and
    // "0x76C1" do not. An id in another form would never equal the device's text.
    const QRegularExpression idForm(QStringLiteral("^0x[1-9a-f][0-9a-f]{0,3}$"));
    QSet<QString> ids;
    int k3100 = 0, n7600 = 0, n3300 = 0, z3100 = 0, r3100 = 0, q8810 = 0, classA = 0, classB = 0, expansion = 0;
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* p = GetModelProfile(i);
        SCOPED_TRACE(qPrintable(p->Name));
        EXPECT_FALSE(p->Model.isEmpty());
        // The first word of the Model text must lead back to its own file. This fails for a new
        // model if that word is not in its file name, or if a file earlier in name order contains
        // it too.
        EXPECT_EQ(FindModelNameByPathText(p->Model), p->Name);
        // The set covers all four fields of all models, so an id used as HWID in one file and
        // CHWID in another is caught as well. Empty ids are skipped first, or two models without a
        // variant would count as duplicates.
        for (const QString& id : {p->HWID, p->WTHWID, p->CHWID, p->CWTHWID}) {
            if (id.isEmpty())
                continue;
            EXPECT_TRUE(idForm.match(id).hasMatch()) << qPrintable(id);
            EXPECT_FALSE(ids.contains(id)) << qPrintable(id);
            ids.insert(id);
        }
        k3100 += p->IsK3100Device;
        n7600 += p->IsN7600EthernetDevice;
        n3300 += p->IsN3300Device;
        z3100 += p->IsZ3100Device;
        r3100 += p->IsR3100Device;
        q8810 += p->IsiQ8810Device;
        classA += p->CellularClassA;
        classB += p->CellularClassB;
        // Any non-zero value adds just 1, so this sum is a number of models and can be held
        // against a minimum of two.
        expansion += p->ExpansionModel ? 1 : 0;
    }
    for (int n : {k3100, n7600, n3300, z3100, r3100, q8810, classA, classB})
        EXPECT_GE(n, 1);
    EXPECT_GE(expansion, 2);
    // There is no fixture here to free the table, so the test does it itself.
    FreeModelProfiles();
}

} // namespace
