/*
 * Binds each tag list to one channel kind by handing a fixed constant to the common base class,
 * and adds no behaviour of its own.
 */
#include "DataLoggingTagPages.h"

#include "properties/IOChannelSetting.h"

// The kind is set once, at construction. The Z3100 editor picks the pages it drops by their
// Kind(), so a wrong constant here could remove the wrong list there.
CDataLoggingDIPage::CDataLoggingDIPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeDI, parent) {}

CDataLoggingCounterPage::CDataLoggingCounterPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeCounter, parent) {}

CDataLoggingDOPage::CDataLoggingDOPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeDO, parent) {}

CDataLoggingPulsePage::CDataLoggingPulsePage(QWidget* parent) : CDataLoggingBasePage(kIoTypePulse, parent) {}

CDataLoggingRelayPage::CDataLoggingRelayPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeRelay, parent) {}

CDataLoggingRelayPulsePage::CDataLoggingRelayPulsePage(QWidget* parent) : CDataLoggingBasePage(kIoTypeRelayPulse, parent) {}

CDataLoggingAIPage::CDataLoggingAIPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeAI, parent) {}

CDataLoggingAOPage::CDataLoggingAOPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeAO, parent) {}

CDataLoggingRTDPage::CDataLoggingRTDPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeRTD, parent) {}

CDataLoggingTCPage::CDataLoggingTCPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeTC, parent) {}

CDataLoggingVCPage::CDataLoggingVCPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeVC, parent) {}

CDataLoggingIRPage::CDataLoggingIRPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeIR, parent) {}

CDataLoggingFIRPage::CDataLoggingFIRPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeFIR, parent) {}

CDataLoggingSYSPage::CDataLoggingSYSPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeSystem, parent) {}

CDataLoggingBIRPage::CDataLoggingBIRPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeBIR, parent) {}

CDataLoggingDWIRPage::CDataLoggingDWIRPage(QWidget* parent) : CDataLoggingBasePage(kIoTypeDWIR, parent) {}

// Serial tags are no I/O channel type, so this page passes a separate kind constant instead of one
// from the kIoType family.
CDataLoggingSerialTagPage::CDataLoggingSerialTagPage(QWidget* parent) : CDataLoggingBasePage(kSerialTagKind, parent) {}
