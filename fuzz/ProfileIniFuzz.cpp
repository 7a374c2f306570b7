// An INI file as the settings and model files are read and written: the input gives a section,
// a key and a value (length-prefixed pieces), then the file's bytes. Every read runs, then a
// write, which must keep the file readable and, when it succeeds, read back its own value for
// a plain one.

#include "FuzzSupport.h"

#include "ProfileIni.h"

namespace {

// A value the file form holds as it is: no line breaks, no blanks or quotes at its ends.
bool IsPlain(const QString& text)
{
    return !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QChar(0)) && text == text.trimmed()
        && !text.startsWith(u'"') && !text.startsWith(u'\'') && !text.contains(u'=');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    fuzz::CInput input(data, size);
    const QString section = QString::fromUtf8(input.Piece());
    const QString key = QString::fromUtf8(input.Piece());
    const QString value = QString::fromUtf8(input.Piece());
    const QString path = fuzz::WriteWorkFile(QStringLiteral("Profile.ini"), input.Rest());

    (void)IniReadString(section, key, QStringLiteral("default"), path);
    (void)IniReadString(section, key, QString(), path, 4096);
    (void)IniReadInt(section, key, -7, path);
    for (const QString& name : IniSectionKeys(section, path))
        (void)IniReadString(section, name, QString(), path, 4096);
    if (IniWriteString(section, key, value, path) && IsPlain(section) && IsPlain(key) && IsPlain(value)
        && !section.contains(u']') && !section.isEmpty() && !key.isEmpty() && !key.startsWith(u';')
        && !key.startsWith(u'[') && value.size() < 4000
        && IniReadString(section, key, QStringLiteral("missing"), path, 4096) != value)
        std::abort();
    return 0;
}
