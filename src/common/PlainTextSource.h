#pragma once
// A fixed text offered to the validators, for checks that run without a control.

#include "TextSource.h"

#include <utility>

class CPlainTextSource final : public ITextSource {
public:
    explicit CPlainTextSource(QString text) : m_text(std::move(text)) {}
    std::optional<QString> Text() const override { return m_text; }

private:
    QString m_text;
};
