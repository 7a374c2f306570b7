// The child of the kill-during-save test: saves the project again and again, each save a new
// generation (one configuration and one device member naming it), writing "b <generation>" to
// standard output as a save begins and "e <generation>" once it is complete. Bounded: at most
// 2000 saves or 120 s.
// Usage: project_save_loop <project path> <first generation>

#include "ProjectArchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString project = QString::fromLocal8Bit(argv[1]);
    const long first = std::strtol(argv[2], nullptr, 10);
    QElapsedTimer clock;
    clock.start();
    for (long generation = first; generation < first + 2000 && clock.elapsed() < 120000; ++generation) {
        const QByteArray config = "<?xml version=\"1.0\"?>\n<Project Generation=\"" + QByteArray::number(generation)
                                  + "\">" + QByteArray(4096, 'x') + "</Project>\n";
        const QByteArray device = "<Device Generation=\"" + QByteArray::number(generation) + "\"/>\n";
        std::printf("b %ld\n", generation);
        std::fflush(stdout);
        CProjectArchive::SaveContent content;
        content.groups.push_back({{ConfigMemberKind::Xml, [&](const QString& path) { return WriteBytes(path, config); }}});
        content.devices.push_back([&](const QString& path) { return WriteBytes(path, device); });
        if (CProjectArchive().Save(project, content).status != CProjectArchive::SaveStatus::Saved)
            return 1;
        std::printf("e %ld\n", generation);
        std::fflush(stdout);
    }
    return 0;
}
