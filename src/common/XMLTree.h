#pragma once
// The in-memory form of a document the program builds itself (a configuration being saved, a
// device list, an account document). Building is most of a save's work, so every name, value
// and element lives in one arena freed in one go, and the printer writes the bytes tinyxml2's
// indented printer would, with CR LF line ends. Loaded documents stay tinyxml2's.

#include <QByteArray>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CXMLTree {
public:
    // Names and values are UTF-8, each followed by a zero byte in the arena.
    struct Attr {
        std::string_view name;
        std::string_view value;
        Attr* next = nullptr;
    };

    struct Element {
        std::string_view name;
        Attr* firstAttr = nullptr;
        Attr* lastAttr = nullptr;
        // A bit for each attribute name present, by a hash of its length and ends: a new name
        // whose bit is clear needs no search among the others.
        uint64_t attrNameBits = 0;
        // The first child when set: null for none, an empty text for an empty one.
        const char* text = nullptr;
        size_t textLength = 0;
        Element* firstChild = nullptr;
        Element* lastChild = nullptr;
        Element* next = nullptr;
    };

    // A document of the fixed UTF-8 declaration and an empty root of that name.
    explicit CXMLTree(std::string_view rootName);
    CXMLTree(const CXMLTree&) = delete;
    CXMLTree& operator=(const CXMLTree&) = delete;

    Element* Root() { return m_root; }
    const Element* Root() const { return m_root; }

    // A new last child of the parent. UTF-16 names and values end at their first zero unit, as
    // tinyxml2 would take them.
    Element* AddChild(Element* parent, QStringView name);
    // A new name goes after the existing attributes; an existing one keeps its place and takes
    // the value.
    Attr* SetAttr(Element* element, QStringView name, QStringView value);
    Attr* SetAttr(Element* element, QStringView name, std::string_view value);
    void SetValue(Attr* attr, std::string_view value);
    // Replaces the text, which the printer puts before any child element.
    void SetText(Element* element, std::string_view text);

    static Attr* FindAttr(const Element* element, std::string_view name);

    // The document's bytes, written from the start of the array into the room it has reserved.
    void Print(QByteArray& out) const;

private:
    template <typename T>
    T* New();
    std::string_view Copy(std::string_view text);
    // *lf, when given, is set when the text holds an LF.
    std::string_view Copy(QStringView text, bool* lf = nullptr);
    // An element or attribute name's copy, noting whether it holds an LF.
    std::string_view CopyName(QStringView name);
    template <typename Value>
    Attr* SetAttrFrom(Element* element, QStringView name, Value value);
    void* Allocate(size_t size, size_t alignment);
    [[gnu::noinline]] void* AllocateInNewBlock(size_t size, size_t alignment);

    static constexpr size_t kBlockSize = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    size_t m_left = 0;
    Element* m_root = nullptr;
    // Whether an element or attribute name holds an LF: only then do the printer's names go
    // through its line-end conversion rather than being copied as they stand.
    bool m_namesHoldLf = false;
};
