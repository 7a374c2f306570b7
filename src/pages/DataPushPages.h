#pragma once
// The pages that say where a configuration's data goes: the Z3100 heads' logging profiles and
// storage, the data-logging FTP servers, the tag push's server connection and the message push
// targets.

void RegisterDataPushPages();
