#pragma once
// The page shown where a setting page, the rule editor, the simulator, the peer-to-peer map or
// the deployment page is not built yet: an empty white page with the page's title, nothing else.

#include "SettingPage.h"

class QLabel;

class CPlaceholderPage : public CSettingPage {
    Q_OBJECT
public:
    explicit CPlaceholderPage(const QString& title, QWidget* parent = nullptr);

    QString Title() const;
    void SetTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
};
