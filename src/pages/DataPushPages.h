#pragma once
// The pages that say where a configuration's data goes: the data-logging FTP servers, the tag
// push's server connection and the message push targets.

void RegisterDataPushPages();
