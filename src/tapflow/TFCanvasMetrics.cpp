/*
 * Derives the column and row positions of the rule canvas from its size in one pass, so Compute
 * has to run again after either size field changes, or the other fields keep the old layout.
 */
#include "TFCanvasMetrics.h"

#include <cstdlib>

void TFCanvasMetrics::Compute()
{
    const int32_t w = canvasWidth;
    const int32_t h = canvasHeight;
    const int32_t b = (w - 197) / 4;
    // At 990 x 600, b is 198 and c is -75; subtracting the negative c moves the gate columns
    // right, so gateColumn1X is 198 + 75 + 25 = 298.
    const int32_t c = static_cast<int32_t>((b - 48.0) * -0.5);
    const int32_t f = (h - 60) / 24;
    const int32_t g = (h - 16 * f - 60) / 17;
    const int32_t e = static_cast<int32_t>((h - 30 - 240.0) / 9.0 + 1.0 + 30.0 + 15.0 - 2.0);
    const int32_t hOffset = std::abs(e - (2 * g + 30) - f) + 1;
    const int32_t y = g + 30 + h / 2 - static_cast<int32_t>(f * -0.5) - hOffset;

    actionColumnX = w - 172;
    actionColumnWidth = 172;
    actionColumnHalfX = static_cast<int32_t>((w - 172) * 0.5);
    rightMarginX = w - 98;
    gateColumnWidth = b;
    gateColumn1X = b - c + 25;
    gateColumn2X = 2 * b - c + 5;
    layer3OutputX = 3 * b - 15 - c;
    busX = w - 242;
    thenJoinOffset = e;
    outputBusX = w - 242;
    bandCenterY = y;
    actionEntryX = w - 176;
    bandCenterY2 = y;
    switchLeftX = w - 230;
    bandLabelY = y - 18;
    switchWidth = 44;
    switchHeight = 32;
    actionYOffset = hOffset;
    elseRowOffset = 42;
}

const TFCanvasMetrics& TFDefaultCanvasMetrics()
{
    static const TFCanvasMetrics metrics;
    return metrics;
}
