#pragma once
// The lowest number of a range that no item holds yet (the id of a new message target or
// profile). The search looks at each number of the range once, so it ends even when every
// number is taken or the items hold numbers outside the range.

#include <functional>
#include <optional>
#include <vector>

// The lowest of first..last that inUse refuses; none when all are taken or the range is empty.
std::optional<int> LowestFreeNumber(int first, int last, const std::function<bool(int)>& inUse);
// The same against a list of numbers held.
std::optional<int> LowestFreeNumber(const std::vector<int>& held, int first, int last);
