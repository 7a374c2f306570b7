/*
 * Checks, unwraps and writes configuration files whose data may sit behind a header with a check
 * value. CheckCfgBytes makes the whole decision from a byte array, without touching the disk, and
 * MakeCfgContainer builds the one header form that is written. VerifyCfgFile puts file handling
 * around the check: it settles the working path, reads the file, classifies it and leaves the bare
 * data to be loaded. WriteCfgFileHeader goes the other way and does not look for a header already
 * there, so a second call wraps the file twice.
 */
#include "CfgFile.h"

#include "Crc16.h"
#include "Folders.h"
#include "Md5.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

constexpr char kMagicCrc16[] = "CC16";
constexpr char kMagicMd5[] = "MD5 ";
constexpr char kMagicData[] = "CNFG";
// The header is magic 4, check size 4, check value, marker 4 and data length 4: 16 bytes plus a
// 2-byte CRC make 18, plus a 16-byte digest 32.
constexpr qsizetype kCrc16HeaderSize = 18;
constexpr qsizetype kMd5HeaderSize = 32;
constexpr uint32_t kCrc16CheckSize = 2;

// Builds the value byte by byte, so neither alignment nor the processor's byte order matters. The
// caller makes sure that four bytes exist at the offset.
uint32_t ReadU32(const QByteArray& bytes, qsizetype at)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void AppendU32(QByteArray& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

bool IsPlainXml(const QByteArray& bytes)
{
    static const QByteArray start("<?xml ");
    static const QByteArray bomStart("\xEF\xBB\xBF<?xml ");
    return bytes.startsWith(start) || bytes.startsWith(bomStart);
}

bool ReadWhole(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // readAll has no failure result of its own; the error state tells a short read from a complete
    // one.
    return file.error() == QFileDevice::NoError;
}

// Creates the file for the owner only; refuses to reuse anything already there, a link
// included, so nothing planted at that name is written through.
bool CreatePrivateFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // write may accept fewer bytes than offered, so the loop continues from where it stopped, and
    // a call interrupted by a signal is simply repeated.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(native.constData());
            return false;
        }
        p += n;
        left -= n;
    }
    // close can be the first to report a failed write, so its result counts too.
    return ::close(fd) == 0;
}

} // namespace

CfgForm CheckCfgBytes(const QByteArray& bytes, QByteArray* data)
{
    if (IsPlainXml(bytes))
        return CfgForm::Plain;
    qsizetype header = 0;
    uint32_t checkSize = 0;
    CfgForm form = CfgForm::Damaged;
    if (bytes.startsWith(kMagicMd5)) {
        header = kMd5HeaderSize;
        checkSize = kMd5DigestSize;
        form = CfgForm::Md5;
    } else if (bytes.startsWith(kMagicCrc16)) {
        header = kCrc16HeaderSize;
        checkSize = kCrc16CheckSize;
        form = CfgForm::Crc16;
    } else {
        return CfgForm::Damaged;
    }
    // The "CNFG" marker is not checked: files in the field were written without care for it.
    if (bytes.size() < header || ReadU32(bytes, 4) != checkSize)
        return CfgForm::Damaged;
    // In both forms the length is the header's last field, at offset 14 or 28.
    const uint32_t length = ReadU32(bytes, header - 4);
    // Bytes after the stated length are tolerated but neither checked nor returned. A 118-byte
    // CRC-16 file leaves 100 after the header: a length of 101 is refused, while 90 passes this
    // test and drops the last 10.
    if (length > static_cast<uint64_t>(bytes.size() - header))
        return CfgForm::Damaged;
    const auto* payload = reinterpret_cast<const uint8_t*>(bytes.constData() + header);
    // Sized for the longer check value; the CRC fills two bytes, and the comparison covers
    // checkSize bytes only.
    uint8_t computed[kMd5DigestSize] = {};
    if (form == CfgForm::Md5) {
        if (!MD5Digest(payload, length, computed))
            return CfgForm::Damaged;
    } else {
        modbus_rtu_crc16(payload, length, &computed[0], &computed[1]);
    }
    if (std::memcmp(computed, bytes.constData() + 8, checkSize) != 0)
        return CfgForm::Damaged;
    if (data)
        *data = bytes.mid(header, length);
    return form;
}

QByteArray MakeCfgContainer(const QByteArray& data)
{
    if (static_cast<uint64_t>(data.size()) > std::numeric_limits<uint32_t>::max())
        return {};
    uint8_t check[2] = {};
    modbus_rtu_crc16(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()), &check[0],
                     &check[1]);
    QByteArray out;
    out.reserve(kCrc16HeaderSize + data.size());
    out.append(kMagicCrc16, 4);
    AppendU32(out, kCrc16CheckSize);
    out.append(static_cast<char>(check[0]));
    out.append(static_cast<char>(check[1]));
    out.append(kMagicData, 4);
    AppendU32(out, static_cast<uint32_t>(data.size()));
    out.append(data);
    return out;
}

bool WriteCfgFileHeader(const QString& path)
{
    QByteArray bytes;
    if (!ReadWhole(path, bytes))
        return false;
    // The file is completely in memory by now, so the same path can serve as source and target.
    const QByteArray container = MakeCfgContainer(bytes);
    if (container.isEmpty())
        return false;
    return WriteFileAtomic(path, container);
}

bool VerifyCfgFile(const QString& path, bool inPlace, QString* workingPath)
{
    QString working = path;
    if (!inPlace) {
        const QString temp = UserTempFolder();
        working = temp.isEmpty() ? QString() : temp + u'/' + QFileInfo(path).fileName() + QStringLiteral(".xml");
    }
    if (workingPath)
        *workingPath = working;
    // With no temporary folder there is nowhere to work: the result is true and *workingPath is
    // empty.
    if (working.isEmpty())
        return true;
    // This has to precede CreatePrivateFile, whose O_EXCL fails on an existing name. Coming before
    // the read as well, it keeps an older copy from being loaded when the given file cannot be
    // read.
    if (!inPlace) {
        // unlink removes a link itself, never what it points to.
        ::unlink(QFile::encodeName(working).constData());
    }

    QByteArray bytes;
    if (!ReadWhole(path, bytes))
        return true;
    QByteArray data;
    const CfgForm form = CheckCfgBytes(bytes, &data);
    const bool stripped = form == CfgForm::Crc16 || form == CfgForm::Md5;

    if (inPlace) {
        if (stripped)
            WriteFileAtomic(path, data);
    } else if (!CreatePrivateFile(working, stripped ? data : bytes)) {
        return true;
    }
    // Plain XML needs no cutting, so the given file is named even though a copy was made.
    if (form == CfgForm::Plain && workingPath)
        *workingPath = path;
    return form != CfgForm::Damaged;
}

bool StartsWithCfgHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than four bytes gives a shorter array, which equals neither magic.
    const QByteArray magic = file.read(4);
    return magic == "CC16" || magic == "MD5 ";
}
