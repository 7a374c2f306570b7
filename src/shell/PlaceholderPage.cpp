/*
 * Shows a bold title at the top of a white page. The label itself holds the title, so Title and
 * SetTitle work on its text, which is trimmed on the way in.
 */
#include "PlaceholderPage.h"

#include "AppResources.h"

#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QVBoxLayout>

CPlaceholderPage::CPlaceholderPage(const QString& title, QWidget* parent)
    : CSettingPage(parent)
    , m_title(new QLabel(title.trimmed(), this))
{
    setObjectName(QStringLiteral("PlaceholderPage"));
    QFont font = GetSmallFont();
    font.setBold(true);
    m_title->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(m_title);
    // The stretch takes the spare height and so keeps the title at the top.
    layout->addStretch(1);
}

QString CPlaceholderPage::Title() const
{
    return m_title->text();
}

void CPlaceholderPage::SetTitle(const QString& title)
{
    m_title->setText(title.trimmed());
}

void CPlaceholderPage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
}
