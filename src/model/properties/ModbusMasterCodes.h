#pragma once
// The codes of the Modbus master's stored form: the read functions are kept as the ids of their
// texts and the internal-register kinds as channel kinds, while the XML carries 1-4 and 0-3.

#include <QString>

#include <cstdint>

inline constexpr uint16_t kReadCoilStatusId = 6048;
inline constexpr uint16_t kReadInputStatusId = 6049;
inline constexpr uint16_t kReadHoldingRegistersId = 6050;
inline constexpr uint16_t kReadInputRegistersId = 6051;

inline constexpr uint16_t kRegisterKindWord = 9;
inline constexpr uint16_t kRegisterKindFloat = 10;
inline constexpr uint16_t kRegisterKindBool = 12;
inline constexpr uint16_t kRegisterKindDword = 13;

// "pointType" 1 to 4 to the text id; 0 for any other value.
uint16_t FunctionTextIdFromPointType(int pointType);
// The text id to "pointType" 1 to 4; 0 (written as an empty value) for any other id.
int PointTypeFromFunctionTextId(uint16_t textId);
// "irType" 0 to 3 to the channel kind; 0 for any other value.
uint16_t RegisterKindFromIrType(int irType);
// The channel kind to "irType" 0 to 3; -1 (written as an empty value) for any other kind.
int IrTypeFromRegisterKind(uint16_t kind);

// Internal registers a profile fills: two 16-bit registers make one FLOAT or DWORD register.
void ComputeModbusRegisterQuantity(uint16_t functionTextId, uint16_t registerKind, uint16_t length, uint16_t& quantity);

// A dotted IPv4 text (first octet most significant) as the socket library reads it; an empty
// or malformed text gives 255.255.255.255.
uint32_t ParseMasterAddress(const QString& text);
