// Test main for code that uses Qt: a QApplication on the offscreen platform, and a private data
// root and temporary folder for the whole process, so no test touches the developer's files.

#include "StringTable.h"
#include "Folders.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    qputenv("PLEXARO_DATA_DIR", QFile::encodeName(root.path() + QStringLiteral("/data")));
    QDir().mkpath(root.path() + QStringLiteral("/run"));
    QFile::setPermissions(root.path() + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.path() + QStringLiteral("/run")));
    QApplication app(argc, argv);
    // The shipped string table beside the test executables, so messages carry their real texts.
    LoadStringTable(DefaultStringTablePath());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
