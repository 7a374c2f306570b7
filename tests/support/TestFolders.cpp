/*
 * Gives a test its own data and program folders under one temporary directory, points the
 * environment and the program at them, and on destruction writes the saved variable back and
 * clears the program folder.
 */
#include "TestFolders.h"

#include "Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CTestFolders::CTestFolders()
    : m_oldDataDir(qgetenv("PLEXARO_DATA_DIR"))
{
    QDir().mkpath(DataRoot());
    QDir().mkpath(ProgramFolder());
    qputenv("PLEXARO_DATA_DIR", QFile::encodeName(DataRoot()));
    ::SetProgramFolder(ProgramFolder());
}

CTestFolders::~CTestFolders()
{
    qputenv("PLEXARO_DATA_DIR", m_oldDataDir);
    ::SetProgramFolder(QString());
}

QString CTestFolders::WriteFile(const QString& relative, const QByteArray& content) const
{
    const QString path = Path(relative);
    // QFile::open creates no folders, so the parent has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return path;
}

QByteArray CTestFolders::ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
