#pragma once
// Folders for one test: a fresh data root (PLEXARO_DATA_DIR) and a fresh program folder, restored
// when the object goes. Helpers write small files for the test to read.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class CTestFolders {
public:
    CTestFolders();
    ~CTestFolders();

    QString DataRoot() const { return m_dir.path() + QStringLiteral("/data"); }
    QString ProgramFolder() const { return m_dir.path() + QStringLiteral("/program"); }
    QString Path(const QString& relative) const { return m_dir.path() + u'/' + relative; }

    // Writes the file (creating folders); returns its full path.
    QString WriteFile(const QString& relative, const QByteArray& content) const;
    static QByteArray ReadFile(const QString& path);

private:
    QTemporaryDir m_dir;
    QByteArray m_oldDataDir;
};
