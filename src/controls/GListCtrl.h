#pragma once
// The log pane's list: a plain report list that paints each frame into an off-screen image on a
// white ground and copies it to the rows' area below the header, so scrolling never flickers.

#include "ListCtrl.h"

class CGListCtrl : public CListCtrl
{
    Q_OBJECT
public:
    explicit CGListCtrl(QWidget* parent = nullptr);
    ~CGListCtrl() override;

protected:
    // Draws the rows' cells through their delegates into the image, then copies it.
    void paintEvent(QPaintEvent* event) override;
};
