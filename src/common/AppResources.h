#pragma once
// The drawing objects every window shares for the whole run (two fonts and the white page
// background) and the model profile table, set up once at start and released at exit.

#include <QBrush>
#include <QFont>
#include <QString>

// Fonts from string 1028 at 24 and 12 pixels, the white brush, the skin folder, then the model
// profile table.
void InitAppResources();
// Releases the brush, the fonts and the model profile table.
void ExitAppResources();
// The drawing library needs no session here; kept for the callers that start one. Returns 0.
int StartGdiplus();

// The shared objects between InitAppResources and ExitAppResources; outside that span the
// defaults (the application font, no brush), as when creation had failed. The skin folder is
// empty until InitAppResources.
QFont GetLargeFont();
QFont GetSmallFont();
QBrush GetWhiteBrush();
QString GetSkinFolder(); // ends in '/'
