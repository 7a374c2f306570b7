#pragma once
// A single-line edit for a date (or date and time) typed as free text. Leaving the field, and
// setting the text while the field has no focus, rewrite a text the date value reads in the
// display format; any other text stays as typed. An optional drop button beside the edit opens
// a calendar popup whose day, "Today" or "None" is written back.

#include "MiniCalendarCtrl.h"
#include "OleDateTimeEx.h"

#include <QLineEdit>
#include <QPointer>

class CFPSDateTimeButtonCtrl;
class CFPSDateTimePopupCtrl;

class CFPSDateTimeCtrl : public QLineEdit {
    Q_OBJECT
public:
    explicit CFPSDateTimeCtrl(QWidget* parent = nullptr);
    ~CFPSDateTimeCtrl() override;

    QString GetDisplayFormat() const { return m_strDisplayFormat; }
    // The shown text is not rewritten.
    void SetDisplayFormat(const QString& format) { m_strDisplayFormat = format; }
    uint32_t GetParseFlags() const { return m_dwParseFlags; }
    void SetParseFlags(uint32_t flags) { m_dwParseFlags = flags; }
    void SetHourMode(int mode) { m_nHourMode = mode; }
    void SetPmThreshold(int hour) { m_nPmThreshold = hour; }
    // The text read as a date; status not valid when it is none.
    COleDateTimeEx GetDateTime() const;
    // An invalid value empties the edit.
    void SetDateTime(const COleDateTime& value);
    // Takes effect only before the first event the control receives.
    void SetShowDropButton(bool show) { m_bShowDropButton = show; }
    void SetCalendarStyle(uint32_t style) { m_dwCalendarStyle = style; }
    void SetSpecialDaysCallback(SpecialDaysCallback callback) { m_pfnSpecialDays = callback; }
    // Takes the place of the parent's edit of that object name (its text carried over); false
    // when the parent is null or has no such widget.
    bool AttachToDlgItem(QWidget* parent, const QString& objectName);

    // The text, rewritten in the display format when it reads as a valid date.
    QString NormalizeText(const QString& text) const;
    void ShowPopup();
    void ClosePopup();
    CFPSDateTimeButtonCtrl* DropButton() const;
    CFPSDateTimePopupCtrl* Popup() const;

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTextChanged();
    void SetOwnText(const QString& text);
    void PositionDropButton();

    QString m_strDisplayFormat;
    bool m_bSettingText = false;
    uint32_t m_dwParseFlags = 0;
    int m_nHourMode = 0;
    int m_nPmThreshold = 7;
    uint32_t m_dwCalendarStyle = CFPSMiniCalendarCtrl::kTodayButton | CFPSMiniCalendarCtrl::kNoneButton;
    SpecialDaysCallback m_pfnSpecialDays = nullptr;
    bool m_bShowDropButton = false;
    bool m_bFirstMessage = true;
    QPointer<CFPSDateTimeButtonCtrl> m_pDropButton;
    QPointer<CFPSDateTimePopupCtrl> m_pPopup;
};
