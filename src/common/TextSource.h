#pragma once
// Where a validator reads the text it checks: an edit box on a page, or a plain text in tests
// and in code that checks a value before it reaches a control.

#include <QString>

#include <optional>

class ITextSource {
public:
    virtual ~ITextSource() = default;
    // The current text; no value when there is nothing to read (an adapter without its control).
    virtual std::optional<QString> Text() const = 0;
};
