#include "CodePage.h"

#include <array>
#include <cstdint>
#include <cerrno>
#include <memory>
#include <vector>
#include <iconv.h>
#include <mutex>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace codepage {
namespace {

struct Page {
    std::string name;
    std::array<char16_t, 256> toWide{};
    std::unordered_map<char16_t, unsigned char> toNarrow;
    // The same look-up for the first 256 code units, which nearly all device texts are made of:
    // the byte, or -1 where the page has none.
    std::array<int16_t, 256> lowToNarrow{};
};

void FillLowToNarrow(Page& page)
{
    for (int u = 0; u < 256; ++u) {
        const auto it = page.toNarrow.find(static_cast<char16_t>(u));
        page.lowToNarrow[static_cast<size_t>(u)] = it == page.toNarrow.end() ? int16_t(-1) : int16_t(it->second);
    }
}

// Builds the byte table of a single-byte page through iconv once, so conversions are table
// look-ups and safe on any thread. Bytes that the page leaves undefined map to the code unit of
// the same value, as the Windows code pages do.
bool BuildPage(const std::string& name, Page& page)
{
    iconv_t cd = iconv_open("UTF-16LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    bool singleByte = true;
    for (int b = 0; b < 256 && singleByte; ++b) {
        char in = static_cast<char>(b);
        char outBuf[8] = {};
        char* inPtr = &in;
        char* outPtr = outBuf;
        size_t inLeft = 1;
        size_t outLeft = sizeof outBuf;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        size_t produced = sizeof outBuf - outLeft;
        char16_t unit = static_cast<char16_t>(b);
        if (r != static_cast<size_t>(-1) && inLeft == 0 && produced == 2) {
            unit = static_cast<char16_t>(static_cast<unsigned char>(outBuf[0])
                                         | (static_cast<unsigned char>(outBuf[1]) << 8));
        } else if (r == static_cast<size_t>(-1) && errno == EINVAL) {
            singleByte = false; // a lead byte of a multi-byte page
        }
        page.toWide[b] = unit;
    }
    iconv_close(cd);
    if (!singleByte)
        return false;
    page.name = name;
    for (int b = 255; b >= 0; --b)
        page.toNarrow[page.toWide[b]] = static_cast<unsigned char>(b);
    FillLowToNarrow(page);
    return true;
}

std::shared_mutex g_lock;
Page* g_page = nullptr;
// Every page ever selected stays alive: a reader on another thread may still hold one.
std::vector<std::unique_ptr<Page>> g_pages;

Page& Current()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto page = std::make_unique<Page>();
        if (!BuildPage("WINDOWS-1252", *page)) {
            // Latin-1 identity as the last resort, so conversion never fails outright.
            page->name = "ISO-8859-1";
            for (int b = 0; b < 256; ++b) {
                page->toWide[b] = static_cast<char16_t>(b);
                page->toNarrow[static_cast<char16_t>(b)] = static_cast<unsigned char>(b);
            }
            FillLowToNarrow(*page);
        }
        std::unique_lock lock(g_lock);
        g_page = page.get();
        g_pages.push_back(std::move(page));
    });
    return *g_page;
}

} // namespace

bool SetCodePage(const std::string& name)
{
    Current();
    auto page = std::make_unique<Page>();
    if (!BuildPage(name, *page))
        return false;
    std::unique_lock lock(g_lock);
    g_page = page.get();
    g_pages.push_back(std::move(page));
    return true;
}

std::string CurrentCodePage()
{
    Current();
    std::shared_lock lock(g_lock);
    return g_page->name;
}

std::string ToNarrow(std::u16string_view text, bool* lossless)
{
    std::string out(text.size(), '\0');
    const bool all = ToNarrowInto(text, out.data());
    if (lossless)
        *lossless = all;
    return out;
}

bool ToNarrowInto(std::u16string_view text, char* out)
{
    Current();
    std::shared_lock lock(g_lock);
    const Page& page = *g_page;
    bool all = true;
    for (char16_t c : text) {
        int byte = -1;
        if (c < page.lowToNarrow.size()) {
            byte = page.lowToNarrow[c];
        } else if (const auto it = page.toNarrow.find(c); it != page.toNarrow.end()) {
            byte = it->second;
        }
        if (byte < 0) {
            *out++ = '?';
            all = false;
        } else {
            *out++ = static_cast<char>(byte);
        }
    }
    return all;
}

bool ToNarrowStrict(std::u16string_view text, std::string& out)
{
    bool lossless = false;
    out = ToNarrow(text, &lossless);
    if (!lossless)
        out.clear();
    return lossless;
}

std::u16string ToWide(std::string_view bytes)
{
    std::u16string out(bytes.size(), u'\0');
    ToWideInto(bytes, out.data());
    return out;
}

void ToWideInto(std::string_view bytes, char16_t* out)
{
    Current();
    std::shared_lock lock(g_lock);
    const Page& page = *g_page;
    for (char b : bytes)
        *out++ = page.toWide[static_cast<unsigned char>(b)];
}

} // namespace codepage
