/*
 * Converts a UTF-16 path to UTF-8 one code point at a time and refuses a surrogate without its
 * partner.
 */
#include "WidePath.h"

namespace korvu {

bool WidePathToNative(const char16_t* path, std::string& native)
{
    // After a refusal further down, native holds the part converted so far.
    native.clear();
    if (!path)
        return false;
    for (const char16_t* p = path; *p; ++p) {
        uint32_t c = *p;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // At the end of the text p[1] is the terminating 0, which fails this test, so nothing
            // behind it is read.
            if (p[1] < 0xDC00 || p[1] > 0xDFFF)
                return false;
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(p[1]) - 0xDC00);
            ++p;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        if (c < 0x80) {
            native.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            native.push_back(static_cast<char>(0xC0 | (c >> 6)));
            native.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            native.push_back(static_cast<char>(0xE0 | (c >> 12)));
            native.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            native.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            native.push_back(static_cast<char>(0xF0 | (c >> 18)));
            native.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            native.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            native.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return true;
}

} // namespace korvu
