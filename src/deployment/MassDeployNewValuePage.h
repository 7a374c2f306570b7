#pragma once
// Common base of the pages on which each device's new value (its address, its name) is typed
// over the present one in an identity cell of its row: the cell's editor, the "Restore" rule, the
// jobs that carry the cells' values, and the longer window of a batch with an edge controller,
// which restarts to take the value.

#include "MassDeployBasePage.h"

class CMassDeployNewValuePage : public CMassDeployBasePage {
    Q_OBJECT
public:
    static constexpr int kEdgePageTimeoutMs = 60000;

    // Each ticked row's job carries the value its cell gives; K3100-series rows get none.
    void BuildJobs(int type) override;

protected:
    CMassDeployNewValuePage(ILogSink* log, QWidget* parent, int valueColumn);

    // The text the value cell shows when the row is filled.
    virtual QString PresentValue(const CDevice& device) const = 0;
    // The value the row's job sends for the cell's text: the text itself in the base.
    virtual QString JobValue(const CDevice& /*device*/, const QString& cellText) const { return cellText; }
    // Whether a typed text may stand in the cell; a page that refuses one tells the engineer.
    virtual bool AcceptValue(const QString& /*text*/) { return true; }

    bool IsEditableColumn(int column) const override;
    void OnListClick(int row, int column) override;
    void OnCellEditEnded(int row, int column, const QString& text) override;
    void PrepareJob(MassDeployJob& job) override;

private:
    // "Restore" is enabled exactly while some row shows a value other than its present one.
    void UpdateRestore(int editedRow, const QString& editedText);

    int m_valueColumn;
};
