/*
 * Translates the Modbus master's codes between their stored and XML forms, and works out register
 * counts and addresses. Each pair of code conversions shares one array, so both directions agree
 * by construction.
 */
#include "ModbusMasterCodes.h"

#include "NarrowText.h"

#include <arpa/inet.h>

namespace {

// The order is the mapping: the index plus 1 is the pointType here, and the plain index is the
// irType in the array below. Reordering either changes what XML values mean.
constexpr uint16_t kFunctionIds[] = {kReadCoilStatusId, kReadInputStatusId, kReadHoldingRegistersId,
                                     kReadInputRegistersId};
constexpr uint16_t kRegisterKinds[] = {kRegisterKindWord, kRegisterKindFloat, kRegisterKindBool, kRegisterKindDword};

} // namespace

uint16_t FunctionTextIdFromPointType(int pointType)
{
    return pointType >= 1 && pointType <= 4 ? kFunctionIds[pointType - 1] : 0;
}

int PointTypeFromFunctionTextId(uint16_t textId)
{
    for (int i = 0; i < 4; ++i) {
        if (kFunctionIds[i] == textId)
            return i + 1;
    }
    return 0;
}

uint16_t RegisterKindFromIrType(int irType)
{
    return irType >= 0 && irType <= 3 ? kRegisterKinds[irType] : 0;
}

int IrTypeFromRegisterKind(uint16_t kind)
{
    for (int i = 0; i < 4; ++i) {
        if (kRegisterKinds[i] == kind)
            return i;
    }
    return -1;
}

void ComputeModbusRegisterQuantity(uint16_t functionTextId, uint16_t registerKind, uint16_t length, uint16_t& quantity)
{
    const bool registers = functionTextId == kReadHoldingRegistersId || functionTextId == kReadInputRegistersId;
    const bool wide = registerKind == kRegisterKindFloat || registerKind == kRegisterKindDword;
    // An odd length rounds up, so 5 registers of a wide kind give 3. Coil and input status reads
    // keep their length whatever the kind.
    quantity = registers && wide ? static_cast<uint16_t>(length / 2 + length % 2) : length;
}

uint32_t ParseMasterAddress(const QString& text)
{
    const QByteArray narrow = ToNarrow(text.trimmed());
    in_addr address{};
    if (narrow.isEmpty() || inet_pton(AF_INET, narrow.constData(), &address) != 1)
        return 0xFFFFFFFFu;
    return ntohl(address.s_addr);
}
