/*
 * Reuses the restart page's run and worker, handing each verified job to Korvu_Reset in place of
 * Korvu_Restart.
 */
#include "MassDeployReset2DefaultPage.h"

CMassDeployReset2DefaultPage::CMassDeployReset2DefaultPage(ILogSink* log, QWidget* parent)
    : CMassDeployRestartPage(log, parent, MassFunction_FactoryDefault, &Korvu_Reset,
                             "Mass Deploy Factory Reset Finished.")
{
    setObjectName(QStringLiteral("CMassDeployReset2DefaultPage"));
}
