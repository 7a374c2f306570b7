#pragma once
// One XML document of the program's files (configuration, found devices, gateway lists): load,
// create, navigate through CXMLNode, save to a file or print to memory. A parser owns every
// element and attribute wrapper handed out for it and frees them in bulk (FreeNodes,
// CXMLParser_Release). At most 16 parsers and 16 documents exist at once in the process.
// Loaded documents are tinyxml2's; a created one is held in the program's own tree (CXMLTree),
// which halves the time a large configuration takes to save and prints the same bytes.
//
// A saved file and the printed bytes are the same: tinyxml2's indented form with CR LF line
// ends and no byte-order mark; a created document starts with the fixed UTF-8 declaration.

#include "XMLTree.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace tinyxml2 {
class XMLAttribute;
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

class CXMLNode;
class CXMLNodeAttr;

// Status codes of Load, Parse, SaveFile and Print besides 0 and the negated tinyxml2 error
// numbers (-3 file missing, -4 cannot be created, -13 empty document, a parse error's own).
enum XmlStatus : int {
    kXmlNoMemory = -100,
    kXmlDocumentTableFull = -101,
    kXmlNodeTableFull = -102,
    kXmlNoRoot = -104,
    kXmlNoElement = -105,
    kXmlNoDocument = -106,
};

constexpr int kXmlMaxParsers = 16;
constexpr int kXmlMaxDocuments = 16;

class CXMLParser {
public:
    CXMLParser(const CXMLParser&) = delete;
    CXMLParser& operator=(const CXMLParser&) = delete;

    // Loads the file as the new current document and hands out its root (null on failure).
    // -101 when 16 documents are held (the current document stays); any later failure frees
    // every document and wrapper of this parser and leaves it without a current document.
    int Load(const QString& path, CXMLNode** root);
    // The same from bytes in memory, with the same codes.
    int Parse(const QByteArray& bytes, CXMLNode** root);

    // A new current document holding the fixed declaration and an empty root of that name.
    CXMLNode* Create(const QString& rootName);

    // Frees every element and attribute wrapper of this parser (the argument is not used); the
    // documents stay. Always 0.
    int FreeNodes(CXMLNode* node = nullptr);

    // Writes the current document to the path atomically, readable by the owner only (files
    // hold logins). mode, root and extra are accepted for the callers and not used.
    // 0, -106 without a current document, -4 when the file cannot be written.
    int SaveFile(const QString& path, int mode = 1, CXMLNode* root = nullptr, int extra = 0);
    // The bytes SaveFile would write. 0 or -106.
    int Print(QByteArray& out) const;

    bool HasDocument() const { return m_current || m_currentTree; }

private:
    friend class CXMLNode;
    friend CXMLParser* CXMLParser_New();
    friend int CXMLParser_Release(CXMLParser* parser);
    friend struct std::default_delete<CXMLParser>;

    CXMLParser() = default;
    ~CXMLParser();

    template <typename Fill>
    int LoadWith(CXMLNode** root, Fill fill);
    void DropDocuments();

    CXMLNode* Wrap(tinyxml2::XMLElement* element);
    CXMLNodeAttr* Wrap(tinyxml2::XMLElement* element, const tinyxml2::XMLAttribute* attribute);
    CXMLNode* Wrap(CXMLTree* tree, CXMLTree::Element* element);
    CXMLNodeAttr* Wrap(CXMLTree* tree, CXMLTree::Attr* attribute);

    // Wrappers come by the thousand for a large document, so they are made in blocks; their
    // addresses stay put until FreeNodes.
    template <typename T>
    struct WrapperBlocks {
        static constexpr size_t kBlockSize = 256;
        std::vector<std::unique_ptr<T[]>> blocks;
        size_t usedInLast = kBlockSize;

        T& Next()
        {
            if (usedInLast == kBlockSize) {
                blocks.push_back(std::unique_ptr<T[]>(new T[kBlockSize]));
                usedInLast = 0;
            }
            return blocks.back()[usedInLast++];
        }
        void Clear()
        {
            blocks.clear();
            usedInLast = kBlockSize;
        }
    };

    // The current document, loaded or built; owned by the document table.
    tinyxml2::XMLDocument* m_current = nullptr;
    CXMLTree* m_currentTree = nullptr;
    WrapperBlocks<CXMLNode> m_nodes;
    WrapperBlocks<CXMLNodeAttr> m_attrs;
};

// A new parser, or null when 16 are alive.
CXMLParser* CXMLParser_New();
// Frees the parser with its documents and wrappers; null frees every parser. A pointer that
// names no live parser is ignored (-1). 0 otherwise.
int CXMLParser_Release(CXMLParser* parser);
