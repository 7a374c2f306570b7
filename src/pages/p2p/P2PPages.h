#pragma once
// The peer-to-peer pages of the settings form.

// Makes the rule map the settings form shows on its "Peer-to-Peer" tab and sets the rule dialog
// the map opens; the one registration call runs it at start.
void RegisterP2PPages();
