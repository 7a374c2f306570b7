// The rule engine's configuration file as the controller's engine reads it: the tree loader,
// the four sections, and two rule cycles of whatever loaded, then the reset.

#include "FuzzSupport.h"

#include "TapflowEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString path = fuzz::WriteWorkFile(QStringLiteral("OV_CFG.xml"), bytes);
    mxml_node_t* tree = TF_LoadConfigFile(QFile::encodeName(path).constData());
    if (tree) {
        if (TF_ParseConfig(tree) == 0 && TF_IsLoaded()) {
            TF_RunCycle();
            TF_RunCycle();
        }
        TF_FreeConfigTree(tree);
    }
    TF_Reset();
    return 0;
}
