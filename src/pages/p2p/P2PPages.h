#pragma once
// The peer-to-peer pages of the settings form.

// Sets the rule dialog the map opens; the one registration call runs it at start.
void RegisterP2PPages();
