#pragma once
// Result codes of the program's own helpers: 0 for success, E_FAIL for any refusal. The value
// is the Windows one, so a code written to a log reads the same as on the original platform.

inline constexpr int S_OK = 0;
inline constexpr int E_FAIL = static_cast<int>(0x80004005u);
