#pragma once
// The shell's own pictures, drawn at first use: the toolbar strip (nine 32 x 32 pictures in
// button order), the tree state images, the maker's logo, the program icon and the icons of the
// two tree buttons.

#include <QIcon>
#include <QPixmap>

inline constexpr int kToolbarPictureCount = 9;
inline constexpr QColor kPanelColor{24, 131, 126};

// Picture index of the toolbar: New, Open, Save, Search, Web Console, Add Configuration, Add
// from File, Save to File, Delete. A blank picture outside that range.
QPixmap ToolbarPicture(int index);
// State images of the trees: 4 setting item, 5 device, 6 configuration, 11 device not answering.
QIcon TreeStateImage(int index);
// The logo at the settings form's top right, 66 x 24.
QPixmap LogoPicture();
QIcon ProgramIcon();
QIcon DeviceLibraryIcon();
QIcon ConfigLibraryIcon();
