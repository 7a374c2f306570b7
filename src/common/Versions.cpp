/*
 * Ranks two dotted version texts part by part, stopping at the first difference, then looks at the
 * first text's third number.
 */
#include "Versions.h"

#include "NumericText.h"

#include <QStringList>

int CompareVersionStrings(const QString& first, const QString& second)
{
    if (first.isEmpty())
        return -1;
    const QStringList a = first.split(u'.');
    const QStringList b = second.split(u'.');
    if (a.size() < 3 || b.size() < 3)
        return -1;
    int result = 0;
    for (qsizetype i = 0; i < a.size() && result == 0; ++i) {
        const int64_t mine = LeadingInt(a[i]);
        const int64_t theirs = i < b.size() ? LeadingInt(b[i]) : 0;
        if (mine > theirs)
            result = 1;
        else if (mine < theirs)
            result = -1;
    }
    if (result == 0)
        return 0;
    const int third = LeadingInt(a[2]);
    // An even third number overrides either direction: "1.2.4" against "1.3.0" gives 2, while
    // "1.2.3" gives -1.
    return third != 0 && third % 2 == 0 ? 2 : result;
}
