#pragma once
// The settings pane on the right of the main window; the setting pages are hosted here.

#include <QWidget>

class CSettingForm : public QWidget {
    Q_OBJECT
public:
    explicit CSettingForm(QWidget* parent = nullptr) : QWidget(parent) {}
};
