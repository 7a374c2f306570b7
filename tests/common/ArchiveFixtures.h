#pragma once
// Small helpers for the archive tests: a hand-made zip writer (for archives the zip tool would
// never make), a snapshot of a folder tree, and a fake zip tool written as a shell script.

#include <QByteArray>
#include <QMap>
#include <QString>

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
