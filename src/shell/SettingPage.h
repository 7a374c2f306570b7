#pragma once
// Common base of the pages the settings tree and the settings form host: a child window that its
// host creates from a page template, places and destroys. Enter and Escape never close a page.

#include <QWidget>

class CSettingPage : public QWidget {
    Q_OBJECT
public:
    explicit CSettingPage(QWidget* parent = nullptr) : QWidget(parent) {}

    // Makes the page a child of the parent and builds it from its template; false when it could
    // not be built. The template id names the page's layout among the program's own pages.
    virtual bool Create(int templateId, QWidget* parent);
    int TemplateId() const { return m_templateId; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_templateId = 0;
};

// Whether the key event is Enter or Escape, which hosts swallow so an embedded page stays open.
bool IsEnterOrEscape(const QKeyEvent* event);
