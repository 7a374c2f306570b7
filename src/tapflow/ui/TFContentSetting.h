#pragma once
// The content editor of the TCP/UDP message, e-mail and SNMP trap pages: 200 characters, or 100
// in UNICODE, where the counter shows two per character. Owners whose messages lack a send mode
// hide its radio.

#include "TFContentSettingBase.h"

class CTFContentSetting : public CTFContentSettingBase {
    Q_OBJECT
public:
    explicit CTFContentSetting(QWidget* parent = nullptr) : CTFContentSettingBase(parent) {}

    // The text first, then the mode (one outside 0-2 leaves the radios), then ApplySendMode.
    void SetContent(const TFMessageContent& content) override;
    // The radios only turn invisible; the ASCII radio stays selected.
    void HideHexOption();
    void HideUnicodeAndHexOptions();

protected:
    Limits CurrentLimits() const override;
};
