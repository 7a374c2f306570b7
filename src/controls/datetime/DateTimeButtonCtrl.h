#pragma once
// The drop button beside a date/time edit: a small arrow button that opens the edit's popup.

#include <QToolButton>

class CFPSDateTimeCtrl;

class CFPSDateTimeButtonCtrl : public QToolButton {
    Q_OBJECT
public:
    CFPSDateTimeButtonCtrl(CFPSDateTimeCtrl* owner, QWidget* parent);

private:
    CFPSDateTimeCtrl* m_pOwner;
};
