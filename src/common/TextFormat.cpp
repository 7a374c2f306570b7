#include "TextFormat.h"

QString FormatText(const QString& format, const QStringList& arguments)
{
    QString out;
    out.reserve(format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'%' && i + 1 < format.size()) {
            const QChar d = format.at(i + 1);
            if (d == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (d == u's' && next < arguments.size()) {
                // An argument is copied as it stands: a "%s" inside it is not a place.
                out += arguments.at(next++);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
