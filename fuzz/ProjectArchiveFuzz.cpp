// A project file the user opens: the listing check of the zip tool's archive, then the whole
// open with the real zip tool, each configuration member read as a configuration file (its
// container checked) and each device member read as a found device. Slow: one tool run per
// input, so its corpus stays short.

#include "FuzzSupport.h"

#include "CfgFile.h"
#include "ProjectArchive.h"
#include "ZipTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString path = fuzz::WriteWorkFile(QStringLiteral("Project.zip"), bytes);
    (void)CheckArchiveEntries(path);
    CProjectArchive archive;
    (void)archive.Open(
        path,
        [](int, const QString& member, ConfigMemberKind) {
            (void)CheckCfgBytes(fuzz::ReadWorkFile(member));
        },
        [](int, const QString& member) { (void)fuzz::ReadWorkFile(member); });
    return 0;
}
