/*
 * Checks how login values are turned into stored text and back, and how the key file behind this
 * is handled. ProtectLogin creates the key when there is none, and UnprotectLogin needs the same
 * key later. Failures show up as empty values, so callers can't tell a damaged login from one that
 * was never set.
 */
#include "DevicesTestSupport.h"
#include "LoginProtection.h"

#include <QFile>

#include <sys/stat.h>

namespace {

class LoginProtection : public DevicesTest {};

TEST_F(LoginProtection, ProtectedValueIsMarkedAndRoundTrips)
{
    const QString stored = ProtectLogin("s3cret");
    EXPECT_TRUE(stored.startsWith(QLatin1String("p1:")));
    EXPECT_FALSE(stored.contains(QLatin1String("s3cret")));
    EXPECT_NE(stored, ProtectLogin("s3cret")); // a fresh nonce each time
    EXPECT_EQ(UnprotectLogin(stored), QByteArray("s3cret"));
    EXPECT_TRUE(ProtectLogin(QByteArray()).isEmpty());

    // The file can be examined here because the calls above have already created the key.
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(LoginKeyPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

TEST_F(LoginProtection, OlderBase64FormIsStillRead)
{
    // Without the "p1:" mark a value is read as plain Base64.
    EXPECT_EQ(UnprotectLogin(QStringLiteral("YWRtaW4=")), QByteArray("admin"));
    EXPECT_EQ(UnprotectLogin(QString()), QByteArray());
}

TEST_F(LoginProtection, ValuesThatDoNotDecryptGiveAnEmptyLogin)
{
    const QString stored = ProtectLogin("s3cret");
    QString tampered = stored;
    // Position 8 lies behind the three-character mark. Choosing between A and B makes sure the
    // character changes and remains valid Base64, so the failure comes from decryption.
    tampered[8] = tampered[8] == u'A' ? u'B' : u'A';
    EXPECT_TRUE(UnprotectLogin(tampered).isEmpty());
    EXPECT_TRUE(UnprotectLogin(QStringLiteral("p1:")).isEmpty());
    EXPECT_TRUE(UnprotectLogin(QStringLiteral("p1:!!not base64!!")).isEmpty());
    ASSERT_TRUE(QFile::remove(LoginKeyPath()));
    EXPECT_TRUE(UnprotectLogin(stored).isEmpty());
}

TEST_F(LoginProtection, AKeyFileOfTheWrongSizeIsNeitherUsedNorReplaced)
{
    m_folders.WriteFile(QStringLiteral("data/Orvak/Plexaro/LoginKey.bin"), "short");
    // Confirms that the five-byte file planted above is the one the functions will open.
    ASSERT_EQ(LoginKeyPath(), m_folders.Path(QStringLiteral("data/Orvak/Plexaro/LoginKey.bin")));
    EXPECT_TRUE(ProtectLogin("s3cret").isEmpty());
    EXPECT_EQ(CTestFolders::ReadFile(LoginKeyPath()), QByteArray("short"));
}

} // namespace
