#pragma once
// A data-logging profile: which tags the device records into its log files, how large the log
// may grow and how many records go into one file, when logging runs and when the files are
// uploaded by FTP. The stored name is the typed name followed by "6"; messages and pages show
// the display name without it.

#include "DataLoggingTag.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CDeviceConfig;
class CXMLNode;

using DataLoggingTagList = std::vector<std::unique_ptr<DataLoggingTag>>;

// Frees every tag of the list and empties it.
void DeleteProfileTags(DataLoggingTagList& tags);

class CDataLogProfile {
public:
    // ProfileType values.
    static constexpr int kUserProfile = 0;
    static constexpr int kVOPCProfile = 1;

    CDataLogProfile() = default;
    virtual ~CDataLogProfile();
    CDataLogProfile(const CDataLogProfile&) = delete;
    CDataLogProfile& operator=(const CDataLogProfile&) = delete;

    // The stored name without its last character.
    QString GetDisplayName() const;

    // Writes the "Profile<position>" element of a user profile under "ProfileGroup": the
    // attributes, on a Z3100 main unit "Logging" and "FTPUpload", then "TagGroup". 0.
    int SaveXML(CXMLNode* profileGroup, int position, CDeviceConfig* config) const;
    // Reads a user profile element (the name in upper case). A tag that names no channel or
    // serial tag entry of the configuration is dropped, so it is never written through a missing
    // channel. now: the text ReleaseDate takes when the element has none. 0.
    int LoadXML(CXMLNode* element, CDeviceConfig* config, const QString& now);

    QString Name;
    int32_t StartInstant = 0;      // 1: logging from power-on
    int32_t TotalSizeMB = 0;       // the most records, in units of 10,000
    int32_t MaxRecordsPerFile = 0;
    int32_t TimeRange = 0;         // hours of past log files an FTP upload sends
    int32_t EditorValue = 0;       // the editors' own value; never in the XML
    DataLoggingTagList Tags;
    int32_t UniqueID = 0;          // profile number, unique in the configuration
    QString ReleaseDate;           // creation time "yyyyMMddHHmmss"
    int32_t ProfileType = kUserProfile;
    int32_t LoggingOption = 0;     // 1: logging follows the logging schedules (Z3100)
    int32_t UploadOption = 0;      // position in the editor's "Upload by FTP" list (Z3100)
    std::vector<int32_t> LoggingSchedules; // schedule ids of the logic-rule property
    std::vector<int32_t> UploadSchedules;
    int32_t FSType = 0;            // 1 internal memory, 0 external memory card

protected:
    // The element's attributes in the device's order, with the values given.
    static void AddProfileAttrs(CXMLNode* element, const QString& name, int totalSizeMB, int startInstant,
                                int maxRecordsPerFile, int uniqueId, const QString& releaseDate, int profileType,
                                int fsType);
    // "TagGroup" with one "Tag" per profile tag whose channel or serial entry exists.
    void SaveTagGroup(CXMLNode* profileElement, CDeviceConfig* config) const;
};
