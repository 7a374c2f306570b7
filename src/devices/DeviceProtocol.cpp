/*
 * Turns a product id into its hexadecimal text, looks up the model name and picks the protocol tag
 * from it.
 */
#include "DeviceProtocol.h"

#include "K3100Protocol.h"
#include "K7600Protocol.h"
#include "ModelProfiles.h"

std::unique_ptr<CDeviceProtocol> MakeDeviceProtocol(uint16_t productId)
{
    const QString model = FindModelNameByProductId(QString::asprintf("0x%x", productId));
    if (!model.isEmpty() && IsK3100Model(model))
        return std::make_unique<CK3100Protocol>();
    return std::make_unique<CK7600Protocol>();
}
