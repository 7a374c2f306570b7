#pragma once
// What every fuzz target shares: the entry point's declaration, a process set up once as the
// program sets itself up (a Qt core application, a private data root and temporary folder, the
// shipped resources as the program folder, the string table), a reader that splits an input into
// a flag byte and pieces, and the work folder for targets whose reader takes a file.

#include "Folders.h"
#include "Prompter.h"
#include "StringTable.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline QTemporaryDir& Root()
{
    static QTemporaryDir root;
    return root;
}

// The work folder of the process: files a target hands its reader live here.
inline QString WorkFolder()
{
    return Root().path() + QStringLiteral("/work");
}

// Answers every box as a user who takes the safe way out would, without a word: the boxes a
// damaged input causes are expected, and the run's output stays the sanitizers'.
class CQuietPrompter final : public IPrompter {
public:
    PromptAnswer Ask(const PromptRequest& request) override
    {
        switch (request.kind) {
        case PromptKind::OkCancel:
            return PromptAnswer::Cancel;
        case PromptKind::YesNo:
        case PromptKind::YesNoCancel:
            return PromptAnswer::No;
        default:
            return PromptAnswer::Ok;
        }
    }
};

inline void Setup()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!Root().isValid())
        std::abort();
    qputenv("PLEXARO_DATA_DIR", QFile::encodeName(Root().path() + QStringLiteral("/data")));
    const QString run = Root().path() + QStringLiteral("/run");
    QDir().mkpath(run);
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
    QDir().mkpath(WorkFolder());
    static int argc = 1;
    static char name[] = "plexaro-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    SetProgramFolder(QStringLiteral(PLEXARO_FUZZ_RESOURCES));
    LoadStringTable(DefaultStringTablePath());
    static CQuietPrompter prompter;
    SetPrompter(&prompter);
}

// Writes the bytes to a file of the work folder (replacing it); its path.
inline QString WriteWorkFile(const QString& name, const QByteArray& bytes)
{
    const QString path = WorkFolder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

inline QByteArray ReadWorkFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes an input apart from its front: single bytes for choices, then length-prefixed pieces
// (a 16-bit little-endian length, cut to what is left), then the rest.
class CInput {
public:
    CInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t Byte()
    {
        if (m_at >= m_size)
            return 0;
        return m_data[m_at++];
    }
    QByteArray Piece()
    {
        size_t length = Byte();
        length |= size_t(Byte()) << 8;
        return Take(length);
    }
    QByteArray Rest() { return Take(m_size - m_at); }
    size_t Left() const { return m_size - m_at; }

private:
    QByteArray Take(size_t length)
    {
        length = std::min(length, m_size - m_at);
        QByteArray bytes(reinterpret_cast<const char*>(m_data + m_at), static_cast<qsizetype>(length));
        m_at += length;
        return bytes;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace fuzz
