#pragma once
// The project file: a zip archive of the work folder "ORVAK" in the private temporary folder.
// Saving rebuilds the work folder from the members the configuration model and the device list
// write, and packs it; opening unpacks the project into the emptied work folder and hands each
// member to its reader. Members, relative to the work folder:
//   Group<g>/Config<i>/Config<i>.cfg   configuration XML in the CRC-16 container
//   Group<g>/Config<i>/Config<i>.txt   the same for a K3100 main unit: its device text
//   OnlineDevice/Device<i>/Device.cfg  one found device, plain XML
// The archive puts the CRC-16 container header on both configuration member kinds itself, so a
// configuration writer only writes the plain XML or device text. On opening, a ".txt" member that
// starts with a container magic is checked and stripped; one without is read as it stands.
// Failures the user must know about are shown through the prompter; the result tells the caller
// what happened. Damaged configurations are reported to the log sink.

#include "LogSink.h"

#include <QString>

#include <functional>
#include <vector>

enum class ConfigMemberKind {
    Xml,        // ".cfg"
    DeviceText, // ".txt"
};

class CProjectArchive {
public:
    // Writes one member's plain content (before any container header) to the path given;
    // false when it could not.
    using MemberWriter = std::function<bool(const QString& path)>;
    struct ConfigMember {
        ConfigMemberKind kind = ConfigMemberKind::Xml;
        MemberWriter write;
    };
    struct SaveContent {
        std::vector<std::vector<ConfigMember>> groups; // every group, each in configuration order
        std::vector<MemberWriter> devices;             // found devices in list order
    };

    enum class SaveStatus {
        Saved,
        WorkFolderLocked, // the work folder could not be emptied or made (message 580)
        MemberFailed,     // a writer failed; nothing was packed (message kMemberFailedId)
        PackFailed,       // the zip tool failed; no message
        ReplaceFailed,    // the new archive could not take the project file's place
    };
    struct SaveResult {
        SaveStatus status = SaveStatus::Saved;
        QString path; // the member, folder or project file concerned
    };

    // A member to read: its index, the path of its plain content (container header already
    // removed) and its kind. Each configuration member is read once, in index order.
    using ConfigReader = std::function<void(int index, const QString& path, ConfigMemberKind kind)>;
    using DeviceReader = std::function<void(int index, const QString& path)>;

    enum class OpenStatus {
        Opened,
        NoProjectFile,    // nothing to unpack: the work folder is empty
        WorkFolderLocked, // message 580; nothing was read
        UnpackFailed,     // message shown; the work folder was left empty
    };
    struct OpenResult {
        OpenStatus status = OpenStatus::Opened;
        int configurations = 0; // configuration members handed to the reader
        int damaged = 0;        // configuration members skipped as damaged
        int devices = 0;
    };

    static constexpr int kWorkFolderLockedId = 580;
    static constexpr int kDamagedConfigId = 700;
    static constexpr int kMemberFailedId = 9580;

    explicit CProjectArchive(ILogSink* log = nullptr) : m_log(log) {}

    // The old project file stays as it was until the new archive is complete: the work folder is
    // packed into a private folder beside the project and renamed over it on success.
    SaveResult Save(const QString& projectPath, const SaveContent& content);
    // Reads the configurations of group 0 for index 0, 1, ... up to the first missing one, then
    // the found devices the same way.
    OpenResult Open(const QString& projectPath, const ConfigReader& readConfig, const DeviceReader& readDevice);

    static QString ConfigMemberPath(const QString& workFolder, int group, int index, ConfigMemberKind kind);
    static QString DeviceMemberPath(const QString& workFolder, int index);

private:
    // Empties (or makes) the work folder; shows message 580 and gives an empty path on failure.
    QString FreshWorkFolder();
    bool PrepareMember(const QString& path, const MemberWriter& write, bool withHeader);
    void Log(const QString& text);

    ILogSink* m_log = nullptr;
};
