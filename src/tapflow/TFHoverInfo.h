#pragma once
// What the item under the mouse hands the rule canvas for its tooltip: where the tip belongs on
// the canvas, what it says, and which item of which rule it describes.

#include <QRect>
#include <QString>

enum TFHoverKind : int {
    kTFHoverNone = -1,
    kTFHoverCondition = 0,
    kTFHoverThen = 1,
    kTFHoverElse = 2,
};

struct TFHoverInfo {
    QRect rect;
    QString text;
    int ruleIndex = 0;
    int ownIndex = 0;
    int kind = kTFHoverNone; // a gate leaves the kind as the caller set it
};
