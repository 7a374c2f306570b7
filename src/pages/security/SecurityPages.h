#pragma once
// Makes the pages of the security area of the settings tree reachable: their makers are
// registered for their items.

void RegisterSecurityPages();
