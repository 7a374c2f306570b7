// The XML layer carries every configuration, device and gateway file. These tests hold it to
// the file form the devices and older releases share, to the navigation rules the settings
// code relies on, and to its limits, without silently dropping elements of a large document.

#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"

#include "TestFolders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <tinyxml2.h>

#include <sys/stat.h>

#include <vector>

namespace {

// Releases every parser when a test ends, so one test's leftovers never count against the
// limits of the next.
class XmlTest : public ::testing::Test {
protected:
    void TearDown() override { CXMLParser_Release(nullptr); }

    // A failed expectation does not stop the test, so once the limit of live parsers is reached
    // the null goes on to the caller. Tests that expect the limit call CXMLParser_New themselves.
    CXMLParser* NewParser()
    {
        CXMLParser* p = CXMLParser_New();
        EXPECT_NE(p, nullptr);
        return p;
    }

    // The root starts as null, so a failed parse that leaves it alone still gives the caller null
    // and not a stray pointer. The document is printed with the failure, because many tests come
    // through here with different input.
    CXMLNode* ParseRoot(CXMLParser* p, const QByteArray& xml)
    {
        CXMLNode* root = nullptr;
        EXPECT_EQ(p->Parse(xml, &root), 0) << xml.constData();
        return root;
    }

    // The same document as one the program builds: read by tinyxml2 and made again through the
    // layer. Comments and any text after a child element are left out; they never reach a
    // built document.
    CXMLNode* BuildRoot(CXMLParser* p, const QByteArray& xml)
    {
        // Entities are decoded on this reading, so Rebuild passes on plain characters such as &
        // and the layer has to escape them again by itself. White space is preserved so that a
        // text reaches the layer with its spaces as they stand in the source.
        tinyxml2::XMLDocument source(true, tinyxml2::PRESERVE_WHITESPACE);
        EXPECT_EQ(source.Parse(xml.constData(), static_cast<size_t>(xml.size())), tinyxml2::XML_SUCCESS) << xml.constData();
        if (!source.RootElement())
            return nullptr;
        CXMLNode* root = p->Create(QString::fromUtf8(source.RootElement()->Name()));
        EXPECT_NE(root, nullptr);
        if (root)
            Rebuild(*source.RootElement(), *root);
        return root;
    }

    // Copies one element's attributes in order, then walks its child nodes and calls itself for
    // each child element. The target element must already exist, as its name is given by whoever
    // creates it.
    static void Rebuild(const tinyxml2::XMLElement& from, CXMLNode& to)
    {
        for (const tinyxml2::XMLAttribute* a = from.FirstAttribute(); a; a = a->Next())
            to.AddAttr(QString::fromUtf8(a->Name()), QString::fromUtf8(a->Value()));
        // True until a text or an element has been seen; a comment is passed over before the flag
        // is cleared. So <C><!-- note -->xyz</C> sets the text xyz, while in <K><I/>late</K> the
        // element clears the flag and late is dropped, which matches what GetText reports for the
        // loaded form.
        bool first = true;
        for (const tinyxml2::XMLNode* n = from.FirstChild(); n; n = n->NextSibling()) {
            if (n->ToComment())
                continue;
            if (const tinyxml2::XMLText* text = n->ToText()) {
                if (first)
                    to.SetText(text->Value());
            } else if (const tinyxml2::XMLElement* e = n->ToElement()) {
                Rebuild(*e, *to.AddChild(QString::fromUtf8(e->Name())));
            }
            first = false;
        }
    }

    using RootMaker = CXMLNode* (XmlTest::*)(CXMLParser*, const QByteArray&);
    // Pairs a label for the failure trace with the member function that makes the document, so
    // that a further way of making one needs only another entry in the table.
    struct Form {
        const char* name;
        RootMaker make;
    };
    // Navigation must read alike in a loaded document and in one the program builds.
    static constexpr Form kForms[] = {{"loaded", &XmlTest::ParseRoot}, {"built", &XmlTest::BuildRoot}};

    // Runs the check on the document loaded and on the same document built.
    template <typename Check>
    void OnBothForms(const char* xml, Check check)
    {
        // A fatal failure inside the check leaves only the check, so the parser is still released
        // and the other form still runs. Each form gets a parser of its own, and the nodes given
        // to the check must not be kept beyond it.
        for (const Form& form : kForms) {
            SCOPED_TRACE(form.name);
            CXMLParser* p = NewParser();
            CXMLNode* root = (this->*form.make)(p, xml);
            ASSERT_NE(root, nullptr);
            check(root);
            CXMLParser_Release(p);
        }
    }

    CTestFolders m_folders;
};

// If the file cannot be opened the result is empty, and the comparison that uses it fails as well.
// The folder macro has to be a string literal, because it is joined to the file name at compile
// time.
QByteArray Golden()
{
    QFile f(QStringLiteral(PLEXARO_TEST_DATA_DIR "/device_golden.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The document of the golden file, built through the layer.
void BuildGoldenDocument(CXMLParser* p)
{
    // A fatal failure here returns from this function only; the calling test goes on and fails at
    // its next step.
    CXMLNode* root = p->Create(QStringLiteral("Device"));
    ASSERT_NE(root, nullptr);
    root->AddAttr(QStringLiteral("Name"), QString::fromUtf16(u"K3100 \u00e9\u20ac"));
    root->AddAttr(QStringLiteral("Count"), QStringLiteral("1"));
    CXMLNode* slot = root->AddChild(QStringLiteral("Slot_0"));
    slot->AddAttr(QStringLiteral("Enable"), QStringLiteral("1"));
    CXMLNode* channel = slot->AddChild(QStringLiteral("Channel"));
    channel->AddAttr(QStringLiteral("Index"), QStringLiteral("0"));
    channel->AddAttr(QStringLiteral("Tag"), QStringLiteral("a&b<c>"));
    root->AddChild(QStringLiteral("Text"))->SetText("abc");
    // This element never gets a text, unlike one given an empty text, which is printed with
    // separate opening and closing tags.
    root->AddChild(QStringLiteral("Empty"));
    // Setting an attribute again keeps its place.
    root->AddAttr(QStringLiteral("Count"), QStringLiteral("2"));
}

TEST_F(XmlTest, SavedFileAndPrintMatchTheGoldenForm)
{
    CXMLParser* p = NewParser();
    BuildGoldenDocument(p);
    const QString path = m_folders.Path(QStringLiteral("device.xml"));
    ASSERT_EQ(p->SaveFile(path, 1, nullptr), 0);
    const QByteArray saved = CTestFolders::ReadFile(path);
    QByteArray printed;
    ASSERT_EQ(p->Print(printed), 0);
    // Saving and printing must give the same bytes, so later tests can check the written form
    // through Print alone without going through a file.
    EXPECT_EQ(saved, printed);
    EXPECT_EQ(saved, Golden());
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask leaves just the permission bits, and 0600 means that the owner may read and write
    // while group and others may do nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// tinyxml2's own printing of a document, with the CR the layer puts before every bare LF.
QByteArray PrintedByTinyxml2(const tinyxml2::XMLDocument& document)
{
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    QByteArray out;
    for (const char* c = printer.CStr(); *c; ++c) {
        // Looking at the last byte already copied keeps an existing pair from being doubled: x LF
        // y becomes x CR LF y, while x CR LF y stays as it is.
        if (*c == '\n' && !out.endsWith('\r'))
            out += '\r';
        out += *c;
    }
    return out;
}

TEST_F(XmlTest, BuiltDocumentsPrintAsTinyxml2Would)
{
    // The expected output is not written out but taken from tinyxml2 for the same source, so a
    // case needs only its input. The literal with the umlauts is split before the letter e because
    // C++ would otherwise read that letter as one more digit of the hex escape.
    const struct {
        const char* name;
        const char* xml;
    } cases[] = {
        {"an empty root", "<R/>"},
        {"attributes escape all five entities and keep their line ends",
         "<R a=\"&quot;&amp;&apos;&lt;&gt;\" b=\"x&#10;y\" c=\"x&#13;&#10;y\" d=\"tab&#9;\xC3\xA9\"/>"},
        {"text escapes three and keeps its line ends", "<R><T>a&amp;b&lt;c&gt;d\"e'f&#10;g&#13;&#10;h</T></R>"},
        {"nested and empty elements are indented", "<R><A><B><C/></B><D x=\"1\"/></A><E/></R>"},
        {"children of a text stay on its line until it closes", "<R><A>t<B>u<C/></B><D/></A><E><F/></E></R>"},
        {"a text inside a text's line ends the inline part early", "<R><A>t<B><C>u</C><D/></B><G/></A><H/></R>"},
        {"an element of text only", "<R><A>only</A><B/></R>"},
        {"names and values beyond ASCII", "<Ger\xC3\xA4t Gr\xC3\xB6\xC3\x9F" "e=\"\xC2\xB5\xE2\x82\xAC\"><\xE4\xB8\xAD/></Ger\xC3\xA4t>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // BuildRoot hands on only the root element, so the declaration in the printed result comes
        // from the layer itself, whereas tinyxml2 prints the one it has parsed here.
        const QByteArray xml = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + c.xml;
        tinyxml2::XMLDocument expected(true, tinyxml2::PRESERVE_WHITESPACE);
        ASSERT_EQ(expected.Parse(xml.constData(), static_cast<size_t>(xml.size())), tinyxml2::XML_SUCCESS);
        CXMLParser* p = NewParser();
        ASSERT_NE(BuildRoot(p, xml), nullptr);
        QByteArray printed;
        ASSERT_EQ(p->Print(printed), 0);
        EXPECT_EQ(printed, PrintedByTinyxml2(expected));
        CXMLParser_Release(p);
    }

    // An empty text still opens and closes the element; a second text replaces the first.
    tinyxml2::XMLDocument expected(true, tinyxml2::PRESERVE_WHITESPACE);
    ASSERT_EQ(expected.Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><E/><T/></R>"), tinyxml2::XML_SUCCESS);
    // Setting an empty string gives the element a text node of no length, so tinyxml2 prints
    // <E></E> and not <E/>. The layer has to keep the same difference.
    expected.RootElement()->FirstChildElement("E")->SetText("");
    expected.RootElement()->FirstChildElement("T")->SetText("second");
    CXMLParser* p = NewParser();
    CXMLNode* root = p->Create(QStringLiteral("R"));
    root->AddChild(QStringLiteral("E"))->SetText("");
    CXMLNode* t = root->AddChild(QStringLiteral("T"));
    t->SetText("first");
    // A null between two texts must leave no trace in the result: only the last text is printed.
    t->SetText(nullptr);
    t->SetText("second");
    QByteArray printed;
    ASSERT_EQ(p->Print(printed), 0);
    EXPECT_EQ(printed, PrintedByTinyxml2(expected));
    EXPECT_EQ(root->FindElement(QStringLiteral("E"))->GetText(), QByteArray(""));
    // A null QByteArray compares equal to an empty one, so the comparison above cannot tell them
    // apart. This check shows that an empty text is reported as present.
    EXPECT_FALSE(root->FindElement(QStringLiteral("E"))->GetText().isNull());
}

// No parsed document has a line end in a name, but the program may build one: it is printed as
// tinyxml2 prints it, with CR LF, and so is every other name of that document.
TEST_F(XmlTest, ALineEndInABuiltNameIsPrintedAsTinyxml2Would)
{
    const struct {
        const char* name;
        const char* root;
        const char* element;
        const char* attr;
    } cases[] = {
        {"none", "R", "Element", "attribute"},
        {"in the root's name", "R\nS", "E", "a"},
        {"in an element's name", "R", "E\nF", "a"},
        {"in an attribute's name, beyond eight units", "R", "E", "attribute\nname\r\nend"},
        {"in a name beyond ASCII", "R", "Ger\xC3\xA4t\n", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tinyxml2::XMLDocument expected(true, tinyxml2::PRESERVE_WHITESPACE);
        // The expected document is put together with tinyxml2's own calls, since a name with a
        // line end cannot come from parsing. For the same reason the declaration is added by hand;
        // NewDeclaration without an argument gives version 1.0 and UTF-8.
        expected.InsertEndChild(expected.NewDeclaration());
        tinyxml2::XMLElement* root = expected.NewElement(c.root);
        expected.InsertEndChild(root);
        // The same element and attribute names are used twice and then followed by names without a
        // line end, so the test covers a repeated name as well as plain names after an unusual
        // one.
        for (int i = 0; i < 2; ++i)
            root->InsertNewChildElement(c.element)->SetAttribute(c.attr, "v");
        root->InsertNewChildElement("Last")->SetAttribute("b", "w");

        CXMLParser* p = NewParser();
        CXMLNode* built = p->Create(QString::fromUtf8(c.root));
        ASSERT_NE(built, nullptr);
        for (int i = 0; i < 2; ++i)
            built->AddChild(QString::fromUtf8(c.element))->AddAttr(QString::fromUtf8(c.attr), QStringLiteral("v"));
        built->AddChild(QStringLiteral("Last"))->AddAttr(QStringLiteral("b"), QStringLiteral("w"));
        QByteArray printed;
        ASSERT_EQ(p->Print(printed), 0);
        EXPECT_EQ(printed, PrintedByTinyxml2(expected));
        CXMLParser_Release(p);
    }
}

TEST_F(XmlTest, ALoadedDocumentSavesAgainUnchangedAndWithoutItsByteOrderMark)
{
    CXMLParser* p = NewParser();
    // EF BB BF is the byte order mark of UTF-8. Load has to accept it in front of the declaration,
    // and Print leaves it out, so the result is three bytes shorter than the file read.
    const QString path = m_folders.WriteFile(QStringLiteral("bom.xml"), "\xEF\xBB\xBF" + Golden());
    CXMLNode* root = nullptr;
    ASSERT_EQ(p->Load(path, &root), 0);
    QByteArray printed;
    ASSERT_EQ(p->Print(printed), 0);
    EXPECT_EQ(printed, Golden());

    // And once more from memory: the form is stable.
    CXMLNode* again = nullptr;
    // The parser still holds the first document. The newly parsed one becomes the current one, and
    // that is what the second Print writes.
    ASSERT_EQ(p->Parse(printed, &again), 0);
    QByteArray second;
    ASSERT_EQ(p->Print(second), 0);
    EXPECT_EQ(second, Golden());
}

TEST_F(XmlTest, NonAsciiNamesAndValuesRoundTrip)
{
    const QString element = QString::fromUtf16(u"Ger\u00e4t_\u4e2d");
    const QString attr = QString::fromUtf16(u"Gr\u00f6\u00dfe");
    // The value mixes characters of two, three and four bytes in UTF-8, the last being a surrogate
    // pair in a QString, with characters that have to be escaped in an attribute.
    const QString value = QString::fromUtf16(u"\u00b5\u20ac \U0001F600 \"quoted\" & <x>");
    const QString path = m_folders.Path(QStringLiteral("unicode.xml"));
    {
        CXMLParser* p = NewParser();
        CXMLNode* root = p->Create(QStringLiteral("Project"));
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->AddChild(element)->AddAttr(attr, value), 0);
        ASSERT_EQ(p->SaveFile(path), 0);
        // The writing parser is released before the file is read, so what is found below can come
        // only from the file.
        CXMLParser_Release(p);
    }
    CXMLParser* p = NewParser();
    CXMLNode* root = nullptr;
    ASSERT_EQ(p->Load(path, &root), 0);
    EXPECT_EQ(root->GetName(), QStringLiteral("Project"));
    CXMLNode* child = root->FindElement(element);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetName(), element);
    // NameView gives the name as UTF-8 bytes, which is also what toStdString produces; GetName
    // gives the same name as a QString.
    EXPECT_EQ(child->NameView(), element.toStdString());
    CXMLNodeAttr* a = child->FindAttr(attr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), attr);
    EXPECT_EQ(a->GetValue(), value);
}

struct FindCase {
    const char* name;
    const char* xml;
    const char* search;
    const char* expectedMark; // the "m" attribute of the element found; null for none
    const char* nextMark;     // the "m" of the found element's next sibling; null for none
};

// The element found carries that "m" attribute; a null mark means nothing is found.
void ExpectMark(CXMLNode* node, const char* mark)
{
    if (!mark) {
        EXPECT_EQ(node, nullptr);
        return;
    }
    ASSERT_NE(node, nullptr);
    // The attribute is used without a check for null, so every element that a case expects to be
    // found, or to be next, must carry an m.
    EXPECT_EQ(node->FindAttr(QStringLiteral("m"))->GetValue(), QString::fromLatin1(mark));
}

TEST_F(XmlTest, FindElementPrefersADirectChildThenSearchesDepthFirst)
{
    // At each level the direct children are tried before any of them is entered. In <R><B><C><A
    // m='deep'/></C><A m='b'/></B></R> the root has no direct A, so the search enters B, where the
    // direct child b wins over the deeper one inside C. Without that direct child it goes on into
    // C, and only then to the root's next subtree.
    const FindCase cases[] = {
        {"direct child beats a deeper one", "<R><B><A m='inner'/></B><A m='direct'/></R>", "A", "direct", nullptr},
        {"first subtree in document order", "<R><B><A m='b'/></B><C><A m='c'/></C></R>", "A", "b", nullptr},
        {"direct child at a lower level wins there",
         "<R><B><C><A m='deep'/></C><A m='b'/></B></R>", "A", "b", nullptr},
        {"depth first before the next subtree", "<R><B><C><A m='deep'/></C></B><D><A m='d'/></D></R>", "A",
         "deep", nullptr},
        {"the first of several direct children", "<R><A m='1'/><X m='x'/><A m='2'/></R>", "A", "1", "x"},
        {"never the node itself", "<R m='self'/>", "R", nullptr, nullptr},
        {"a child of the same name", "<R m='self'><R m='child'/></R>", "R", "child", nullptr},
        {"case matters", "<R><a m='lower'/></R>", "A", nullptr, nullptr},
        {"no match anywhere", "<R><B><C/></B></R>", "Z", nullptr, nullptr},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        OnBothForms(c.xml, [&](CXMLNode* root) {
            CXMLNode* found = root->FindElement(QString::fromLatin1(c.search));
            ExpectMark(found, c.expectedMark);
            // A hit moves the cursor of the node that was asked, even when the element lies
            // deeper. With <R><B><A m='b'/></B><C><A m='c'/></C></R> the root's cursor stands on
            // the inner A, which has no sibling, so nothing follows; had it stopped at B, the next
            // child would be C. The cursor after a miss is not covered here.
            if (found)
                ExpectMark(root->GetNextChild(), c.nextMark);
        });
    }
}

TEST_F(XmlTest, ChildAndAttributeCursors)
{
    OnBothForms("<R a='1' b='2' c='3'><X/><!-- c --><Y/>text<Z/></R>", [](CXMLNode* root) {
        // The root's cursor starts at the root itself, which has no sibling element.
        EXPECT_EQ(root->GetNextChild(), nullptr);
        QStringList names;
        // The walk gives elements only: the comment and the loose text between Y and Z are stepped
        // over.
        for (CXMLNode* c = root->GetFirstChild(); c; c = root->GetNextChild()) {
            names << c->GetName();
            EXPECT_EQ(QString::fromUtf8(c->NameView()), c->GetName());
        }
        EXPECT_EQ(names, (QStringList{"X", "Y", "Z"}));

        // The attribute cursor is separate from the child cursor and names nothing until
        // GetFirstAttr or FindAttr has set it.
        EXPECT_EQ(root->GetNextAttr(), nullptr);
        QStringList attrs;
        for (CXMLNodeAttr* a = root->GetFirstAttr(); a; a = root->GetNextAttr())
            attrs << a->GetName() + u'=' + a->GetValue();
        EXPECT_EQ(attrs, (QStringList{"a=1", "b=2", "c=3"}));
        ASSERT_NE(root->FindAttr(QStringLiteral("b")), nullptr);
        // A successful FindAttr places the attribute cursor on its result, so the walk goes on
        // from b to c. Code that looks up an attribute in the middle of a walk over the same node
        // therefore moves that walk.
        EXPECT_EQ(root->GetNextAttr()->GetName(), QStringLiteral("c"));
        EXPECT_EQ(root->FindAttr(QStringLiteral("B")), nullptr);
        // Asked for in the file's order or not, by either form of its name, each attribute is found.
        for (const char* name : {"c", "a", "b", "b", "a"}) {
            EXPECT_EQ(root->FindAttr(QString::fromLatin1(name))->GetName(), QString::fromLatin1(name));
            EXPECT_EQ(root->FindAttr(name)->GetName(), QString::fromLatin1(name));
        }
        EXPECT_EQ(root->FindAttr("B"), nullptr);

        // AddChild moves the cursor to the new child.
        CXMLNode* y = root->FindElement(QStringLiteral("Y"));
        ASSERT_NE(y, nullptr);
        CXMLNode* added = root->AddChild(QStringLiteral("New"));
        ASSERT_NE(added, nullptr);
        // FindElement had left the cursor on Y, whose next sibling is Z. Nothing follows now
        // because the cursor stands on the new child, which was added at the end.
        EXPECT_EQ(root->GetNextChild(), nullptr);
        EXPECT_EQ(root->GetFirstChild()->GetName(), QStringLiteral("X"));
    });
}

TEST_F(XmlTest, ChildNamedFindsADirectChildByPositionAndLeavesTheCursorAsAWalkWould)
{
    struct Case {
        const char* name;
        const char* xml;
        const char* search;
        int position;
        const char* expectedMark; // null: no match
        const char* nextMark;     // what GetNextChild gives afterwards; null: nothing
    };
    // The position counts namesakes from 0 and not all children. For A1, X, A2, Y and position 1,
    // A1 is passed as number 0, X is not counted, and A2 is the match; the cursor stays there, so
    // Y comes next. A miss has walked to the end and leaves nothing to follow, while a negative
    // position returns without walking at all.
    const Case cases[] = {
        {"the first of its name", "<R><A m='1'/><X m='x'/><A m='2'/></R>", "A", 0, "1", "x"},
        {"the second of its name", "<R><A m='1'/><X m='x'/><A m='2'/><Y m='y'/></R>", "A", 1, "2", "y"},
        {"too few namesakes: the cursor is on the last child", "<R><A m='1'/><X m='x'/></R>", "A", 1, nullptr, nullptr},
        {"never a deeper element", "<R><B><A m='deep'/></B></R>", "A", 0, nullptr, nullptr},
        {"case matters", "<R><a m='lower'/></R>", "A", 0, nullptr, nullptr},
        {"a negative position names nothing", "<R><A m='1'/><X m='x'/></R>", "A", -1, nullptr, "x"},
        {"a name beyond ASCII", "<R><X m='x'/><\xC3\xA9l m='e'/></R>", "\xC3\xA9l", 0, "e", nullptr},
        {"a long name", "<R><NameLongerThanAnyShortBufferOfTheLayerWouldHoldAtAllReallyLong m='l'/><X m='x'/></R>",
         "NameLongerThanAnyShortBufferOfTheLayerWouldHoldAtAllReallyLong", 0, "l", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnBothForms(c.xml, [&](CXMLNode* root) {
            // Start the cursor on the first child, so a negative position shows it is left alone.
            ASSERT_NE(root->GetFirstChild(), nullptr);
            ExpectMark(root->ChildNamed(QString::fromUtf8(c.search), c.position), c.expectedMark);
            ExpectMark(root->GetNextChild(), c.nextMark);
        });
    }
}

TEST_F(XmlTest, AddAttrKeepsThePlaceOfAnExistingName)
{
    CXMLParser* p = NewParser();
    CXMLNode* root = p->Create(QStringLiteral("R"));
    root->AddAttr(QStringLiteral("a"), QStringLiteral("1"));
    root->AddAttr(QStringLiteral("b"), QStringLiteral("2"));
    root->AddAttr(QStringLiteral("c"), QStringLiteral("3"));
    ASSERT_EQ(root->AddAttr(QStringLiteral("a"), QStringLiteral("9")), 0);
    // A value changed through the attribute object must show up in the document just as one set
    // through AddAttr does.
    root->FindAttr(QStringLiteral("b"))->SetValue(QStringLiteral("8"));
    // Names alike in length and ends, new or set again.
    root->AddAttr(QStringLiteral("axb"), QStringLiteral("4"));
    // axb and ayb differ only in the middle letter, so a comparison that looked just at length,
    // first and last character would take this for a new value of axb.
    root->AddAttr(QStringLiteral("ayb"), QStringLiteral("5"));
    // The number replaces the 4 that was set as a string, and axb stays in front of ayb: both ways
    // of adding share the rule about places.
    root->AddNumberAttr(QStringLiteral("axb"), 6);
    QByteArray printed;
    ASSERT_EQ(p->Print(printed), 0);
    EXPECT_TRUE(printed.contains("<R a=\"9\" b=\"8\" c=\"3\" axb=\"6\" ayb=\"5\"/>")) << printed.constData();
}

// The value's bytes as the document holds them, the same whether built or loaded, and after a
// new value is set.
TEST_F(XmlTest, Utf8ValueGivesTheValueBytes)
{
    OnBothForms("<R a=\"-12 \xC3\xA9&amp;&lt;&quot;\" e=\"\"/>", [](CXMLNode* root) {
        // The entities are decoded while é remains two bytes, so the view holds the bytes of the
        // value and not the escaped form found in the file.
        EXPECT_EQ(root->FindAttr(QStringLiteral("a"))->Utf8Value(), std::string_view("-12 \xC3\xA9&<\""));
        EXPECT_TRUE(root->FindAttr(QStringLiteral("e"))->Utf8Value().empty());
        root->FindAttr(QStringLiteral("a"))->SetValue(QStringLiteral("7"));
        // The view is fetched again after the change; nothing here relies on an earlier view
        // outliving SetValue.
        EXPECT_EQ(root->FindAttr(QStringLiteral("a"))->Utf8Value(), std::string_view("7"));
    });
}

TEST_F(XmlTest, GetTextFollowsTheTwoCallProtocol)
{
    OnBothForms("<R><T>abc</T><E/><C><!-- note -->xyz</C><K><I/>late</K></R>", [](CXMLNode* root) {
        CXMLNode* t = root->FindElement(QStringLiteral("T"));
        // The size is preset to a value that no call should give back, so a call that forgets to
        // write it is noticed.
        uint32_t size = 99;
        // Without a buffer the call only reports the room needed: three characters and the closing
        // zero make 4, both as the result and in size.
        EXPECT_EQ(t->GetText(nullptr, &size), 4);
        EXPECT_EQ(size, 4u);
        char buffer[4] = {'x', 'x', 'x', 'x'};
        // With a buffer, size is also an input and states the buffer's capacity; the 4 left by the
        // first call is just what this buffer holds.
        EXPECT_EQ(t->GetText(buffer, &size), 4);
        EXPECT_STREQ(buffer, "abc");
        // A buffer smaller than the text gets what fits, never more.
        char small[3] = {'x', 'x', 'x'};
        // The capacity is 3, so two characters and the closing zero are written. The result and
        // size still give the full 4, which lets a caller see that the text was cut.
        size = sizeof small;
        EXPECT_EQ(t->GetText(small, &size), 4);
        EXPECT_STREQ(small, "ab");
        EXPECT_EQ(size, 4u);

        size = 99;
        // An element without a text reports 0 and not 1: no closing zero is counted when there is
        // no text.
        EXPECT_EQ(root->FindElement(QStringLiteral("E"))->GetText(nullptr, &size), 0);
        EXPECT_EQ(size, 0u);
        // A comment before the text is skipped; an element before it means no text.
        EXPECT_EQ(root->FindElement(QStringLiteral("C"))->GetText(), QByteArray("xyz"));
        size = 99;
        EXPECT_EQ(root->FindElement(QStringLiteral("K"))->GetText(nullptr, &size), 0);
        EXPECT_EQ(size, 0u);

        // The text in place says the same.
        EXPECT_EQ(t->TextView(), std::string_view("abc"));
        EXPECT_TRUE(root->FindElement(QStringLiteral("E"))->TextView().empty());
        EXPECT_EQ(root->FindElement(QStringLiteral("C"))->TextView(), std::string_view("xyz"));
        EXPECT_TRUE(root->FindElement(QStringLiteral("K"))->TextView().empty());
    });
}

TEST_F(XmlTest, ElementTextBytesPassUnconverted)
{
    // A device name in the single-byte code page: é is the byte E9, not valid UTF-8.
    const QByteArray narrow("Caf\xE9 & <Bar>");
    // The text goes in as bytes and has to come out as the same bytes. A conversion through
    // QString would replace the lone E9, so neither saving nor loading may make one.
    const QString path = m_folders.Path(QStringLiteral("narrow.xml"));
    {
        CXMLParser* p = NewParser();
        CXMLNode* root = p->Create(QStringLiteral("Device"));
        CXMLNode* name = root->AddChild(QStringLiteral("Name"));
        ASSERT_EQ(name->SetText("first"), 0);
        ASSERT_EQ(name->SetText(narrow), 0); // replaces, never adds a second text
        ASSERT_EQ(p->SaveFile(path), 0);
    }
    const QByteArray file = CTestFolders::ReadFile(path);
    // Only the markup characters are escaped; the byte E9 stands in the file as it was given. That
    // first is missing here follows from the replacement.
    EXPECT_TRUE(file.contains("<Name>Caf\xE9 &amp; &lt;Bar&gt;</Name>")) << file.constData();
    CXMLParser* p = NewParser();
    CXMLNode* root = nullptr;
    ASSERT_EQ(p->Load(path, &root), 0);
    EXPECT_EQ(root->FindElement(QStringLiteral("Name"))->GetText(), narrow);
}

TEST_F(XmlTest, LongValuesAndNamesAreNeverCut)
{
    // The value of 3000 characters and the name of 401 are meant to run past any buffer of fixed
    // size on the way in or out. The name is also used for a search, so a cut made before
    // comparing would show too.
    const QString longValue(3000, u'v');
    const QString longName = QStringLiteral("N") + QString(400, u'n');
    CXMLParser* p = NewParser();
    CXMLNode* root = p->Create(QStringLiteral("R"));
    root->AddChild(longName)->AddAttr(QStringLiteral("a"), longValue);
    root->AddChild(QStringLiteral("B"))->AddAttr(QStringLiteral("a"), QStringLiteral("second"));
    CXMLNode* found = root->FindElement(longName);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetName(), longName);
    // Two values read one after the other are both kept.
    const QString first = found->FindAttr(QStringLiteral("a"))->GetValue();
    const QString second = root->FindElement(QStringLiteral("B"))->FindAttr(QStringLiteral("a"))->GetValue();
    EXPECT_EQ(first, longValue);
    EXPECT_EQ(second, QStringLiteral("second"));
}

TEST_F(XmlTest, LargeDocumentsKeepEveryElementAndAttribute)
{
    // More wrappers than any fixed table would hold: nothing may be dropped silently.
    constexpr int kChildren = 20000;
    const QString path = m_folders.Path(QStringLiteral("large.xml"));
    {
        CXMLParser* p = NewParser();
        CXMLNode* root = p->Create(QStringLiteral("Project"));
        for (int i = 0; i < kChildren; ++i) {
            CXMLNode* c = root->AddChild(QStringLiteral("Rule"));
            // The index is printed with a failure, since it tells at which element a limit was
            // hit.
            ASSERT_NE(c, nullptr) << i;
            ASSERT_EQ(c->AddAttr(QStringLiteral("Id"), QString::number(i)), 0);
            ASSERT_EQ(c->AddAttr(QStringLiteral("On"), QStringLiteral("1")), 0);
        }
        ASSERT_EQ(p->SaveFile(path), 0);
    }
    CXMLParser* p = NewParser();
    CXMLNode* root = nullptr;
    ASSERT_EQ(p->Load(path, &root), 0);
    int count = 0;
    int attributes = 0;
    // The bounds on both counters end a walk that would never finish, for instance when a cursor
    // falls back to the start. Such a walk stops at kChildren + 1 and then fails the comparison
    // below instead of hanging the test.
    for (CXMLNode* c = root->GetFirstChild(); c && count <= kChildren; c = root->GetNextChild()) {
        for (CXMLNodeAttr* a = c->GetFirstAttr(); a && attributes <= 2 * kChildren; a = c->GetNextAttr())
            ++attributes;
        // Each Id equals the position at which it was written, so this checks the order as well as
        // the number. The lookup comes after the attribute walk has ended, because it moves the
        // cursor that the walk uses.
        ASSERT_EQ(c->FindAttr(QStringLiteral("Id"))->GetValue().toInt(), count);
        ++count;
    }
    EXPECT_EQ(count, kChildren);
    EXPECT_EQ(attributes, 2 * kChildren);
    // FreeNodes comes last, and none of the nodes handed out before is used after it.
    EXPECT_EQ(p->FreeNodes(root), 0);
}

TEST_F(XmlTest, LoadReportsTheLibraryCodes)
{
    struct LoadCase {
        const char* name;
        const char* file; // null: no file at all
        int code;
    };
    // Errors found by tinyxml2 come back as its own error number made negative, so 0 stays free
    // for success. A file that parses but has no root element is not an error to tinyxml2 and has
    // a code of the layer.
    const LoadCase cases[] = {
        {"missing file", nullptr, -tinyxml2::XML_ERROR_FILE_NOT_FOUND},
        {"empty file", "", -tinyxml2::XML_ERROR_EMPTY_DOCUMENT},
        {"white space only", "  \r\n", -tinyxml2::XML_ERROR_EMPTY_DOCUMENT},
        {"mismatched element", "<a><b></a>", -tinyxml2::XML_ERROR_MISMATCHED_ELEMENT},
        {"no root element", "<?xml version=\"1.0\"?>\r\n<!-- nothing -->", kXmlNoRoot},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CXMLParser* p = NewParser();
        // A document loaded before goes with a failed load, and with it the current document.
        CXMLNode* first = nullptr;
        ASSERT_EQ(p->Parse("<Before/>", &first), 0);
        const QString path = c.file ? m_folders.WriteFile(QStringLiteral("load.xml"), c.file)
                                    : m_folders.Path(QStringLiteral("none.xml"));
        // The root is set to a pointer that is not null, so the check below proves that a failed
        // Load clears it and does not merely leave it alone.
        CXMLNode* root = reinterpret_cast<CXMLNode*>(&root);
        EXPECT_EQ(p->Load(path, &root), c.code);
        EXPECT_EQ(root, nullptr);
        // The failed Load must not leave the earlier document current, or the SaveFile that
        // follows would write old content under a new name.
        EXPECT_FALSE(p->HasDocument());
        EXPECT_EQ(p->SaveFile(m_folders.Path(QStringLiteral("out.xml"))), kXmlNoDocument);
        CXMLParser_Release(p);
    }
    // The same codes from memory.
    CXMLParser* p = NewParser();
    CXMLNode* root = nullptr;
    EXPECT_EQ(p->Parse(QByteArray(), &root), -tinyxml2::XML_ERROR_EMPTY_DOCUMENT);
    EXPECT_EQ(p->Parse("<a><b></a>", &root), -tinyxml2::XML_ERROR_MISMATCHED_ELEMENT);
}

TEST_F(XmlTest, SaveFileCodes)
{
    CXMLParser* p = NewParser();
    QByteArray out;
    EXPECT_EQ(p->Print(out), kXmlNoDocument);
    EXPECT_EQ(p->SaveFile(m_folders.Path(QStringLiteral("x.xml"))), kXmlNoDocument);
    ASSERT_NE(p->Create(QStringLiteral("R")), nullptr);
    // Missing folders are not created; the save fails with the library's code for a file that
    // could not be opened.
    EXPECT_EQ(p->SaveFile(m_folders.Path(QStringLiteral("no/such/folder/x.xml"))),
              -tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED);
}

TEST_F(XmlTest, SixteenParsersAtMost)
{
    std::vector<CXMLParser*> parsers;
    for (int i = 0; i < kXmlMaxParsers; ++i)
        parsers.push_back(NewParser());
    EXPECT_EQ(CXMLParser_New(), nullptr);
    // A parser from the middle is released, so the freed place must be found again wherever it
    // lies and not just at the end.
    EXPECT_EQ(CXMLParser_Release(parsers[5]), 0);
    CXMLParser* again = CXMLParser_New();
    EXPECT_NE(again, nullptr);
    // The release made room for exactly one parser, and that one has taken it.
    EXPECT_EQ(CXMLParser_New(), nullptr);
    // A pointer that names no live parser is ignored rather than freed twice.
    CXMLParser_Release(again);
    EXPECT_EQ(CXMLParser_Release(again), -1);
}

TEST_F(XmlTest, SixteenDocumentsAtMostAndAFullTableKeepsTheCurrentOne)
{
    CXMLParser* p = NewParser();
    // Each Parse adds a document and makes it the current one, while the earlier ones keep their
    // places in the table until the parser is released.
    for (int i = 0; i < kXmlMaxDocuments; ++i) {
        CXMLNode* root = nullptr;
        ASSERT_EQ(p->Parse(QByteArray("<Doc n='") + QByteArray::number(i) + "'/>", &root), 0) << i;
    }
    CXMLNode* root = reinterpret_cast<CXMLNode*>(&root);
    // A full table is reported without touching the current document. This differs from a Load
    // that fails on its content, after which the parser has no document.
    EXPECT_EQ(p->Parse("<Doc n='extra'/>", &root), kXmlDocumentTableFull);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(p->Create(QStringLiteral("Other")), nullptr);
    QByteArray printed;
    ASSERT_EQ(p->Print(printed), 0);
    // The documents are numbered from 0, so the last of the sixteen is 15. The quotes have changed
    // because the layer prints double ones.
    EXPECT_TRUE(printed.contains("<Doc n=\"15\"/>")) << printed.constData();

    // The table is shared: another parser finds it full too, until the first is released.
    CXMLParser* other = NewParser();
    EXPECT_EQ(other->Create(QStringLiteral("Other")), nullptr);
    CXMLParser_Release(p);
    // Releasing the first parser gives back the places of all its documents, not only that of the
    // current one.
    EXPECT_NE(other->Create(QStringLiteral("Other")), nullptr);
}

TEST_F(XmlTest, FreeNodesKeepsTheDocumentAndReleaseOfAllFreesEverything)
{
    CXMLParser* p = NewParser();
    CXMLNode* root = p->Create(QStringLiteral("R"));
    root->AddChild(QStringLiteral("A"))->AddAttr(QStringLiteral("x"), QStringLiteral("1"));
    // This asks for the child and its attribute once more, so that both have been handed out
    // before FreeNodes runs.
    root->GetFirstChild()->GetFirstAttr();
    EXPECT_EQ(p->FreeNodes(nullptr), 0);
    QByteArray printed;
    ASSERT_EQ(p->Print(printed), 0);
    EXPECT_TRUE(printed.contains("<A x=\"1\"/>"));

    // Counting starts at 1 because p is still alive and takes one of the places.
    for (int i = 1; i < kXmlMaxParsers; ++i) {
        CXMLParser* q = NewParser();
        q->Create(QStringLiteral("Q"))->AddChild(QStringLiteral("C"));
    }
    EXPECT_EQ(CXMLParser_New(), nullptr);
    EXPECT_EQ(CXMLParser_Release(nullptr), 0);
    // The full number of parsers is made again, each with a document. A parser or document left
    // behind by the release would use up a place in its table, and one of the later calls would
    // return null.
    for (int i = 0; i < kXmlMaxParsers; ++i) {
        CXMLParser* q = NewParser();
        ASSERT_NE(q, nullptr);
        ASSERT_NE(q->Create(QStringLiteral("Again")), nullptr);
    }
}

} // namespace
