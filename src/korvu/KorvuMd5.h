#pragma once
// MD5 of RFC 1321: one call for a whole buffer, and the piecewise form whose state lives in the
// caller's KorvuMd5Context, for a total length known before the data.

#include "Korvu.h"

#include <cstddef>
#include <cstdint>

namespace korvu {

void Md5Digest(const uint8_t* data, size_t length, uint8_t* digest);

void Md5Init(KorvuMd5Context* context);
void Md5SetLength(KorvuMd5Context* context, uint32_t* index, uint32_t length);
void Md5Update(KorvuMd5Context* context, uint32_t* index, const uint8_t* data, uint32_t length);
void Md5Final(KorvuMd5Context* context, uint8_t* digest);

} // namespace korvu
