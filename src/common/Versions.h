#pragma once
// Comparison of dotted version texts ("1.2.3") of configuration files and model profiles.

#include <QString>

// 0 equal; 1 first newer; -1 first older, or either text empty or with fewer than three parts;
// 2 different while the first's third number is even and not 0 (a layout the other side cannot
// read). The parts compared are the first version's; parts the second lacks read as 0.
int CompareVersionStrings(const QString& first, const QString& second);
