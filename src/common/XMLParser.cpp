#include "XMLParser.h"

#include "CrLfBuffer.h"
#include "Folders.h"
#include "TraceLog.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"

#include <QFile>

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// The process-wide ownership table: which parsers are alive and which documents each holds.
// Guarded by one lock, since a worker may read a gateway list while the user-interface thread
// edits another document.
struct DocumentEntry {
    CXMLParser* owner = nullptr;
    std::unique_ptr<tinyxml2::XMLDocument> document; // a loaded one
    std::unique_ptr<CXMLTree> tree; // or one the program builds

    bool InUse() const { return document || tree; }
};

struct OwnershipTable {
    std::mutex lock;
    std::array<CXMLParser*, kXmlMaxParsers> parsers{};
    std::array<DocumentEntry, kXmlMaxDocuments> documents{};
};

OwnershipTable& Table()
{
    static OwnershipTable table;
    return table;
}

// Frees the documents of one parser (or of all, for null); the caller holds the lock.
void FreeDocumentsLocked(OwnershipTable& t, const CXMLParser* owner)
{
    for (DocumentEntry& e : t.documents) {
        if (e.InUse() && (!owner || e.owner == owner)) {
            e.document.reset();
            e.tree.reset();
            e.owner = nullptr;
        }
    }
}

// A free entry of the table given to the owner, or null; the caller holds the lock.
DocumentEntry* ClaimEntryLocked(OwnershipTable& t, CXMLParser* owner)
{
    for (DocumentEntry& e : t.documents) {
        if (!e.InUse()) {
            e.owner = owner;
            return &e;
        }
    }
    TraceLog("%s %d: AddXMLDocumentMem() error.\r\n", __FILE__, __LINE__);
    return nullptr;
}

tinyxml2::XMLDocument* RegisterDocument(CXMLParser* owner)
{
    OwnershipTable& t = Table();
    std::lock_guard guard(t.lock);
    DocumentEntry* e = ClaimEntryLocked(t, owner);
    if (!e)
        return nullptr;
    e->document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    return e->document.get();
}

CXMLTree* RegisterTree(CXMLParser* owner, std::string_view rootName)
{
    OwnershipTable& t = Table();
    std::lock_guard guard(t.lock);
    DocumentEntry* e = ClaimEntryLocked(t, owner);
    if (!e)
        return nullptr;
    e->tree = std::make_unique<CXMLTree>(rootName);
    return e->tree.get();
}

// Prints a loaded document straight into the output with CR LF line ends, where tinyxml2 writes
// LF; a CR already before an LF is kept as it is. Writing into one growing array spares the
// printer's own buffer, which large configurations copied over and over while it grew.
class CCrLfPrinter : public tinyxml2::XMLPrinter {
public:
    explicit CCrLfPrinter(QByteArray& out)
        : XMLPrinter(nullptr, false)
        , m_out(out)
    {
    }

    // Cuts the array to what was written; the printer is not used afterwards.
    void Finish() { m_out.Finish(); }

protected:
    using XMLPrinter::Write;

    void Write(const char* data, size_t size) override { m_out.Write(data, size); }
    void Putc(char ch) override { m_out.Put(ch); }

    // tinyxml2's indent, four spaces a level, in one copy rather than one write a level.
    void PrintSpace(int depth) override
    {
        if (depth > 0)
            m_out.Spaces(4 * static_cast<size_t>(depth));
    }

    void Print(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        va_list again;
        va_copy(again, args);
        const int length = std::vsnprintf(nullptr, 0, format, args);
        va_end(args);
        if (length > 0) {
            std::vector<char> text(static_cast<size_t>(length) + 1);
            std::vsnprintf(text.data(), text.size(), format, again);
            m_out.Write(text.data(), static_cast<size_t>(length));
        }
        va_end(again);
    }

private:
    CCrLfBuffer m_out;
};

// The printed size of the last document of each kind (its root's name), shared by every parser.
class CPrintSizes {
public:
    qsizetype Last(const std::string& kind)
    {
        std::lock_guard guard(m_lock);
        const auto found = m_sizes.find(kind);
        return found == m_sizes.end() ? 0 : found->second;
    }

    void Remember(const std::string& kind, qsizetype size)
    {
        std::lock_guard guard(m_lock);
        m_sizes[kind] = size;
    }

private:
    std::mutex m_lock;
    std::map<std::string, qsizetype> m_sizes;
};

CPrintSizes& PrintSizes()
{
    static CPrintSizes sizes;
    return sizes;
}

} // namespace

CXMLParser::~CXMLParser() = default;

CXMLNode* CXMLParser::Wrap(tinyxml2::XMLElement* element)
{
    if (!element)
        return nullptr;
    CXMLNode& node = m_nodes.Next();
    node.m_owner = this;
    node.m_element = element;
    return &node;
}

CXMLNodeAttr* CXMLParser::Wrap(tinyxml2::XMLElement* element, const tinyxml2::XMLAttribute* attribute)
{
    if (!element || !attribute)
        return nullptr;
    CXMLNodeAttr& wrapper = m_attrs.Next();
    wrapper.m_element = element;
    wrapper.m_attribute = attribute;
    return &wrapper;
}

CXMLNode* CXMLParser::Wrap(CXMLTree* tree, CXMLTree::Element* element)
{
    if (!element)
        return nullptr;
    CXMLNode& node = m_nodes.Next();
    node.m_owner = this;
    node.m_tree = tree;
    node.m_built = element;
    return &node;
}

CXMLNodeAttr* CXMLParser::Wrap(CXMLTree* tree, CXMLTree::Attr* attribute)
{
    if (!attribute)
        return nullptr;
    CXMLNodeAttr& wrapper = m_attrs.Next();
    wrapper.m_tree = tree;
    wrapper.m_built = attribute;
    return &wrapper;
}

void CXMLParser::DropDocuments()
{
    // Wrappers point into the documents, so they go first.
    FreeNodes();
    OwnershipTable& t = Table();
    std::lock_guard guard(t.lock);
    FreeDocumentsLocked(t, this);
    m_current = nullptr;
    m_currentTree = nullptr;
}

template <typename Fill>
int CXMLParser::LoadWith(CXMLNode** root, Fill fill)
{
    if (root)
        *root = nullptr;
    tinyxml2::XMLDocument* doc = RegisterDocument(this);
    if (!doc)
        return kXmlDocumentTableFull;
    const tinyxml2::XMLError error = fill(*doc);
    if (error != tinyxml2::XML_SUCCESS) {
        TraceLog("%s %d: CXMLParser::Load error(%d).\r\n", __FILE__, __LINE__, static_cast<int>(error));
        DropDocuments();
        return -static_cast<int>(error);
    }
    tinyxml2::XMLElement* rootElement = doc->RootElement();
    if (!rootElement) {
        DropDocuments();
        return kXmlNoRoot;
    }
    CXMLNode* node = Wrap(rootElement);
    node->m_childCursor = rootElement;
    m_current = doc;
    m_currentTree = nullptr;
    if (root)
        *root = node;
    return 0;
}

int CXMLParser::Load(const QString& path, CXMLNode** root)
{
    const QByteArray native = QFile::encodeName(path);
    return LoadWith(root, [&](tinyxml2::XMLDocument& doc) { return doc.LoadFile(native.constData()); });
}

int CXMLParser::Parse(const QByteArray& bytes, CXMLNode** root)
{
    return LoadWith(root, [&](tinyxml2::XMLDocument& doc) {
        return doc.Parse(bytes.constData(), static_cast<size_t>(bytes.size()));
    });
}

CXMLNode* CXMLParser::Create(const QString& rootName)
{
    const QByteArray name = rootName.toUtf8();
    CXMLTree* tree = RegisterTree(this, std::string_view(name.constData()));
    if (!tree)
        return nullptr;
    CXMLNode* root = Wrap(tree, tree->Root());
    // As for a loaded root: the child cursor starts on the root itself.
    root->m_builtChildCursor = tree->Root();
    m_current = nullptr;
    m_currentTree = tree;
    return root;
}

int CXMLParser::FreeNodes(CXMLNode*)
{
    m_attrs.Clear();
    m_nodes.Clear();
    return 0;
}

int CXMLParser::Print(QByteArray& out) const
{
    if (!m_current && !m_currentTree)
        return kXmlNoDocument;
    // Room for a document the size of the last one of its kind printed: growing a large array
    // step by step costs more than the printing itself, and a small document printed in between
    // (the account list inside a configuration) must not shrink the room for the large one.
    std::string kind;
    if (m_currentTree) {
        kind = m_currentTree->Root()->name;
    } else if (const tinyxml2::XMLElement* root = m_current->RootElement(); root && root->Name()) {
        kind = root->Name();
    }
    QByteArray bytes;
    const qsizetype hint = PrintSizes().Last(kind);
    bytes.reserve(hint + hint / 8 + 256);
    if (m_currentTree) {
        m_currentTree->Print(bytes);
    } else {
        // A document loaded with a byte-order mark is still written without one.
        m_current->SetBOM(false);
        CCrLfPrinter printer(bytes);
        m_current->Print(&printer);
        printer.Finish();
    }
    PrintSizes().Remember(kind, bytes.size());
    out = std::move(bytes);
    return 0;
}

int CXMLParser::SaveFile(const QString& path, int, CXMLNode*, int)
{
    QByteArray bytes;
    const int status = Print(bytes);
    if (status != 0)
        return status;
    if (!WriteFileAtomic(path, bytes)) {
        TraceLog("%s %d: SaveFile() error(%d).\r\n", __FILE__, __LINE__,
                 static_cast<int>(tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED));
        return -static_cast<int>(tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED);
    }
    return 0;
}

CXMLParser* CXMLParser_New()
{
    OwnershipTable& t = Table();
    std::lock_guard guard(t.lock);
    for (CXMLParser*& slot : t.parsers) {
        if (!slot) {
            slot = new CXMLParser();
            return slot;
        }
    }
    TraceLog("%s %d: AddCXMLParserMem() error.\r\n", __FILE__, __LINE__);
    return nullptr;
}

int CXMLParser_Release(CXMLParser* parser)
{
    std::vector<std::unique_ptr<CXMLParser>> doomed;
    {
        OwnershipTable& t = Table();
        std::lock_guard guard(t.lock);
        for (CXMLParser*& slot : t.parsers) {
            if (slot && (!parser || slot == parser)) {
                doomed.emplace_back(slot);
                slot = nullptr;
            }
        }
        if (parser && doomed.empty())
            return -1;
        for (const auto& p : doomed) {
            p->FreeNodes();
            FreeDocumentsLocked(t, p.get());
        }
    }
    return 0;
}
