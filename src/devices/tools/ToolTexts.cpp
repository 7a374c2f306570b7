#include "ToolTexts.h"

#include "StringTable.h"

QString ToolText(int id, const char* builtIn)
{
    const QString text = LoadStr(id);
    return text.isEmpty() ? QString::fromLatin1(builtIn) : text;
}
