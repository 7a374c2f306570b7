/*
 * Supplies fixed limits of 200 and 100 characters and loads content text first, so the recount at
 * the end of ApplySendMode settles the counter and the flag for the new text in the new mode.
 */
#include "TFContentSetting.h"

#include <QRadioButton>

namespace {

constexpr int kCharacterLimit = 200;
constexpr int kUnicodeLimit = 100;

} // namespace

void CTFContentSetting::SetContent(const TFMessageContent& content)
{
    PutText(content.text);
    SelectSendMode(content.sendMode);
    ApplySendMode();
}

void CTFContentSetting::HideHexOption()
{
    if (QRadioButton* hex = SendModeRadio(kTFSendHex))
        hex->setVisible(false);
}

void CTFContentSetting::HideUnicodeAndHexOptions()
{
    HideHexOption();
    if (QRadioButton* unicode = SendModeRadio(kTFSendUnicode))
        unicode->setVisible(false);
}

CTFContentSettingBase::Limits CTFContentSetting::CurrentLimits() const
{
    return {kCharacterLimit, kUnicodeLimit, kCharacterLimit, kUnicodeLimit};
}
