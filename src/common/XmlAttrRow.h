#pragma once
// One attribute of a record kind in a saved document: its name, the member it holds, the form of
// its text and what an absent attribute reads as. A kind lists its attributes once, in the order
// the devices' files have them, and the writer and the reader both walk that list, so adding an
// attribute to a kind is one row.

#include "NumericText.h"
#include "TextHelpers.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"

#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

enum class XmlAttrForm {
    Text,     // a text member as it stands
    Number,   // an integer member in decimal, read as its leading decimal number
    Real,     // a floating-point member in the row's text form
    Count,    // an unsigned 32-bit member in decimal, read by the row's function
    Constant, // the row's fixed text; nothing is read
    Written,  // the text the row's function makes of the record; nothing is read
    Attrs,    // several attributes (a numbered list) the row's functions write and read
};

// How a Number row's value is written and read.
enum class XmlNumberForm {
    Decimal, // as it stands
    Flag,    // "1" for any value but 0; read as 1 for a value above 0
    Status,  // "1" for any value but 0; read as 1 for exactly 1
    Binary,  // "1" for exactly 1; only a 0 or a 1 is read
};

// What a reader does with a row whose attribute is absent.
enum class XmlAttrAbsent {
    Fallback, // the member takes the row's fallback
    Keep,     // the member keeps its value
};

template <class Record>
struct XmlAttrRow {
    const char* name = nullptr;
    XmlAttrForm form = XmlAttrForm::Text;
    QString Record::*text = nullptr;
    int Record::*number = nullptr;
    XmlNumberForm numberForm = XmlNumberForm::Decimal;
    float Record::*real = nullptr;
    uint32_t Record::*count = nullptr;
    // Real: the text of a value; Real and Count: the value of a text.
    QString (*realText)(double) = nullptr;
    double (*realOf)(QStringView) = nullptr;
    uint32_t (*countOf)(QStringView) = nullptr;
    // Text: what an absent attribute reads as; Constant: the text written.
    const char* fallback = "";
    int numberFallback = 0;
    bool readBack = true;
    // Written from the writer's context record instead (see WriteXmlAttrs).
    bool fromContext = false;
    // When set, the text written in place of the member's.
    QString (*written)(const Record&) = nullptr;
    // When set, what a text member takes of the attribute's text (or of the fallback).
    QString (*readAs)(const QString&) = nullptr;
    void (*writeAttrs)(CXMLNode*, const Record&) = nullptr;
    void (*readAttrs)(CXMLNode*, Record&) = nullptr;

    // The row written as its function makes it, and read back into the member as before.
    constexpr XmlAttrRow WrittenAs(QString (*make)(const Record&)) const { return With(&XmlAttrRow::written, make); }
    // The row written from the member and never read back.
    constexpr XmlAttrRow WrittenOnly() const { return With(&XmlAttrRow::readBack, false); }
    // The text member read through the function.
    constexpr XmlAttrRow ReadAs(QString (*take)(const QString&)) const { return With(&XmlAttrRow::readAs, take); }
    // The row written from the writer's context record.
    constexpr XmlAttrRow FromContext() const { return With(&XmlAttrRow::fromContext, true); }

    template <class Field, class Value>
    constexpr XmlAttrRow With(Field XmlAttrRow::*field, Value value) const
    {
        XmlAttrRow row = *this;
        row.*field = value;
        return row;
    }
};

// A kind's rows; the record type comes from the record a walker is given.
template <class R>
using XmlAttrRows = std::type_identity_t<std::span<const XmlAttrRow<R>>>;

template <class R>
constexpr XmlAttrRow<R> AttrText(const char* name, QString R::*member, const char* fallback = "")
{
    return {.name = name, .form = XmlAttrForm::Text, .text = member, .fallback = fallback};
}

// A text member read with its line breaks made one form.
template <class R>
constexpr XmlAttrRow<R> AttrLines(const char* name, QString R::*member)
{
    return AttrText(name, member).ReadAs(NormalizeLineBreaks);
}

template <class R>
constexpr XmlAttrRow<R> AttrNumber(const char* name, int R::*member, int fallback = 0)
{
    return {.name = name, .form = XmlAttrForm::Number, .number = member, .numberFallback = fallback};
}

template <class R>
constexpr XmlAttrRow<R> AttrNumber(const char* name, int R::*member, XmlNumberForm form)
{
    return {.name = name, .form = XmlAttrForm::Number, .number = member, .numberForm = form};
}

template <class R>
constexpr XmlAttrRow<R> AttrReal(const char* name, float R::*member, QString (*text)(double), double (*of)(QStringView))
{
    return {.name = name, .form = XmlAttrForm::Real, .real = member, .realText = text, .realOf = of};
}

template <class R>
constexpr XmlAttrRow<R> AttrCount(const char* name, uint32_t R::*member, uint32_t (*of)(QStringView))
{
    return {.name = name, .form = XmlAttrForm::Count, .count = member, .countOf = of};
}

template <class R>
constexpr XmlAttrRow<R> AttrConstant(const char* name, const char* text)
{
    return {.name = name, .form = XmlAttrForm::Constant, .fallback = text};
}

template <class R>
constexpr XmlAttrRow<R> AttrWritten(const char* name, QString (*make)(const R&))
{
    return {.name = name, .form = XmlAttrForm::Written, .written = make};
}

template <class R>
constexpr XmlAttrRow<R> AttrList(void (*write)(CXMLNode*, const R&), void (*read)(CXMLNode*, R&) = nullptr)
{
    return {.form = XmlAttrForm::Attrs, .writeAttrs = write, .readAttrs = read};
}

// The attribute of that name of the writer's context record, not read back.
template <class R>
constexpr XmlAttrRow<R> AttrOfContext(const char* name)
{
    return {.name = name, .form = XmlAttrForm::Written, .readBack = false, .fromContext = true};
}

inline int XmlNumberWritten(XmlNumberForm form, int value)
{
    switch (form) {
    case XmlNumberForm::Flag:
    case XmlNumberForm::Status:
        return value != 0 ? 1 : 0;
    case XmlNumberForm::Binary:
        return value == 1 ? 1 : 0;
    default:
        return value;
    }
}

// The member's new value from the number read; a Binary row keeps its value for any other.
inline void XmlNumberRead(XmlNumberForm form, int read, int& value)
{
    switch (form) {
    case XmlNumberForm::Flag:
        value = read > 0 ? 1 : 0;
        break;
    case XmlNumberForm::Status:
        value = read == 1 ? 1 : 0;
        break;
    case XmlNumberForm::Binary:
        if (read == 0 || read == 1)
            value = read;
        break;
    default:
        value = read;
        break;
    }
}

// The text a row writes for the record; rows of the Attrs form write their own.
template <class R>
QString XmlAttrText(const XmlAttrRow<R>& row, const R& record)
{
    if (row.written)
        return row.written(record);
    switch (row.form) {
    case XmlAttrForm::Text:
        return record.*row.text;
    case XmlAttrForm::Number: {
        // Most numbers of a configuration are flags and codes: those texts need no allocation.
        const int value = XmlNumberWritten(row.numberForm, record.*row.number);
        if (value == 0 || value == 1)
            return value ? QStringLiteral("1") : QStringLiteral("0");
        return QString::number(value);
    }
    case XmlAttrForm::Real:
        return row.realText(record.*row.real);
    case XmlAttrForm::Count:
        return QString::number(record.*row.count);
    case XmlAttrForm::Constant:
        return QLatin1String(row.fallback);
    default:
        return QString();
    }
}

template <class R>
void WriteXmlAttr(CXMLNode* e, const XmlAttrRow<R>& row, const R& record)
{
    if (row.form == XmlAttrForm::Attrs) {
        if (row.writeAttrs)
            row.writeAttrs(e, record);
        return;
    }
    e->AddAttr(QLatin1String(row.name), XmlAttrText(row, record));
}

// Appends the rows' attributes in row order. A row from the context writes the same-named row
// of contextRows from context, or, with no contextRows, itself from context (a record of the
// same kind, such as a list's head).
template <class R, class C = R>
void WriteXmlAttrs(CXMLNode* e, const R& record, XmlAttrRows<R> rows, const C* context = nullptr,
                   XmlAttrRows<C> contextRows = {})
{
    for (const XmlAttrRow<R>& row : rows) {
        if (!row.fromContext || !context) {
            WriteXmlAttr(e, row, record);
            continue;
        }
        if constexpr (std::is_same_v<R, C>) {
            if (contextRows.empty()) {
                WriteXmlAttr(e, row, *context);
                continue;
            }
        }
        for (const XmlAttrRow<C>& source : contextRows) {
            if (source.name && qstrcmp(source.name, row.name) == 0) {
                WriteXmlAttr(e, source, *context);
                break;
            }
        }
    }
}

// Reads the members of the rows that read back.
template <class R>
void ReadXmlAttrs(CXMLNode* e, R& record, XmlAttrRows<R> rows,
                  XmlAttrAbsent absent = XmlAttrAbsent::Fallback)
{
    for (const XmlAttrRow<R>& row : rows) {
        if (!row.readBack)
            continue;
        if (row.form == XmlAttrForm::Attrs) {
            if (row.readAttrs)
                row.readAttrs(e, record);
            continue;
        }
        if (row.form == XmlAttrForm::Constant || row.form == XmlAttrForm::Written)
            continue;
        CXMLNodeAttr* attr = e->FindAttr(row.name);
        if (!attr && absent == XmlAttrAbsent::Keep)
            continue;
        switch (row.form) {
        case XmlAttrForm::Number:
            if (!attr)
                record.*row.number = row.numberFallback;
            else
                XmlNumberRead(row.numberForm, LeadingIntOfUtf8(attr->Utf8Value()), record.*row.number);
            break;
        case XmlAttrForm::Real:
            record.*row.real = attr ? static_cast<float>(row.realOf(attr->GetValue())) : 0.0f;
            break;
        case XmlAttrForm::Count:
            record.*row.count = attr ? row.countOf(attr->GetValue()) : 0u;
            break;
        default: {
            QString text = attr ? attr->GetValue() : QString(QLatin1String(row.fallback));
            record.*row.text = row.readAs ? row.readAs(text) : std::move(text);
            break;
        }
        }
    }
}
