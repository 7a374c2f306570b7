#include "AppResources.h"

#include "Folders.h"
#include "ModelProfiles.h"
#include "StringTable.h"

#include <optional>

namespace {

constexpr int kIdFontFace = 1028;
// The longest face name a font description held on the system the texts were written for.
constexpr int kMaxFaceLength = 31;

std::optional<QFont> g_largeFont;
std::optional<QFont> g_smallFont;
std::optional<QBrush> g_whiteBrush;
QString g_skinFolder;

QFont MakeFont(const QString& face, int pixels)
{
    QFont font(face);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

void InitAppResources()
{
    const QString face = LoadStr(kIdFontFace).left(kMaxFaceLength);
    g_largeFont = MakeFont(face, 24);
    g_smallFont = MakeFont(face, 12);
    g_skinFolder = ProgramFolder() + QStringLiteral("/Skin/");
    StartGdiplus();
    g_whiteBrush = QBrush(QColor(255, 255, 255));
    LoadModelProfiles();
}

void ExitAppResources()
{
    g_whiteBrush.reset();
    // The fonts go here too rather than with the static objects: a font destroyed after the
    // application object would outlive the font database it refers to.
    g_largeFont.reset();
    g_smallFont.reset();
    FreeModelProfiles();
}

int StartGdiplus()
{
    return 0;
}

QFont GetLargeFont()
{
    return g_largeFont.value_or(QFont());
}

QFont GetSmallFont()
{
    return g_smallFont.value_or(QFont());
}

QBrush GetWhiteBrush()
{
    return g_whiteBrush.value_or(QBrush());
}

QString GetSkinFolder()
{
    return g_skinFolder;
}
