/*
 * Turns XML attributes into numbers and texts for the loaders and holds the shared refusal flag.
 * Attributes are fetched by position as text and then parsed, with missing ones read as empty
 * text. TF_ReadCount and TF_ReadIndex add a range check and raise the flag on failure; it stays up
 * until TF_ClearRefusal.
 */
#include "TapflowParse.h"

#include "TapflowEngine.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

bool g_refused = false;

// Qt sets the process locale from the environment; configuration numbers always use '.'.
locale_t NumericLocale()
{
    // Created on the first call and kept for the life of the process.
    static locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

} // namespace

int64_t TF_ParseInteger(const char* text)
{
    if (!text)
        return 0;
    errno = 0;
    long long value = strtoll(text, nullptr, 10);
    return static_cast<int64_t>(value); // strtoll saturates on overflow
}

float TF_ParseFloat(const char* text)
{
    if (!text)
        return 0.0f;
    // Decimal text only: the C library would also take "inf", "nan" and hexadecimal forms.
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    // The tests look past the sign, while the conversion starts at p so that the sign still
    // counts.
    const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
    // Accepts ".5" and "-.5" but not "." or "-inf".
    bool decimal = (*digits >= '0' && *digits <= '9') || (*digits == '.' && digits[1] >= '0' && digits[1] <= '9');
    if (!decimal)
        return 0.0f;
    // "0x10" passes the digit test because of its leading 0, and would otherwise be read as 16.
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return 0.0f;
    return strtof_l(p, nullptr, NumericLocale());
}

const char* TF_AttrText(mxml_node_t* element, int position)
{
    // The result is never null, so callers can parse it directly.
    if (!element || position < 0 || position >= mxmlElementGetAttrCount(element))
        return "";
    const char* name = nullptr;
    const char* value = mxmlElementGetAttrByIndex(element, position, &name);
    return value ? value : "";
}

int64_t TF_AttrInteger(mxml_node_t* element, int position)
{
    return TF_ParseInteger(TF_AttrText(element, position));
}

uint32_t TF_AttrUnsigned(mxml_node_t* element, int position)
{
    return static_cast<uint32_t>(TF_AttrInteger(element, position));
}

int32_t TF_AttrDataType(mxml_node_t* element, int position)
{
    int64_t value = TF_AttrInteger(element, position);
    // Without this range check 4294967301 would wrap to type 5.
    if (value < INT32_MIN || value > INT32_MAX)
        return -1;
    return static_cast<int32_t>(value);
}

float TF_AttrFloat(mxml_node_t* element, int position)
{
    return TF_ParseFloat(TF_AttrText(element, position));
}

char* TF_CopyText(const char* text)
{
    // Null becomes an allocated empty string, so the caller frees the result the same way in
    // either case.
    return strdup(text ? text : "");
}

void TF_Refuse(const char* element, const char* what, int64_t value, int64_t bound)
{
    // Only the first refusal is printed, which keeps the original cause in the log.
    if (g_refused)
        return;
    g_refused = true;
    printf("[Tapflow]configuration refused: %s %s %lld (limit %lld)\r\n", element, what,
           static_cast<long long>(value), static_cast<long long>(bound));
}

int TF_IsRefused(void)
{
    return g_refused ? 1 : 0;
}

void TF_ClearRefusal(void)
{
    g_refused = false;
}

bool TF_ReadCount(mxml_node_t* element, int position, uint32_t* count)
{
    // Checked at 64 bits before narrowing: cut first, 4294967297 would pass as 1. On refusal
    // *count is left alone.
    int64_t value = TF_AttrInteger(element, position);
    if (value < 0 || value > static_cast<int64_t>(TF_MAX_COUNT)) {
        TF_Refuse(mxmlGetElement(element), "count", value, TF_MAX_COUNT);
        return false;
    }
    *count = static_cast<uint32_t>(value);
    return true;
}

bool TF_ReadIndex(mxml_node_t* element, int position, uint32_t count, uint32_t* index)
{
    int64_t value = TF_AttrInteger(element, position);
    // A count of 3 admits 0 to 2, and a count of 0 refuses every index.
    if (value < 0 || value >= static_cast<int64_t>(count)) {
        TF_Refuse(mxmlGetElement(element), "index", value, count);
        return false;
    }
    *index = static_cast<uint32_t>(value);
    return true;
}
