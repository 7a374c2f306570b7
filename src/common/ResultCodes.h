#pragma once
// The result codes of the program's own helpers: 0 for success, E_FAIL (the value the Windows
// build used) for failure, so results stored or compared by callers keep their meaning.

#include <cstdint>

inline constexpr int32_t S_OK = 0;
// The rule engine's C header defines E_FAIL as a macro of the same value; whichever header comes
// first provides it.
#ifndef E_FAIL
inline constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
#define PLEXARO_E_FAIL_DEFINED 1
#endif
