#pragma once
// The gallery's list of pictures: every page class, tab and dialog the fixture project reaches,
// once each, with the picture tool's arguments that show it.

#include <QString>

#include <vector>

class CMainFrame;

namespace galleryviews {

// One picture of the gallery.
struct View {
    QString name;    // file name without ".png"
    QString args;    // the arguments that show it
    QString caption; // what it shows
};

// The views of the project the main window holds, in tree order.
std::vector<View> ListViews(CMainFrame* frame);

} // namespace galleryviews
