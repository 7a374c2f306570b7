#pragma once
// Reads a configuration file into a new configuration of the project's first group: the
// configuration XML the program writes (with its version rules) and the K3100 device text. It
// builds no widget; its messages go to the prompter with the parent it was given, and a file it
// refuses leaves no configuration behind.

#include <QString>

class CDeviceConfig;
class CDeviceConfigGroup;
class QWidget;

class CConfigFileReader {
public:
    // A reader's failure for a configuration version this program cannot read (message 703).
    static constexpr int kIncompatibleVersion = static_cast<int>(0x80040703u);
    // The file is no configuration XML (no root, or no Product/SystemInformation element), or,
    // from the text reader, no device text.
    static constexpr int kNotConfigXml = static_cast<int>(0x80040700u);
    // The file names a model this program does not know (message 1492 shown).
    static constexpr int kUnsupportedModel = static_cast<int>(0x80041492u);

    // parent: the window the messages belong to; may be null.
    explicit CConfigFileReader(QWidget* parent = nullptr) : m_parent(parent) {}

    // A configuration from configuration XML free of any container header; keepGuid takes the
    // file's GUID (project load). 0; kNotConfigXml; kUnsupportedModel; kIncompatibleVersion
    // (703). made (when given) gets the configuration, or null on failure.
    int ReadXmlFile(const QString& path, int keepGuid, CDeviceConfig** made = nullptr) const;
    // A configuration from a K3100 device text; E_FAIL when the file cannot be read or loaded,
    // kNotConfigXml when its first line has not even the series initial (no device text),
    // kUnsupportedModel when its banner names no known model (1492).
    int ReadTextFile(const QString& path, CDeviceConfig** made = nullptr) const;

    // The model key a device text's first line names; empty when none is known.
    static QString ModelFromTextBanner(const QString& firstLine);
    // The group's unique server name for the configuration, and with withAddress its default
    // address.
    static void ApplyGroupNameRules(CDeviceConfigGroup* group, CDeviceConfig* config, bool withAddress);

private:
    QWidget* m_parent = nullptr;
};
