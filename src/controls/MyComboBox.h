#pragma once
// A drop-down list whose list, each time it opens, is made wide enough for its longest item, so
// long entries are never cut off while the box itself stays narrow.

#include <QComboBox>

class CMyComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CMyComboBox(QWidget* parent = nullptr);
    ~CMyComboBox() override;

    // The width the list was given when it last opened (0 before the first time).
    int GetDroppedWidth() const { return m_droppedWidth; }
    // The width the list needs for the current items: the widest item text in the box's font
    // with room for a vertical scroll bar, plus the width of "0".
    int MeasureDroppedWidth() const;

    void showPopup() override;

private:
    int m_droppedWidth = 0;
};
