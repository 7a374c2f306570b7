/*
 * Splits a service value at its commas and passes the first five fields to the record's setters,
 * which limit what is stored.
 */
#include "ServiceSetting.h"

#include "NumericText.h"

void ParseServiceValue(CServiceSetting& record, const QString& value)
{
    qsizetype start = 0;
    for (int field = 0; field <= 4; ++field) {
        const qsizetype comma = value.indexOf(u',', start);
        // A field without its closing comma ends the parsing: "U01,1,Web" sets id and state and
        // leaves the other fields as they were.
        if (comma < 0)
            return;
        const QString text = value.mid(start, comma - start);
        start = comma + 1;
        switch (field) {
        case 0:
            record.SetId(text);
            break;
        case 1:
            record.SetState(LeadingInt(text) != 0 ? 1 : 0);
            break;
        case 2:
            record.SetName(text);
            break;
        case 3:
            record.SetProtocol(text);
            break;
        case 4:
            record.SetPort(text);
            break;
        }
    }
}
