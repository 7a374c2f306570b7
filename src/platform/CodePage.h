#pragma once
// Conversion between UTF-16 and the one single-byte "system code page" that device names,
// addresses, logins and device texts use. Qt-free: Korvu and the rule engine use it too.

#include <string>
#include <string_view>

namespace codepage {

// Selects the page by its iconv name (default "WINDOWS-1252"). Only single-byte pages are
// accepted; on refusal the current page stays and false is returned.
bool SetCodePage(const std::string& name);
std::string CurrentCodePage();

// Characters the page cannot hold become '?'; *lossless (when given) tells whether any did.
std::string ToNarrow(std::u16string_view text, bool* lossless = nullptr);
// The same conversion into out, which has room for text.size() bytes; true when lossless.
bool ToNarrowInto(std::u16string_view text, char* out);
// Strict form: false (and an empty result) when any character cannot be held.
bool ToNarrowStrict(std::u16string_view text, std::string& out);
std::u16string ToWide(std::string_view bytes);
// The same conversion into out, which has room for bytes.size() units.
void ToWideInto(std::string_view bytes, char16_t* out);

} // namespace codepage
