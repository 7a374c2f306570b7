#pragma once
// The "Tag Selection" page of tag push: the engineer picks a module (every slot or one) and an
// I/O type, ticks the tags the device pushes to its OPC servers and sets their description and
// push criteria in place. It holds the seventeen tag-push tag lists and shows the one of the
// chosen type. The settings tree makes it with no configuration and hands it over after its
// window exists.

#include "ConfigPage.h"

#include <QColor>

#include <vector>

class CTagSelection;
class CVOPCBasePage;

class CVOPCTagSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 158;
    static inline const QColor kFrameColour{209, 230, 231};

    CVOPCTagSetting();

    CTagSelection* Selection() const { return m_selection; }

protected:
    bool BuildPage() override;
    void LoadPage() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the tag lists stand: below the type list, 10 pixels in from the other edges.
    QRect PagesArea() const;

    CTagSelection* m_selection = nullptr;
};
