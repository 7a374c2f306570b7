// A configuration file the user opens, along the shell's load: the XML layer parses it, the
// model is found by the product id of Product/SystemInformation (ModHwId, else cModHwId, as
// "0x%x"), a configuration of that model reads the document and, when it loads, writes itself
// out again. The shipped model files make the table.

#include "FuzzSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"
#include "XmlChildren.h"

namespace {

QString AttrText(CXMLNode* node, const QString& name)
{
    CXMLNodeAttr* attr = node ? node->FindAttr(name) : nullptr;
    return attr ? attr->GetValue() : QString();
}

QString ModelOf(CXMLNode* root)
{
    CXMLNode* system = FirstChildNamed(FirstChildNamed(root, QStringLiteral("Product")),
                                       QStringLiteral("SystemInformation"));
    if (!system)
        return QString();
    QString id = AttrText(system, QStringLiteral("ModHwId")).trimmed();
    if (id.isEmpty())
        id = AttrText(system, QStringLiteral("cModHwId")).trimmed();
    if (id.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        const uint value = id.mid(2).toUInt(&ok, 16);
        if (ok && value <= 0xFFFFu)
            id = QString::asprintf("0x%x", value);
    }
    return FindModelNameByProductId(id);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    static const int models = LoadModelProfiles();
    static CDeviceConfigGroup* group = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group 1"));
    if (models <= 0 || !group)
        std::abort();

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CXMLParser* parser = CXMLParser_New();
    if (!parser)
        std::abort();
    CXMLNode* root = nullptr;
    if (parser->Parse(bytes, &root) == 0 && root) {
        const QString model = ModelOf(root);
        if (!model.isEmpty()) {
            CDeviceConfig* config = group->AddDeviceConfig(model);
            if (config && config->LoadXML(root, 0, 1) == 0)
                (void)config->MakeXML();
            group->RemoveDeviceConfig(config);
        }
    }
    CXMLParser_Release(parser);
    return 0;
}
