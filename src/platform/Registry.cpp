/*
 * Stores named values as entries of one INI file, with numbers kept as decimal text. The setters
 * create the folder before they write, and the getters tell a missing entry from a stored one by
 * passing a marker as the default.
 */
#include "Registry.h"

#include "Folders.h"
#include "ProfileIni.h"

QString RegistryFilePath()
{
    return DataRoot() + QStringLiteral("/Orvak/Plexaro/Registry.ini");
}

bool RegistrySetDword(const QString& key, const QString& name, uint32_t value)
{
    const QString path = RegistryFilePath();
    // Dropping the last path part leaves the folder, which must exist before the INI file can be
    // created in it.
    MakeFolderPath(path.section(u'/', 0, -2));
    return IniWriteString(key, name, QString::number(value), path);
}

uint32_t RegistryGetDword(const QString& key, const QString& name, uint32_t defaultValue)
{
    const QString none = QStringLiteral("\x01");
    const QString text = IniReadString(key, name, none, RegistryFilePath(), 0);
    bool ok = false;
    // The marker, empty text, a negative number and anything above 4294967295 all fail to convert
    // and so give defaultValue.
    uint32_t value = text.toUInt(&ok);
    return ok ? value : defaultValue;
}

bool RegistrySetString(const QString& key, const QString& name, const QString& value)
{
    const QString path = RegistryFilePath();
    MakeFolderPath(path.section(u'/', 0, -2));
    return IniWriteString(key, name, value, path);
}

QString RegistryGetString(const QString& key, const QString& name, const QString& defaultValue, bool* found)
{
    // A key the file does not hold answers with a text no stored value can be.
    const QString none = QStringLiteral("\x01");
    const QString text = IniReadString(key, name, none, RegistryFilePath(), 0);
    const bool present = text != none;
    if (found)
        *found = present;
    return present ? text : defaultValue;
}
