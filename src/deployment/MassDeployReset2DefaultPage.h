#pragma once
// "Load Factory Default": loads the factory defaults into every ticked device; a device that took
// them shows its default address.

#include "MassDeployRestartPage.h"

class CMassDeployReset2DefaultPage final : public CMassDeployRestartPage {
    Q_OBJECT
public:
    explicit CMassDeployReset2DefaultPage(ILogSink* log, QWidget* parent = nullptr);
};
