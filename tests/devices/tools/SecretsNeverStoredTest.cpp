// No password reaches a log, a box or a file in the clear: a scripted run against the fake device
// logs in with a stored account password, changes the account, logs in to an edge controller,
// saves the found devices' Device.cfg and a project holding it; then the log, every box and every
// file below the test's folders (data root, program data, private temporary folder, project
// folder) are searched for each marker password as it is, in Base64 (at every alignment) and in hex.

#include "ModifyUserSecurity.h"
#include "ToolRestartDlg.h"

#include "CheckedToolsTestSupport.h"

#include "DeviceMgr.h"
#include "ProgramSettings.h"
#include "ProjectArchive.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace checkedtools;

constexpr char kNewMarker[] = "Nw7MarkerPw";
constexpr char kEdgeMarker[] = "Ed9MarkerPw";

// The forms a secret takes when a file keeps it readable: as it is, the parts of its Base64 that
// do not depend on what stands before or after it, and its hex digits in either case.
QList<QByteArray> ReadableForms(const QByteArray& secret)
{
    QList<QByteArray> forms = {secret, secret.toHex(), secret.toHex().toUpper()};
    for (int lead = 0; lead < 3; ++lead) {
        const QByteArray encoded = (QByteArray(lead, '\0') + secret).toBase64(QByteArray::OmitTrailingEquals);
        // Characters that mix in the bytes before (lead) or after (the last partial group) go.
        const int first = (lead * 4 + 2) / 3;
        const int last = static_cast<int>((lead + secret.size()) / 3 * 4);
        if (last - first >= 8)
            forms.append(encoded.mid(first, last - first));
    }
    return forms;
}

// Every file below the folder that holds one of the forms, with the form found.
QStringList FilesHolding(const QString& folder, const QList<QByteArray>& forms)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext() && ++count < 10000) {
        const QString path = files.next();
        const QByteArray bytes = CTestFolders::ReadFile(path);
        for (const QByteArray& form : forms)
            if (bytes.contains(form))
                found.append(path + QStringLiteral(": ") + QString::fromLatin1(form));
    }
    return found;
}

class SecretsNeverStoredTest : public CheckedToolTest {};

TEST_F(SecretsNeverStoredTest, NoMarkerPasswordInTheLogBoxesOrFiles)
{
    FakeUnit unit("127.0.23.90", kTestMask);
    START_PROVEN_OR_SKIP(unit);
    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    CDevice* device = devices->AddFromSearchEntry(EntryAt("127.0.23.90"));
    device->SetUserName("admin", 5);
    device->SetPassword(kPassword, static_cast<int>(std::strlen(kPassword)));

    // A login with the stored account password.
    {
        CToolRestartDlg restart(device, &log);
        restart.OkButton()->click();
        ASSERT_TRUE(log.Contains(ReturnLine("Korvu_Restart", "Success."))) << log.Lines().join(u'|').toStdString();
    }
    // The account change to a new marker password.
    {
        CModifyUserSecurity change(device, &log);
        change.UserEdit()->setText(QStringLiteral("admin"));
        change.PasswordEdit()->setText(QString::fromLatin1(kNewMarker));
        change.ConfirmEdit()->setText(QString::fromLatin1(kNewMarker));
        change.OnSubmit();
        EXPECT_EQ(change.result(), QDialog::Accepted) << log.Lines().join(u'|').toStdString();
    }
    // The edge controller's login: the fake does not speak it, but the password goes out.
    {
        ASSERT_EQ(Korvu_Init(), 0);
        int handle = 0;
        ASSERT_EQ(Korvu_Connect("127.0.23.90", 10124, 3000, &handle), 0);
        (void)Korvu_LoginQ8810(handle, kEdgeMarker);
        Korvu_Disconnect(handle);
        Korvu_Exit();
        for (const fakedev::Bytes& raw : unit.device.RawRequests())
            EXPECT_FALSE(QByteArray(reinterpret_cast<const char*>(raw.data()), static_cast<qsizetype>(raw.size()))
                             .contains(kEdgeMarker));
    }
    // Device.cfg and a project that holds it.
    const QString work = folders.Path(QStringLiteral("work"));
    ASSERT_EQ(devices->SaveDatabase(work), 0);
    const QString database = work + QStringLiteral("/OnlineDevice/Device0/Device.cfg");
    CProjectArchive::SaveContent content;
    content.devices.push_back([&](const QString& path) { return QFile::copy(database, path); });
    const QString project = folders.Path(QStringLiteral("projects/Plant.prj"));
    ASSERT_EQ(CProjectArchive(&log).Save(project, content).status, CProjectArchive::SaveStatus::Saved);
    devices->ReleaseInstance();

    for (const char* marker : {kPassword, kNewMarker, kEdgeMarker}) {
        SCOPED_TRACE(marker);
        const QList<QByteArray> forms = ReadableForms(QByteArray(marker));
        for (const QString& line : log.Lines())
            for (const QByteArray& form : forms)
                EXPECT_FALSE(line.toUtf8().contains(form)) << line.toStdString();
        for (const PromptRequest& request : prompter.Requests())
            for (const QByteArray& form : forms)
                EXPECT_FALSE(request.text.toUtf8().contains(form)) << request.text.toStdString();
        for (const QString& folder : {folders.Path(QString()), GetProgramDataFolder(), GetTempFolderPath()})
            EXPECT_EQ(FilesHolding(folder, forms), QStringList()) << folder.toStdString();
    }
}

} // namespace
