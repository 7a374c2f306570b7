// The ".cfg" container a user opens: the byte check, then the file check as the configuration
// import calls it (a working copy in the private temporary folder) and in place. A sound header
// form must give its data as the working file.

#include "FuzzSupport.h"

#include "CfgFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray inner;
    const CfgForm form = CheckCfgBytes(bytes, &inner);
    if (form == CfgForm::Crc16) {
        // Written again, the container is the same up to its data's end, with the data marker that
        // the check does not require of older files.
        constexpr qsizetype kHeader = 18; // "CC16", 2 as u32, the CRC, "CNFG", the data length
        QByteArray read = bytes.left(kHeader + inner.size());
        read.replace(10, 4, "CNFG");
        if (MakeCfgContainer(inner) != read)
            std::abort();
    }

    const QString path = fuzz::WriteWorkFile(QStringLiteral("Input.cfg"), bytes);
    (void)StartsWithCfgHeader(path);
    QString working;
    const bool sound = VerifyCfgFile(path, false, &working);
    if (fuzz::ReadWorkFile(path) != bytes)
        std::abort(); // the chosen file is never modified
    if (sound && (form == CfgForm::Crc16 || form == CfgForm::Md5) && fuzz::ReadWorkFile(working) != inner)
        std::abort();
    if (!working.isEmpty() && working != path)
        QFile::remove(working);
    (void)VerifyCfgFile(path, true, &working);
    return 0;
}
