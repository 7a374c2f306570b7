/*
 * Walks a number range upward and returns the first number the caller's test leaves free.
 */
#include "FreeNumber.h"

#include <algorithm>

std::optional<int> LowestFreeNumber(int first, int last, const std::function<bool(int)>& inUse)
{
    // The wider counter can step past last even when last is the largest int.
    for (long long n = first; n <= last; ++n) {
        if (!inUse(static_cast<int>(n)))
            return static_cast<int>(n);
    }
    return std::nullopt;
}

std::optional<int> LowestFreeNumber(const std::vector<int>& held, int first, int last)
{
    return LowestFreeNumber(first, last,
                            [&held](int n) { return std::find(held.begin(), held.end(), n) != held.end(); });
}
