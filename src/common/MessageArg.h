#pragma once
// One argument of a message text: a text, a whole number or a floating-point number, kept as a
// printf argument list would pass it. It refers to its text rather than copying it, so it lives
// only for the one formatting call it is built for.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <type_traits>

class CMessageArg {
public:
    enum class Kind { Text, Whole, Real };

    // An empty text.
    CMessageArg() = default;
    // Text given as UTF-8 (qUtf8Printable), as "%s" of QString::asprintf reads it.
    CMessageArg(const char* utf8) : m_kind(Kind::Text), m_utf8(utf8) {}
    CMessageArg(const QString& text) : m_kind(Kind::Text), m_text(text) {}
    // A text made for the argument alone would end before the call that reads it.
    CMessageArg(QString&&) = delete;
    // Whole numbers keep their bits; a conversion takes as many of them as its length asks
    // ("%d" the low 32, "%ld" all 64), with the sign of the argument's own type.
    template <typename T>
        requires std::is_integral_v<T> || std::is_enum_v<T>
    CMessageArg(T value) : m_kind(Kind::Whole), m_whole(WholeBits(value))
    {
    }
    CMessageArg(double value) : m_kind(Kind::Real), m_real(value) {}

    Kind GetKind() const { return m_kind; }
    // Appends the text of a text argument.
    void AppendText(QString& out) const
    {
        if (m_utf8)
            out += QString::fromUtf8(m_utf8);
        else
            out += m_text;
    }
    // The text as printf reads a "%s" argument: UTF-8, ended by NUL.
    QByteArray Utf8() const { return m_utf8 ? QByteArray(m_utf8) : m_text.toUtf8(); }
    uint64_t Whole() const { return m_whole; }
    double Real() const { return m_real; }

private:
    template <typename T>
    static uint64_t WholeBits(T value)
    {
        if constexpr (std::is_enum_v<T>)
            return WholeBits(static_cast<std::underlying_type_t<T>>(value));
        else if constexpr (std::is_signed_v<T>)
            return static_cast<uint64_t>(static_cast<int64_t>(value));
        else
            return static_cast<uint64_t>(value);
    }

    Kind m_kind = Kind::Text;
    const char* m_utf8 = nullptr;
    QStringView m_text;
    uint64_t m_whole = 0;
    double m_real = 0;
};
