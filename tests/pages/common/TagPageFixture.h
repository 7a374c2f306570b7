#pragma once
// The configuration the tag list, tag selection and profile editor tests share: a main unit with
// every channel kind (each digital type present), one serial port with serial tags, tag push,
// data logging and logic rules, and an expansion module with every channel kind and a serial port
// of its own. The pages are placed in a shown harness window.

#include "IOTestSupport.h"
#include "PageHarness.h"

#include "DeviceConfigGroup.h"

#include <QStringList>

class CDeviceDataLoggingProperty;
class CDeviceVOPCProperty;
class CListCtrl;
class CTagSetting;
class CTFproperty;

class TagPageTest : public ModelTest {
protected:
    static inline const QString kMainKey = QStringLiteral("TAG-MAIN");
    static inline const QString kModuleKey = QStringLiteral("TAG-MOD");
    static constexpr int kMainSerialTags = 3;
    static constexpr int kModuleSerialTags = 2;
    static constexpr int kProfileMax = 4;

    TagPageTest();

    CDeviceConfig* Config() const { return m_config; }
    CDeviceConfigSlot* Slot(int index) const;
    CDeviceDataLoggingProperty* DataLog(int slot) const;
    CDeviceVOPCProperty* VOPC(int slot) const;
    CDeviceIOProperty* IO(int slot) const;
    CTFproperty* Rules() const;
    // The pool tag (data logging) or tag-push tag of the channel at that flat index of the slot.
    CTagSetting* LogTag(int slot, int channel) const;
    CTagSetting* PushTag(int slot, int channel) const;
    // Appends serial tags named <prefix>0, <prefix>1, ... to the slot's port 0.
    void AddSerialTags(int slot, int count, const QString& prefix);
    // Every slot's data-logging pool rebuilt from its channels and serial tags.
    void RebuildPools();

    // The texts of a row's cells from column 1 on, or of the header.
    static QStringList RowTexts(const CListCtrl* list, int row);
    static QStringList HeaderTexts(const CListCtrl* list);
    static QStringList ColumnTexts(const CListCtrl* list, int column);

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CDeviceConfig* m_config = nullptr;
    CPageHarness m_harness{QSize(1000, 800)};
};
