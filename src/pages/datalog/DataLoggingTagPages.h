#pragma once
// The seventeen data-logging tag lists, one per channel kind and one for the serial tags. Each is
// its kind's row of the family's member table (DataLoggingBasePage.cpp); the classes only name them.

#include "DataLoggingBasePage.h"

// The digital inputs.
class CDataLoggingDIPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingDIPage(QWidget* parent = nullptr);
};

// The counters.
class CDataLoggingCounterPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingCounterPage(QWidget* parent = nullptr);
};

// The digital outputs.
class CDataLoggingDOPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingDOPage(QWidget* parent = nullptr);
};

// The pulse outputs.
class CDataLoggingPulsePage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingPulsePage(QWidget* parent = nullptr);
};

// The relays.
class CDataLoggingRelayPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingRelayPage(QWidget* parent = nullptr);
};

// The relay pulse outputs.
class CDataLoggingRelayPulsePage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingRelayPulsePage(QWidget* parent = nullptr);
};

// The analog inputs.
class CDataLoggingAIPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingAIPage(QWidget* parent = nullptr);
};

// The analog outputs.
class CDataLoggingAOPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingAOPage(QWidget* parent = nullptr);
};

// The RTD inputs.
class CDataLoggingRTDPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingRTDPage(QWidget* parent = nullptr);
};

// The thermocouple inputs.
class CDataLoggingTCPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingTCPage(QWidget* parent = nullptr);
};

// The virtual channels.
class CDataLoggingVCPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingVCPage(QWidget* parent = nullptr);
};

// The word internal registers.
class CDataLoggingIRPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingIRPage(QWidget* parent = nullptr);
};

// The float internal registers.
class CDataLoggingFIRPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingFIRPage(QWidget* parent = nullptr);
};

// The system values.
class CDataLoggingSYSPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingSYSPage(QWidget* parent = nullptr);
};

// The Boolean internal registers.
class CDataLoggingBIRPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingBIRPage(QWidget* parent = nullptr);
};

// The double-word internal registers.
class CDataLoggingDWIRPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingDWIRPage(QWidget* parent = nullptr);
};

// The serial tags.
class CDataLoggingSerialTagPage final : public CDataLoggingBasePage {
public:
    explicit CDataLoggingSerialTagPage(QWidget* parent = nullptr);
};
