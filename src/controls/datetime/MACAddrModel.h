#pragma once
// The editing rules of the MAC-address edit, on its text and selection alone: the text is laid
// on a mask ("##:##:##:##:##:##"), each "#" taking one accepted character and every other mask
// character being a separator the edit writes itself. Typing overwrites, clearing leaves "0" in
// digit places, so every position of the text keeps matching the same position of the mask.

#include <QString>

#include <vector>

class CMACAddrModel {
public:
    static constexpr char16_t kBackspace = 8;

    // 2 to 254 characters holding a "#": stored, the text emptied, true. Otherwise false and
    // nothing changes.
    bool SetMaskText(const QString& mask);
    QString GetMaskText() const { return m_mask; }
    // Characters compared on their low 16 bits. An empty list is refused and changes nothing;
    // otherwise the text is emptied.
    bool SetAcceptedChars(const std::vector<char32_t>& chars);

    const QString& Text() const { return m_text; }
    int SelStart() const { return m_selStart; }
    int SelEnd() const { return m_selEnd; }
    // What the edit shows and where its selection is, before an edit (clamped to the text).
    void SetState(const QString& text, int selStart, int selEnd);

    // A typed character (backspace included).
    void TypeChar(QChar typed);
    // Delete and cut: digits of the selection become "0", or a selection reaching the end is
    // removed; a bare caret changes nothing.
    void Clear();
    // Clipboard text laid on the mask from the selection start.
    void Paste(const QString& clip);

private:
    bool IsDigitPosition(int p) const { return p < m_mask.size() && m_mask[p] == u'#'; }
    bool IsAccepted(QChar c) const;
    void WriteAt(int p, QChar c);
    void SetCaret(int p) { m_selStart = m_selEnd = p; }

    QString m_mask = QStringLiteral("##:##:##:##:##:##");
    std::vector<char32_t> m_accepted = {U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
                                        U'8', U'9', U'A', U'B', U'C', U'D', U'E', U'F'};
    QString m_text;
    int m_selStart = 0;
    int m_selEnd = 0;
};
