/*
 * Runs the Add, Apply and Delete buttons of a page that edits a list through a form. The page
 * supplies the data and the list through m_page, while the steps here keep their order: check,
 * change the items, refill the list, select a row. A false result means that the items were not
 * changed.
 */
#include "FormListEditor.h"

#include "Prompter.h"

namespace {

void Tell(const QString& text)
{
    Prompt(0, text, PromptKind::Ok);
}

} // namespace

bool CFormListEditor::Add()
{
    // The -1 tells the page's check that no existing row is being edited.
    if (!CheckedForm(-1))
        return false;
    const int limit = m_page.MaxItemCount();
    // A negative limit means no limit; with a limit of 8, the ninth item is refused.
    if (limit >= 0 && m_page.ItemCount() >= limit) {
        Tell(kLimitText);
        return false;
    }
    m_page.AddFromForm();
    m_page.RefillList();
    m_page.SelectRow(m_page.ItemCount() - 1);
    return true;
}

bool CFormListEditor::Apply()
{
    const int row = m_page.SelectedRow();
    if (row < 0) {
        Tell(kNoSelectionText);
        return false;
    }
    // Several selected rows are refused without a message, since the form can be applied to one
    // row only.
    if (m_page.SelectedRowCount() != 1)
        return false;
    if (!CheckedForm(row))
        return false;
    m_page.ApplyForm(row);
    m_page.RefillList();
    m_page.SelectRow(row);
    return true;
}

bool CFormListEditor::Delete()
{
    const int row = m_page.SelectedRow();
    if (row < 0) {
        Tell(kNoSelectionText);
        return false;
    }
    if (!m_page.ConfirmDelete(row))
        return false;
    m_page.DeleteItem(row);
    m_page.RefillList();
    const int count = m_page.ItemCount();
    // The selection stays at the same position, or moves to the new last row: deleting row 3 of 4
    // leaves 3 items and selects row 2. An emptied list selects nothing.
    if (count > 0)
        m_page.SelectRow(row < count ? row : count - 1);
    return true;
}

QString CFormListEditor::GatheredText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool CFormListEditor::CheckedForm(int editedRow)
{
    QStringList errors;
    m_page.CheckForm(editedRow, errors);
    // FormRefused is asked only when no error was listed, and a refusal through it shows no
    // message here.
    if (errors.isEmpty())
        return !m_page.FormRefused();
    Tell(GatheredText(errors));
    return false;
}
