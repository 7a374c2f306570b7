#include "InCellListCtrl.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>

// The drop-down list over a cell: it tells its list when its popup has closed and when it loses
// the focus other than to its own popup, the two ways a close-up reaches it.
class CInCellListCtrl::CCellComboBox final : public QComboBox
{
public:
    explicit CCellComboBox(QWidget* parent) : QComboBox(parent) {}

    std::function<void()> closed;

    void hidePopup() override
    {
        QComboBox::hidePopup();
        // A pick hides the popup before it makes the entry current and says so (activated), so
        // the close-up is told once that is done; a pick has ended the list by then.
        QMetaObject::invokeMethod(this, [this] {
            if (closed)
                closed();
        }, Qt::QueuedConnection);
    }

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QComboBox::focusOutEvent(event);
        // The open popup takes the focus in more than one step; only a loss beyond it counts.
        if (event->reason() != Qt::PopupFocusReason && !view()->isVisible() && closed)
            closed();
    }
};

CInCellListCtrl::CInCellListCtrl(QWidget* parent)
    : CListCtrlEx(parent)
    , m_edit(new QLineEdit(viewport()))
    , m_list(new CCellComboBox(viewport()))
{
    m_edit->setObjectName(QStringLiteral("InCellEdit"));
    m_edit->hide();
    m_edit->installEventFilter(this);
    m_list->setObjectName(QStringLiteral("InCellList"));
    m_list->hide();
    m_list->closed = [this] { OnListClosed(m_list->currentIndex()); };
    viewport()->setMouseTracking(true);
    viewport()->installEventFilter(this);

    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (IsRow(row) && IsColumn(column))
            emit CellClicked(row, column);
    });
    connect(m_edit, &QLineEdit::editingFinished, this, &CInCellListCtrl::OnEditFinished);
    connect(m_edit, &QLineEdit::textChanged, m_edit, qOverload<>(&QWidget::update));
    connect(m_list, &QComboBox::activated, this, &CInCellListCtrl::OnListClosed);
}

CInCellListCtrl::~CInCellListCtrl()
{
    // The editors outlive this part of the list; nothing they do while they go may reach it.
    m_list->closed = nullptr;
    m_edit->removeEventFilter(this);
    viewport()->removeEventFilter(this);
    m_edit->disconnect(this);
    m_list->disconnect(this);
    m_editOpen = false;
    m_listOpen = false;
}

void CInCellListCtrl::SetHotCells(std::function<bool(int, int)> isHot)
{
    m_isHot = std::move(isHot);
}

QComboBox* CInCellListCtrl::CellList() const
{
    return m_list;
}

bool CInCellListCtrl::IsEditing() const
{
    return m_editOpen || m_listOpen || m_browseOpen;
}

void CInCellListCtrl::Place(QWidget* editor, int row, int column, const QMargins& placement)
{
    editor->setGeometry(GetSubItemRect(row, column).marginsAdded(placement));
    editor->show();
    editor->raise();
    editor->setFocus(Qt::MouseFocusReason);
}

bool CInCellListCtrl::PrepareEditor(int row, int column)
{
    if (!IsRow(row) || !IsColumn(column))
        return false;
    EndCellEdit();
    SetHot(-1, -1);
    m_editRow = row;
    m_editColumn = column;
    return true;
}

void CInCellListCtrl::BeginCellEdit(int row, int column, int textLimit, const QMargins& placement)
{
    if (!PrepareEditor(row, column))
        return;
    m_edit->setMaxLength(textLimit);
    m_edit->setText(GetItemText(row, column));
    m_editOpen = true;
    Place(m_edit, row, column, placement);
}

void CInCellListCtrl::BeginCellList(int row, int column)
{
    if (!PrepareEditor(row, column))
        return;
    m_listOpen = true;
    Place(m_list, row, column, {});
    m_list->showPopup();
}

void CInCellListCtrl::BeginCellBrowse(int row, int column, const std::function<QString()>& pick)
{
    if (!pick || m_browseOpen || !PrepareEditor(row, column))
        return;
    m_browseOpen = true;
    const QPointer<CInCellListCtrl> self(this);
    const QString path = pick();
    // The list or its rows may have gone while the picker ran (the device list refreshed, say).
    if (!self || !m_browseOpen)
        return;
    m_browseOpen = false;
    viewport()->update();
    emit CellBrowseEnded(row, column, path);
}

void CInCellListCtrl::EndCellEdit()
{
    if (m_editOpen)
        OnEditFinished();
    if (m_listOpen)
        OnListClosed(m_list->currentIndex());
}

void CInCellListCtrl::OnEditFinished()
{
    // Enter, the loss of the focus and the hiding each finish the edit; the first one ends it.
    if (!m_editOpen)
        return;
    m_editOpen = false;
    m_edit->hide();
    viewport()->update();
    emit CellEditEnded(m_editRow, m_editColumn, m_edit->text());
}

void CInCellListCtrl::OnListClosed(int index)
{
    if (!m_listOpen)
        return;
    m_listOpen = false;
    m_list->hide();
    viewport()->update();
    emit CellListEnded(m_editRow, m_editColumn, index);
}

bool CInCellListCtrl::DeleteItem(int row)
{
    DropEditors();
    return CListCtrlEx::DeleteItem(row);
}

bool CInCellListCtrl::DeleteAllItems()
{
    DropEditors();
    return CListCtrlEx::DeleteAllItems();
}

void CInCellListCtrl::DropEditors()
{
    m_editOpen = false;
    m_listOpen = false;
    m_browseOpen = false;
    m_edit->hide();
    m_list->hidePopup();
    m_list->hide();
    m_hotRow = -1;
    m_hotColumn = -1;
}

void CInCellListCtrl::SetReadOnlyCell(int row, int column)
{
    SetCellColors(row, column, Qt::white, kReadOnlyText);
}

bool CInCellListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter ends the edit as leaving it does, and goes no further.
            OnEditFinished();
            return true;
        }
    }
    if (watched == viewport()) {
        if (event->type() == QEvent::MouseMove)
            OnMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            OnMouseMove(QPoint(-1, -1));
    }
    return CListCtrlEx::eventFilter(watched, event);
}

void CInCellListCtrl::OnMouseMove(const QPoint& viewportPoint)
{
    int row = -1;
    int column = -1;
    const bool hot = !IsEditing() && SubItemHitTest(viewportPoint, &row, &column) && m_isHot && m_isHot(row, column);
    SetHotCursor(hot ? Qt::IBeamCursor : Qt::ArrowCursor);
    if (hot)
        SetHot(row, column);
    else
        SetHot(-1, -1);
}

void CInCellListCtrl::SetHot(int row, int column)
{
    if (row == m_hotRow && column == m_hotColumn)
        return;
    const QColor windowText = palette().color(QPalette::WindowText);
    if (m_hotRow >= 0)
        SetCellColors(m_hotRow, m_hotColumn, Qt::white, windowText);
    m_hotRow = row;
    m_hotColumn = column;
    if (row >= 0)
        SetCellColors(row, column, kHotBackground, windowText);
}
