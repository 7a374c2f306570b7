#include "ConfigXmlDocument.h"

#include "ModelProfiles.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"
#include "XmlChildren.h"

namespace {

// The product id as the model table writes it ("0x%x"), whatever case the file used.
QString ProductIdText(const QString& stored)
{
    const QString text = stored.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        const uint value = text.mid(2).toUInt(&ok, 16);
        if (ok && value <= 0xFFFFu)
            return QString::asprintf("0x%x", value);
    }
    return text;
}

} // namespace

CConfigXmlDocument::CConfigXmlDocument(const QString& path)
    : m_parser(CXMLParser_New())
{
    if (m_parser && m_parser->Load(path, &m_root) != 0)
        m_root = nullptr;
}

CConfigXmlDocument::~CConfigXmlDocument()
{
    if (m_parser)
        CXMLParser_Release(m_parser);
}

QString CConfigXmlDocument::AttrText(CXMLNode* node, const QString& name)
{
    CXMLNodeAttr* attr = node ? node->FindAttr(name) : nullptr;
    return attr ? attr->GetValue() : QString();
}

CXMLNode* CConfigXmlDocument::SystemInformation() const
{
    return FirstChildNamed(FirstChildNamed(m_root, QStringLiteral("Product")), QStringLiteral("SystemInformation"));
}

QString CConfigXmlDocument::Model() const
{
    CXMLNode* system = SystemInformation();
    if (!system)
        return {};
    // The cellular heads' model files have only a cellular product id, so their files carry an
    // empty "ModHwId" beside "cModHwId".
    QString id = AttrText(system, QStringLiteral("ModHwId")).trimmed();
    if (id.isEmpty())
        id = AttrText(system, QStringLiteral("cModHwId"));
    return FindModelNameByProductId(ProductIdText(id));
}

QString CConfigXmlDocument::Version() const
{
    return AttrText(m_root, QStringLiteral("ConfigVersion"));
}
