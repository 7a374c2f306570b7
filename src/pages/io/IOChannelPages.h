#pragma once
// Makes the I/O page of the settings tree reachable: its maker is registered for the item "I/O".

void RegisterIOChannelPages();
