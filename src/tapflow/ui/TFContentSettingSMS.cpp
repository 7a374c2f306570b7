/*
 * Applies the mode before the text, and derives its limits from two stored values that can change
 * while the editor is open.
 */
#include "TFContentSettingSMS.h"

namespace {

constexpr int kFixedLimit = 120;
constexpr int kFixedUnicodeLimit = 60;

} // namespace

bool CTFContentSettingSMS::BuildPage()
{
    // The radios must exist first: SetPlainModeLabel does nothing when it finds none.
    if (!CTFContentSettingBase::BuildPage())
        return false;
    SetPlainModeLabel(QStringLiteral("Send as GSM 7-bit alphabet"));
    return true;
}

void CTFContentSettingSMS::SetContent(const TFMessageContent& content)
{
    SelectSendMode(content.sendMode);
    ApplySendMode();
    PutText(content.text);
}

void CTFContentSettingSMS::SetFixedLimit(int flag)
{
    m_fixedLimit = flag;
    ApplySendMode();
}

CTFContentSettingBase::Limits CTFContentSettingSMS::CurrentLimits() const
{
    // Any nonzero flag wins; clearing it brings the stored character limit back.
    if (m_fixedLimit)
        return {kFixedLimit, kFixedUnicodeLimit, kFixedLimit, kFixedUnicodeLimit};
    // An odd limit types one UNICODE character more than it may store (121: 61 and 60).
    return {m_characterLimit, m_characterLimit - m_characterLimit / 2, m_characterLimit, m_characterLimit / 2};
}
