/*
 * Takes a value typed into one column of the list through to the jobs of the ticked rows. A click
 * opens the cell, the finished edit passes AcceptValue() and decides the "Restore" button, and
 * BuildJobs() later reads the cell text back, so the list itself is the only store of typed
 * values.
 */
#include "MassDeployNewValuePage.h"

#include "MassDeployContainer.h"
#include "MassDeployRestartWait.h"

#include "DeviceMgr.h"
#include "InCellListCtrl.h"

#include <algorithm>

CMassDeployNewValuePage::CMassDeployNewValuePage(ILogSink* log, QWidget* parent, int valueColumn)
    : CMassDeployBasePage(log, parent), m_valueColumn(valueColumn)
{
}

bool CMassDeployNewValuePage::IsEditableColumn(int column) const
{
    return column == m_valueColumn || CMassDeployBasePage::IsEditableColumn(column);
}

void CMassDeployNewValuePage::OnListClick(int row, int column)
{
    CMassDeployBasePage::OnListClick(row, column);
    if (column == m_valueColumn && DeviceOfRow(row))
        ShowCellEdit(row, column);
}

void CMassDeployNewValuePage::OnCellEditEnded(int row, int column, const QString& text)
{
    if (column != m_valueColumn) {
        CMassDeployBasePage::OnCellEditEnded(row, column, text);
        return;
    }
    update();
    if (!AcceptValue(text))
        return;
    // Runs before the cell is written, so the new text is passed along; the list still holds the
    // old one for this row.
    UpdateRestore(row, text);
    DeviceList()->SetItemText(row, column, text);
}

void CMassDeployNewValuePage::UpdateRestore(int editedRow, const QString& editedText)
{
    IMassDeployContainer* container = GetContainer();
    if (!container)
        return;
    const int rows = std::min(DeviceList()->GetItemCount(), CDeviceMgr::GetInstance()->GetCount());
    for (int row = 0; row < rows; ++row) {
        const CDevice* device = DeviceOfRow(row);
        if (!device)
            continue;
        const QString shown = row == editedRow ? editedText : DeviceList()->GetItemText(row, m_valueColumn);
        // One differing row settles it, ticked or not. With no device rows the button keeps its
        // state.
        if (shown != PresentValue(*device)) {
            container->EnableRestore(true);
            return;
        }
        container->EnableRestore(false);
    }
}

void CMassDeployNewValuePage::BuildJobs(int type)
{
    CInCellListCtrl* list = DeviceList();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (!list->GetCheck(row) || !DeviceOfRow(row))
            continue;
        auto job = std::make_unique<MassDeployJob>();
        InitJob(*job, row, type);
        job->path = JobValue(*job->device, list->GetItemText(row, m_valueColumn));
        // The finished job is dropped here and freed by its unique_ptr.
        if (IsK3100Device(*job->device))
            continue;
        QueueJob(std::move(job));
    }
}

void CMassDeployNewValuePage::PrepareJob(MassDeployJob& job)
{
    // One edge controller among the jobs is enough to ask for the longer page timeout.
    if (IsEdgeControllerRecord(*job.record))
        RaisePageTimeout(kEdgePageTimeoutMs);
}
