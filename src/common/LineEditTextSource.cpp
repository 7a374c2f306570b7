/*
 * Reads the edit afresh per call; its QPointer turns null when the edit is destroyed.
 */
#include "LineEditTextSource.h"

#include <QLineEdit>

CLineEditTextSource::CLineEditTextSource(const QLineEdit* edit)
    : m_edit(edit)
{
}

std::optional<QString> CLineEditTextSource::Text() const
{
    if (!m_edit)
        return std::nullopt;
    return m_edit->text();
}
