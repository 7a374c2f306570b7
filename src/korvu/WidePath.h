#pragma once
// Wide (UTF-16) local paths of the exports, turned into the file system's UTF-8 names.

#include <string>

namespace korvu {

// False for a null path or one that is no valid UTF-16 (a lone surrogate).
bool WidePathToNative(const char16_t* path, std::string& native);

} // namespace korvu
