/*
 * Builds the inputs and surroundings of the archive tests. MakeZip writes the zip records field by
 * field, so names and modes reach the archive as the test gave them, and SnapshotTree turns a
 * folder into a map that can be compared with another. WriteScript and SetZipTool together let a
 * test put a shell script in the zip tool's place. The fixture skips the test when the real tool
 * is absent; otherwise it looks up the work folder and empties it, which has to come before
 * WriteMember.
 */
#include "ArchiveFixtures.h"

#include "ProgramSettings.h"
#include "SystemUtilities.h"
#include "ZipTool.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <sys/stat.h>

namespace {

// Bitwise CRC-32 as zip uses it: reflected polynomial, all ones at the start, inverted at the end.
// Empty data gives 0.
uint32_t Crc32(const QByteArray& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= static_cast<uint8_t>(c);
        // 0 - (crc & 1) is either all ones or zero, so the polynomial is mixed in just when the
        // bit shifted out is 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put16(QByteArray& out, uint16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void Put32(QByteArray& out, uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

// Local records go straight to out while the matching directory records gather in central, which
// is appended after the last of them. Both must carry the same CRC, sizes and name. With no
// entries the result is just the 22-byte end record.
QByteArray MakeZip(const std::vector<ZipEntry>& entries)
{
    QByteArray out;
    QByteArray central;
    for (const ZipEntry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        const uint32_t crc = Crc32(e.data);
        // Taken before the local header is written, since the directory must point at its start. A
        // first entry named "a" with 5 bytes takes 30 + 1 + 5 = 36 bytes, so the second gets
        // offset 36.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        Put32(out, 0x04034b50);
        Put16(out, 10);     // version needed
        Put16(out, 0x0800); // UTF-8 names
        Put16(out, 0);      // stored
        Put16(out, 0);
        Put16(out, 0x21);   // 1980-01-01
        Put32(out, crc);
        Put32(out, static_cast<uint32_t>(e.data.size()));
        Put32(out, static_cast<uint32_t>(e.data.size()));
        Put16(out, static_cast<uint16_t>(name.size()));
        Put16(out, 0);
        out += name;
        out += e.data;

        Put32(central, 0x02014b50);
        Put16(central, 0x0314); // made by Unix
        Put16(central, 10);
        Put16(central, 0x0800);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0x21);
        Put32(central, crc);
        Put32(central, static_cast<uint32_t>(e.data.size()));
        Put32(central, static_cast<uint32_t>(e.data.size()));
        Put16(central, static_cast<uint16_t>(name.size()));
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        // The Unix mode belongs in the upper 16 bits: 0100600 is 0x8180 and becomes 0x81800000.
        Put32(central, e.unixMode << 16);
        Put32(central, offset);
        central += name;
    }
    // Read before central is appended; afterwards the size would give the directory's end, not its
    // start.
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint16_t>(entries.size()));
    Put16(out, static_cast<uint16_t>(entries.size()));
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);
    return out;
}

QMap<QString, QByteArray> SnapshotTree(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = root.relativeFilePath(info.filePath());
        // Tested first because isDir() follows links: a link to a folder would otherwise be
        // recorded as a folder.
        if (info.isSymLink()) {
            tree.insert(relative + QStringLiteral(" -> link"), info.symLinkTarget().toUtf8());
        } else if (info.isDir()) {
            tree.insert(relative + u'/', {});
        } else {
            QFile f(info.filePath());
            tree.insert(relative, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
        }
    }
    return tree;
}

QString WriteScript(const QString& path, const QByteArray& body)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write("#!/bin/sh\n" + body);
        f.close();
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void SetZipTool(const QString& program, int timeoutMs)
{
    WriteSettingValue(GetProfileIniPath(), QStringLiteral("Archiver"), QStringLiteral("Program"), program);
    WriteSettingValue(GetProfileIniPath(), QStringLiteral("Archiver"), QStringLiteral("TimeoutMs"),
                      QString::number(timeoutMs));
}

unsigned FileMode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

void CWorkFolderTest::SetUp()
{
    if (!QFileInfo(QString::fromLatin1(kDefaultZipToolPath)).isExecutable()) {
        GTEST_SKIP() << "7za is not installed at " << kDefaultZipToolPath;
    }
    m_work = GetTempFolderPath();
    ASSERT_FALSE(m_work.isEmpty());
    EmptyWorkFolder();
}

void CWorkFolderTest::EmptyWorkFolder()
{
    // exists() follows links and is false for a dangling one, so the link itself is asked about
    // too.
    if (QFileInfo::exists(m_work) || QFileInfo(m_work).isSymLink()) {
        ASSERT_TRUE(DeleteFolderRecursive(m_work) || QFile::remove(m_work));
    }
    ASSERT_TRUE(QDir().mkpath(m_work));
}

void CWorkFolderTest::WriteMember(const QString& relative, const QByteArray& bytes)
{
    const QString path = m_work + u'/' + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
