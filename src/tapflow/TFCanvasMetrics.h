#pragma once
// The rule canvas's layout record: the canvas size and the columns and offsets every rule and
// item places itself by. The rule property owns one; its rules and items point to it, so a new
// canvas size reaches them all at once.

#include <cstdint>

struct TFCanvasMetrics {
    static constexpr int32_t kDefaultWidth = 990;
    static constexpr int32_t kDefaultHeight = 600;

    TFCanvasMetrics() { Compute(); }
    TFCanvasMetrics(int32_t height, int32_t width) : canvasHeight(height), canvasWidth(width) { Compute(); }

    // Fields 3 to 22 from the canvas size. Divisions truncate toward zero, and so do the steps
    // taken in double precision, as the device's editor lays the canvas out.
    void Compute();

    int32_t canvasHeight = kDefaultHeight;
    int32_t canvasWidth = kDefaultWidth;
    int32_t actionColumnX = 0;
    int32_t actionColumnWidth = 0;
    int32_t actionColumnHalfX = 0;
    int32_t rightMarginX = 0;
    int32_t gateColumnWidth = 0;
    int32_t gateColumn1X = 0;
    int32_t gateColumn2X = 0;
    int32_t layer3OutputX = 0;
    int32_t busX = 0;
    int32_t thenJoinOffset = 0;
    int32_t outputBusX = 0;
    int32_t bandCenterY = 0;
    int32_t actionEntryX = 0;
    int32_t bandCenterY2 = 0;
    int32_t switchLeftX = 0;
    int32_t bandLabelY = 0;
    int32_t switchWidth = 0;
    int32_t switchHeight = 0;
    int32_t actionYOffset = 0;
    int32_t elseRowOffset = 0;
};

// The record an item without a page lays itself out by: the 990 x 600 canvas.
const TFCanvasMetrics& TFDefaultCanvasMetrics();
inline const TFCanvasMetrics& TFMetricsOr(const TFCanvasMetrics* metrics)
{
    return metrics ? *metrics : TFDefaultCanvasMetrics();
}
