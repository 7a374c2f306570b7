#include "XMLParser.h"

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

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The process-wide ownership table: which parsers are alive and which documents each holds.
// Guarded by one lock, since a worker may read a gateway list while the user-interface thread
// edits another document.
struct DocumentEntry {
    CXMLParser* owner = nullptr;
    std::unique_ptr<tinyxml2::XMLDocument> document;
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
        if (e.document && (!owner || e.owner == owner)) {
            e.document.reset();
            e.owner = nullptr;
        }
    }
}

tinyxml2::XMLDocument* RegisterDocument(CXMLParser* owner)
{
    OwnershipTable& t = Table();
    std::lock_guard guard(t.lock);
    for (DocumentEntry& e : t.documents) {
        if (!e.document) {
            e.document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
            e.owner = owner;
            return e.document.get();
        }
    }
    return nullptr;
}

// Prints a document straight into the output with CR LF line ends, the form the program's files
// have always had, where tinyxml2 writes LF; a CR already before an LF is kept as it is. Writing
// into one growing array spares the printer's own buffer, which large configurations copied
// over and over while it grew, and a second pass over the text to add the CRs. The printer hands
// over many tiny writes (an indent, a quote, a name), so they are copied through a cursor into
// the array's room rather than appended one call each.
class CCrLfPrinter : public tinyxml2::XMLPrinter {
public:
    explicit CCrLfPrinter(QByteArray& out)
        : XMLPrinter(nullptr, false)
        , m_out(out)
    {
        m_out.resize(m_out.capacity());
        m_cursor = m_out.data();
    }

    // Cuts the array to what was written; the printer is not used afterwards.
    void Finish() { m_out.resize(m_cursor - m_out.constData()); }

protected:
    using XMLPrinter::Write;

    void Write(const char* data, size_t size) override
    {
        Reserve(2 * size); // every byte an LF at worst
        char* out = m_cursor;
        char last = m_last;
        for (const char* p = data; p < data + size; ++p) {
            if (*p == '\n' && last != '\r')
                *out++ = '\r';
            last = *out++ = *p;
        }
        m_cursor = out;
        m_last = last;
    }

    void Putc(char ch) override { Write(&ch, 1); }

    // tinyxml2's indent, four spaces a level, in one copy rather than one write a level.
    void PrintSpace(int depth) override
    {
        if (depth <= 0)
            return;
        const size_t size = 4 * static_cast<size_t>(depth);
        Reserve(size);
        std::memset(m_cursor, ' ', size);
        m_cursor += size;
        m_last = ' ';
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
            Write(text.data(), static_cast<size_t>(length));
        }
        va_end(again);
    }

private:
    // Room for that many more bytes after the cursor.
    void Reserve(size_t size)
    {
        const qsizetype used = m_cursor - m_out.constData();
        if (m_out.size() - used < static_cast<qsizetype>(size)) {
            m_out.resize(std::max(2 * m_out.size(), used + static_cast<qsizetype>(size) + 256));
            m_cursor = m_out.data() + used;
        }
    }

    QByteArray& m_out;
    char* m_cursor = nullptr; // the next byte to write, inside m_out
    char m_last = 0; // the last character written, for an LF at the start of the next write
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

void CXMLParser::DropDocuments()
{
    // Wrappers point into the documents, so they go first.
    FreeNodes();
    OwnershipTable& t = Table();
    std::lock_guard guard(t.lock);
    FreeDocumentsLocked(t, this);
    m_current = nullptr;
}

template <typename Fill>
int CXMLParser::LoadWith(CXMLNode** root, Fill fill)
{
    if (root)
        *root = nullptr;
    tinyxml2::XMLDocument* doc = RegisterDocument(this);
    if (!doc) {
        TraceLog("%s %d: AddXMLDocumentMem() error.\r\n", __FILE__, __LINE__);
        return kXmlDocumentTableFull;
    }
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
    CXMLNode* root = nullptr;
    const QByteArray name = rootName.toUtf8();
    const int status = LoadWith(&root, [&](tinyxml2::XMLDocument& doc) {
        const tinyxml2::XMLError error = doc.Parse(kDeclaration);
        if (error == tinyxml2::XML_SUCCESS)
            doc.InsertEndChild(doc.NewElement(name.constData()));
        return error;
    });
    return status == 0 ? root : nullptr;
}

int CXMLParser::FreeNodes(CXMLNode*)
{
    m_attrs.Clear();
    m_nodes.Clear();
    return 0;
}

int CXMLParser::Print(QByteArray& out) const
{
    if (!m_current)
        return kXmlNoDocument;
    // A document loaded with a byte-order mark is still written without one.
    m_current->SetBOM(false);
    // Room for a document the size of the last one of its kind printed: growing a large array
    // step by step costs more than the printing itself, and a small document printed in between
    // (the account list inside a configuration) must not shrink the room for the large one.
    const tinyxml2::XMLElement* root = m_current->RootElement();
    const std::string kind = root && root->Name() ? root->Name() : "";
    QByteArray bytes;
    const qsizetype hint = PrintSizes().Last(kind);
    bytes.reserve(hint + hint / 8 + 256);
    CCrLfPrinter printer(bytes);
    m_current->Print(&printer);
    printer.Finish();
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
