#pragma once
// The command object of one device connection: owns its frame layer and the progress record
// that file transfers hand to their callback.

#include "Korvu.h"
#include "RTUTCP.h"

#include <memory>

class CKorvuDevice {
public:
    explicit CKorvuDevice(std::unique_ptr<CRTUTCP> rtu) : m_rtu(std::move(rtu)) {}

    CRTUTCP& Rtu() { return *m_rtu; }
    TransferProgress& Progress() { return m_progress; }

private:
    TransferProgress m_progress{};
    std::unique_ptr<CRTUTCP> m_rtu;
};
