#include "ModelFileChecks.h"

#include "NarrowText.h"
#include "Prompter.h"

#include <QFile>

bool CheckImportModelType(const QString& model, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    static const QString kKey = QStringLiteral("MOD_TYPE=");
    // The five characters are compared as strncmp does: a model name shorter than five matches
    // only a value that ends where the name does.
    const QString wanted = model.left(5);
    bool matched = false;
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        const QString line = FromNarrow(raw);
        const qsizetype at = line.indexOf(kKey);
        if (at < 0)
            continue;
        if (line.mid(at + kKey.size(), 5) == wanted)
            matched = true;
        else
            Prompt(0, QStringLiteral("Import file does not match the model type."), PromptKind::Ok);
    }
    return matched;
}
