#pragma once
// Small helpers for the archive tests: a hand-made zip writer (for archives the zip tool would
// never make), a snapshot of a folder tree, and a fake zip tool written as a shell script.

#include "TestFolders.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

struct ZipEntry {
    QString name;
    QByteArray data;
    unsigned unixMode = 0100600; // 0120777 makes a link whose target is the data
};

// A stored (uncompressed) zip archive with the entries as given, names untouched.
QByteArray MakeZip(const std::vector<ZipEntry>& entries);

// Every file below the folder by relative path, with its bytes; folders as "<path>/" with no bytes.
QMap<QString, QByteArray> SnapshotTree(const QString& folder);

// Writes an executable script with the body after "#!/bin/sh\n"; returns its path.
QString WriteScript(const QString& path, const QByteArray& body);

// Points the zip-tool setting at the program and sets the time-out.
void SetZipTool(const QString& program, int timeoutMs = 60000);

// The file's permission bits (0 when it is missing).
unsigned FileMode(const QString& path);

// Tests of the work folder and the real zip tool: skipped where 7za is not installed; each test
// starts with its own data root and an empty work folder.
class CWorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void EmptyWorkFolder();
    void WriteMember(const QString& relative, const QByteArray& bytes);

    CTestFolders m_folders;
    QString m_work;
};
