#pragma once
// Makes the peer-to-peer map reachable: the settings form makes it for its "Peer-to-Peer" tab.

void RegisterP2PPages();
