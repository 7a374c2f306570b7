#pragma once
// The seventeen tag-push tag lists, one per channel kind and one for the serial tags. Each is
// its kind's row of the family's member table (VOPCBasePage.cpp); the classes only name them.

#include "VOPCBasePage.h"

// The digital inputs.
class CVOPCDIPage final : public CVOPCBasePage {
public:
    explicit CVOPCDIPage(QWidget* parent = nullptr);
};

// The counters.
class CVOPCCounterPage final : public CVOPCBasePage {
public:
    explicit CVOPCCounterPage(QWidget* parent = nullptr);
};

// The digital outputs.
class CVOPCDOPage final : public CVOPCBasePage {
public:
    explicit CVOPCDOPage(QWidget* parent = nullptr);
};

// The pulse outputs.
class CVOPCPulsePage final : public CVOPCBasePage {
public:
    explicit CVOPCPulsePage(QWidget* parent = nullptr);
};

// The relays.
class CVOPCRelayPage final : public CVOPCBasePage {
public:
    explicit CVOPCRelayPage(QWidget* parent = nullptr);
};

// The relay pulse outputs.
class CVOPCRelayPulsePage final : public CVOPCBasePage {
public:
    explicit CVOPCRelayPulsePage(QWidget* parent = nullptr);
};

// The analog inputs.
class CVOPCAIPage final : public CVOPCBasePage {
public:
    explicit CVOPCAIPage(QWidget* parent = nullptr);
};

// The analog outputs.
class CVOPCAOPage final : public CVOPCBasePage {
public:
    explicit CVOPCAOPage(QWidget* parent = nullptr);
};

// The RTD inputs.
class CVOPCRTDPage final : public CVOPCBasePage {
public:
    explicit CVOPCRTDPage(QWidget* parent = nullptr);
};

// The thermocouple inputs.
class CVOPCTCPage final : public CVOPCBasePage {
public:
    explicit CVOPCTCPage(QWidget* parent = nullptr);
};

// The virtual channels.
class CVOPCVCPage final : public CVOPCBasePage {
public:
    explicit CVOPCVCPage(QWidget* parent = nullptr);
};

// The word internal registers.
class CVOPCIRPage final : public CVOPCBasePage {
public:
    explicit CVOPCIRPage(QWidget* parent = nullptr);
};

// The float internal registers.
class CVOPCFIRPage final : public CVOPCBasePage {
public:
    explicit CVOPCFIRPage(QWidget* parent = nullptr);
};

// The system values.
class CVOPCSYSPage final : public CVOPCBasePage {
public:
    explicit CVOPCSYSPage(QWidget* parent = nullptr);
};

// The Boolean internal registers.
class CVOPCBIRPage final : public CVOPCBasePage {
public:
    explicit CVOPCBIRPage(QWidget* parent = nullptr);
};

// The double-word internal registers.
class CVOPCDWIRPage final : public CVOPCBasePage {
public:
    explicit CVOPCDWIRPage(QWidget* parent = nullptr);
};

// The serial tags.
class CVOPCSerialTagPage final : public CVOPCBasePage {
public:
    explicit CVOPCSerialTagPage(QWidget* parent = nullptr);
};
