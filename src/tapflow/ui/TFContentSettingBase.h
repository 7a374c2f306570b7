#pragma once
// What the message content editors share: the embedded editor in which the engineer writes the
// text a rule action sends, with its three send modes, the live character counter, the
// within-limit flag its owner asks before storing, and Keyword Lookup, which inserts a
// placeholder at the caret as a paste would. The editors differ only in their limits and in the
// order in which SetContent applies mode and text.
//
// Owner protocol: construct; SetDeviceConfig (the live configuration, never copied); CreateOver
// the owner's placeholder; optionally hide send modes; SetContent for the item shown; GetContent
// and IsWithinLimit when the item is added or applied. The editor stores nothing itself and
// shows no messages; Enter and Escape close nothing.

#include "ConfigPage.h"
#include "TFMessageContent.h"

#include <QString>

#include <map>

class CTFContentEdit;
class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CTFContentSettingBase : public CConfigPage {
    Q_OBJECT
public:
    // The editors' layout among the program's own templates, and the owners' placeholder control.
    static constexpr int kTemplateId = 60518;
    static constexpr int kPlaceholderId = 60153;

    // Builds the editor as a child of owner with its top-left corner on the placeholder's (any
    // widget inside owner), keeping its own size, and shows it; false when it could not be built.
    bool CreateOver(QWidget* owner, const QWidget* placeholder);
    // Builds the editor as a child of owner, keeping its own size, as the next item of the
    // owner's form layout (the list pages that lay their forms out); false when it could not be
    // built.
    bool CreateInForm(QWidget* owner, QBoxLayout* form);

    // The send mode from the radios and the edit's whole text.
    void GetContent(TFMessageContent& content);
    TFMessageContent GetContent();
    virtual void SetContent(const TFMessageContent& content) = 0;
    bool IsWithinLimit() const { return m_withinLimit; }

    // Every radio click and the end of SetContent: Keyword Lookup only outside HEX, the length
    // factor and typing limit of the mode, then a recount.
    void ApplySendMode();
    // Every change of the content, also one the owner makes: the counter and the within-limit
    // flag.
    void OnContentChanged();
    // Builds the keyword menu from the configuration, tracks it at the mouse and inserts the
    // choice once it has closed.
    void OnKeywordLookup();
    // Inserts the keyword of a menu command (34768 to 77768) as a paste: it replaces the
    // selection, the caret stands after it, the typing limit holds, and the clipboard keeps it.
    void OnKeywordCommand(int commandId);

    int GetSendMode() const { return m_sendMode; }
    int GetLengthFactor() const { return m_lengthFactor; }
    // The command ids and texts of the channel items of the last keyword menu.
    const std::map<int, QString>& GetKeywordMap() const { return m_keywords; }

    QRadioButton* SendModeRadio(int mode) const;
    CTFContentEdit* ContentEdit() const { return m_edit; }
    QLabel* CounterLabel() const { return m_counter; }
    QPushButton* KeywordButton() const { return m_keywordButton; }

protected:
    explicit CTFContentSettingBase(QWidget* parent);

    struct Limits {
        int plain = 0;         // typing limit in ASCII (GSM 7-bit) and HEX
        int unicode = 0;       // typing limit in UNICODE
        int shown = 0;         // the limit the counter names
        int unicodeWithin = 0; // the most UNICODE characters that may be stored
    };
    virtual Limits CurrentLimits() const = 0;

    bool BuildPage() override;
    // The editor owns no setting: a new configuration only changes what the keyword menu lists.
    void LoadPage() override {}

    // Checks the radio of a mode 0-2 alone; any other value leaves the radios as they are.
    void SelectSendMode(int mode);
    // The mode of the checked radio, when one is.
    void ReadSendMode();
    void PutText(const QString& text);
    void SetPlainModeLabel(const QString& label);

private:
    QGroupBox* m_frame = nullptr;
    QButtonGroup* m_modes = nullptr;
    QLabel* m_counter = nullptr;
    CTFContentEdit* m_edit = nullptr;
    QPushButton* m_keywordButton = nullptr;
    int m_sendMode = kTFSendAscii;
    int m_lengthFactor = 1;
    bool m_withinLimit = true;
    std::map<int, QString> m_keywords;
};
