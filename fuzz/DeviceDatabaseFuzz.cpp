// A project's "Device.cfg", as the device list loads it from the opened project: the XML layer
// reads the file, the device is made from its root, and a device that loads is saved again.

#include "FuzzSupport.h"

#include "Device.h"
#include "XMLNode.h"
#include "XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString folder = fuzz::WorkFolder() + QStringLiteral("/Device0");
    QDir().mkpath(folder);
    const QString path = fuzz::WriteWorkFile(QStringLiteral("Device0/Device.cfg"), bytes);
    CXMLParser* parser = CXMLParser_New();
    if (!parser)
        std::abort();
    CXMLNode* root = nullptr;
    if (parser->Load(path, &root) == 0 && root) {
        if (std::unique_ptr<CDevice> device = CDevice::FromDatabase(root))
            (void)device->SaveDatabase(folder);
    }
    CXMLParser_Release(parser);
    return 0;
}
