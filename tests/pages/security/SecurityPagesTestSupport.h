#pragma once
// The security page tests' configurations: the shipped models (an N7600-C8A2 holds every property
// kind the pages reach, a K3100-D16 is the series whose lists stay empty), opened as the settings
// tree opens the pages, with a prompter that takes the focus as a message box does and a log
// that records.

#include "BoxPrompter.h"
#include "PageHarness.h"
#include "RecordingLog.h"
#include "TestFolders.h"

#include "DeviceConfigGroup.h"

#include <gtest/gtest.h>

#include <memory>

class CDeviceGeneralInfoProperty;
class CConfigPage;

class SecurityPagesTest : public ::testing::Test {
protected:
    SecurityPagesTest();
    ~SecurityPagesTest() override;

    CDeviceConfig* Add(const char* model) { return m_group.AddDeviceConfig(QString::fromLatin1(model)); }
    static CDeviceGeneralInfoProperty* Info(const CDeviceConfig* config);
    // Made with the configuration, then its window, as the settings tree does.
    template <typename Page>
    Page& Open(CDeviceConfig* config)
    {
        auto page = std::make_unique<Page>(config);
        Page& made = *page;
        Place(std::move(page), Page::kTemplateId);
        return made;
    }

    CTestFolders m_folders;
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CPageHarness m_harness;
    CBoxPrompter m_box{m_harness};
    CRecordingLog m_log;

private:
    void Place(std::unique_ptr<CConfigPage> page, int templateId);
    std::unique_ptr<CConfigPage> m_page;
};
