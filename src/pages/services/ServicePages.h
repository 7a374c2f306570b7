#pragma once
// Makes the rule service pages reachable from their items of the settings tree.

void RegisterServicePages();
