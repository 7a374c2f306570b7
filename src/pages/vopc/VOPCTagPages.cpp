/*
 * Each constructor hands one fixed kind to CVOPCBasePage and adds nothing, so the classes here
 * differ only in that constant. To be shown, a page must also be created in
 * CVOPCTagSetting::BuildPage, whose order follows the type list and not the order used here.
 */
#include "VOPCTagPages.h"

#include "properties/IOChannelSetting.h"

CVOPCDIPage::CVOPCDIPage(QWidget* parent) : CVOPCBasePage(kIoTypeDI, parent) {}

CVOPCCounterPage::CVOPCCounterPage(QWidget* parent) : CVOPCBasePage(kIoTypeCounter, parent) {}

CVOPCDOPage::CVOPCDOPage(QWidget* parent) : CVOPCBasePage(kIoTypeDO, parent) {}

CVOPCPulsePage::CVOPCPulsePage(QWidget* parent) : CVOPCBasePage(kIoTypePulse, parent) {}

CVOPCRelayPage::CVOPCRelayPage(QWidget* parent) : CVOPCBasePage(kIoTypeRelay, parent) {}

CVOPCRelayPulsePage::CVOPCRelayPulsePage(QWidget* parent) : CVOPCBasePage(kIoTypeRelayPulse, parent) {}

CVOPCAIPage::CVOPCAIPage(QWidget* parent) : CVOPCBasePage(kIoTypeAI, parent) {}

CVOPCAOPage::CVOPCAOPage(QWidget* parent) : CVOPCBasePage(kIoTypeAO, parent) {}

CVOPCRTDPage::CVOPCRTDPage(QWidget* parent) : CVOPCBasePage(kIoTypeRTD, parent) {}

CVOPCTCPage::CVOPCTCPage(QWidget* parent) : CVOPCBasePage(kIoTypeTC, parent) {}

CVOPCVCPage::CVOPCVCPage(QWidget* parent) : CVOPCBasePage(kIoTypeVC, parent) {}

CVOPCIRPage::CVOPCIRPage(QWidget* parent) : CVOPCBasePage(kIoTypeIR, parent) {}

CVOPCFIRPage::CVOPCFIRPage(QWidget* parent) : CVOPCBasePage(kIoTypeFIR, parent) {}

CVOPCSYSPage::CVOPCSYSPage(QWidget* parent) : CVOPCBasePage(kIoTypeSystem, parent) {}

CVOPCBIRPage::CVOPCBIRPage(QWidget* parent) : CVOPCBasePage(kIoTypeBIR, parent) {}

CVOPCDWIRPage::CVOPCDWIRPage(QWidget* parent) : CVOPCBasePage(kIoTypeDWIR, parent) {}

// The only page whose kind is not one of the kIoType constants; CVOPCBasePage takes both sorts
// through the same argument.
CVOPCSerialTagPage::CVOPCSerialTagPage(QWidget* parent) : CVOPCBasePage(kSerialTagKind, parent) {}
