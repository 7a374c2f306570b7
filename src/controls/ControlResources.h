#pragma once
// The images and colours the custom controls and their owners draw with. They are drawn here
// rather than loaded, so they need no files beside the program.

#include <QColor>
#include <QIcon>
#include <QPixmap>

// Resource ids of the images below.
constexpr int IDB_HEADER_CHECK = 244;
constexpr int IDI_CONFIG_LIBRARY = 165;
constexpr int IDI_DEVICE_LIBRARY = 166;

// Colour of the title strip, the splitter bars, the device panel and its tree buttons.
QColor PanelColor();

// The header check-box strip: three 16-pixel images on the mask colour (no box, an empty box,
// a checked box).
QPixmap HeaderCheckBitmap();
QColor HeaderCheckMaskColor();

// The bitmap or icon with the given resource id; null when there is none.
QPixmap LoadControlBitmap(int id);
QIcon LoadControlIcon(int id);
