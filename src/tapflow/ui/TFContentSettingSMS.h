#pragma once
// The content editor of the SMS action page: the plain mode is the GSM 7-bit alphabet, the
// character limit is the owner's (120 unless set; UNICODE takes half of it), and while the
// fixed-limit flag is set the limits are 120 and 60 whatever the character limit says.

#include "TFContentSettingBase.h"

class CTFContentSettingSMS : public CTFContentSettingBase {
    Q_OBJECT
public:
    static constexpr int kDefaultCharacterLimit = 120;

    explicit CTFContentSettingSMS(QWidget* parent = nullptr) : CTFContentSettingBase(parent) {}

    // The mode first (one outside 0-2 leaves the radios) and applied, then the text, so the
    // first count already uses the new mode.
    void SetContent(const TFMessageContent& content) override;
    // Takes effect at the next count or change of send mode.
    void SetCharacterLimit(int limit) { m_characterLimit = limit; }
    int GetCharacterLimit() const { return m_characterLimit; }
    // Takes effect at once.
    void SetFixedLimit(int flag);
    int GetFixedLimit() const { return m_fixedLimit; }

protected:
    bool BuildPage() override;
    Limits CurrentLimits() const override;

private:
    int m_characterLimit = kDefaultCharacterLimit;
    int m_fixedLimit = 0;
};
