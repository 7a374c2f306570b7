#pragma once
// The text of a page's edit box, offered to the validators. The edit is owned by its page.

#include "TextSource.h"

#include <QPointer>

class QLineEdit;

class CLineEditTextSource final : public ITextSource {
public:
    explicit CLineEditTextSource(const QLineEdit* edit);
    std::optional<QString> Text() const override;

private:
    QPointer<const QLineEdit> m_edit;
};
