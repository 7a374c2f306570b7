/*
 * Edits a text that is matched position by position to a mask. The caller loads text and selection
 * with SetState, runs one of TypeChar, Clear or Paste, and reads the results back. Text is
 * shortened only at its end; elsewhere cleared digits become "0", so later characters never shift
 * against the mask.
 */
#include "MACAddrModel.h"

#include <algorithm>

bool CMACAddrModel::SetMaskText(const QString& mask)
{
    if (mask.size() < 2 || mask.size() > 254 || !mask.contains(u'#'))
        return false;
    m_mask = mask;
    // Text laid on the old mask need not fit the new one, so it is dropped.
    SetState(QString(), 0, 0);
    return true;
}

bool CMACAddrModel::SetAcceptedChars(const std::vector<char32_t>& chars)
{
    if (chars.empty())
        return false;
    m_accepted = chars;
    SetState(QString(), 0, 0);
    return true;
}

void CMACAddrModel::SetState(const QString& text, int selStart, int selEnd)
{
    m_text = text;
    const int length = static_cast<int>(text.size());
    // The ends may come in either order and beyond the text: 5 and 2 on a three-character text
    // become 2 and 3.
    m_selStart = std::clamp(std::min(selStart, selEnd), 0, length);
    m_selEnd = std::clamp(std::max(selStart, selEnd), 0, length);
}

bool CMACAddrModel::IsAccepted(QChar c) const
{
    return std::any_of(m_accepted.begin(), m_accepted.end(),
                       [&](char32_t a) { return static_cast<char16_t>(a & 0xFFFF) == c.unicode(); });
}

void CMACAddrModel::WriteAt(int p, QChar c)
{
    if (p < m_text.size())
        m_text[p] = c;
    else if (p == m_text.size())
        m_text += c;
}

void CMACAddrModel::TypeChar(QChar typed)
{
    const QChar c = typed.toUpper();
    const int maskLength = static_cast<int>(m_mask.size());
    int p = m_selStart;
    if (c.unicode() == kBackspace) {
        int s = m_selStart;
        const int e = m_selEnd;
        // A bare caret takes the character before it: in "12:34" with the caret at 2, the result
        // is "10:34" with the caret at 1. At the end of the text the character is removed instead.
        if (s == e && s > 0)
            --s;
        if (e == m_text.size()) {
            m_text.remove(s, e - s);
        } else {
            for (int i = s; i < e; ++i)
                if (IsDigitPosition(i))
                    m_text[i] = u'0';
        }
        SetCaret(s);
        return;
    }
    if (IsAccepted(c)) {
        if (p >= maskLength)
            return;
        // With "12" and the caret at 2, typing "a" writes ":" at 2 and "A" at 3, and leaves the
        // caret at 4.
        if (!IsDigitPosition(p)) {
            WriteAt(p, m_mask[p]);
            ++p;
        }
        // After two separators in a row only the first is written and the digit is dropped.
        if (IsDigitPosition(p)) {
            WriteAt(p, c);
            ++p;
        }
        SetCaret(p);
        return;
    }
    // A typed separator counts only where the mask has that same character; anything else is
    // ignored.
    if (p < maskLength && !IsDigitPosition(p) && c == m_mask[p]) {
        WriteAt(p, c);
        SetCaret(p + 1);
    }
}

void CMACAddrModel::Clear()
{
    const int s = m_selStart, e = m_selEnd;
    if (s == e)
        return;
    if (e == m_text.size()) {
        m_text.remove(s, e - s);
        SetCaret(s);
        return;
    }
    for (int i = s; i < e; ++i) {
        if (IsDigitPosition(i))
            m_text[i] = u'0';
        else if (i < m_mask.size())
            m_text[i] = m_mask[i];
    }
}

void CMACAddrModel::Paste(const QString& clip)
{
    const int s = m_selStart, e = m_selEnd;
    const int clipLength = static_cast<int>(clip.size());
    // A selection limits the paste to its own length. A bare caret gets as many positions as the
    // text is short of the mask, so a full text takes nothing.
    const int positions = s < e ? e - s : std::max(0, static_cast<int>(m_mask.size() - m_text.size()));
    const int count = std::min(positions, clipLength);
    for (int k = 0; k < count; ++k) {
        const int p = s + k;
        if (p >= m_mask.size())
            break;
        if (IsDigitPosition(p)) {
            const QChar c = clip[k].toUpper();
            // Clipboard and mask advance together, separators included: "12-3x" pasted into an
            // empty edit gives "12:30".
            WriteAt(p, IsAccepted(c) ? c : QChar(u'0'));
        } else {
            WriteAt(p, m_mask[p]);
        }
    }
    if (s == e)
        SetCaret(s + count);
}
