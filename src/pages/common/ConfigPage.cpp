#include "ConfigPage.h"

#include "AppResources.h"
#include "FieldBinder.h"
#include "PaneLogSink.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace {

// Labels, check boxes, radio buttons and group boxes draw no background of their own, so they
// show the page's white through; edits, lists and read-only fields take the same white.
void GiveWhiteBackground(QWidget* page, const QBrush& brush)
{
    QPalette palette = page->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Window, brush);
        palette.setBrush(group, QPalette::Base, brush);
    }
    page->setPalette(palette);
}

} // namespace

CConfigPage::CConfigPage(CDeviceConfig* config, QWidget* parent) : CSettingPage(parent), m_config(config)
{
    GiveWhiteBackground(this, PageBrush());
}

bool CConfigPage::Create(int templateId, QWidget* parent)
{
    if (!CSettingPage::Create(templateId, parent))
        return false;
    if (!m_created) {
        if (!BuildPage())
            return false;
        m_created = true;
    }
    if (m_config)
        LoadPage();
    return true;
}

void CConfigPage::SetDeviceConfig(CDeviceConfig* config)
{
    m_config = config;
    if (m_created && m_config)
        LoadPage();
}

QBrush CConfigPage::PageBrush()
{
    const QBrush shared = GetWhiteBrush();
    return shared.style() == Qt::NoBrush ? QBrush(Qt::white) : shared;
}

void CConfigPage::LoadPage()
{
    ReloadBoundFields(this);
}

void CConfigPage::KeepStandardColours(QWidget* control)
{
    // Set role by role: a palette set as a whole would still take the page's roles it leaves.
    const QPalette standard = QApplication::palette(control);
    QPalette palette = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Window, standard.brush(group, QPalette::Window));
        palette.setBrush(group, QPalette::Base, standard.brush(group, QPalette::Base));
    }
    control->setPalette(palette);
}

void CConfigPage::AddLog(const QString& text)
{
    CPaneLogSink pane;
    ILogSink& sink = m_log ? *m_log : pane;
    sink.AddLog(text);
}

void CConfigPage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), PageBrush());
}
