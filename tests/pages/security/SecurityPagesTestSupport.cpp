/*
 * Loads the model profiles for each security page test and holds the one page under test, which
 * gets its log before its window is made and shown.
 */
#include "SecurityPagesTestSupport.h"

#include "ConfigPage.h"

#include "Folders.h"
#include "HeadProperties.h"
#include "ModelProfiles.h"

SecurityPagesTest::SecurityPagesTest()
{
    SetProgramFolder(QString());
    LoadModelProfiles();
}

SecurityPagesTest::~SecurityPagesTest()
{
    // The page goes before the profiles and before the members it was given, such as the log.
    m_page.reset();
    FreeModelProfiles();
}

CDeviceGeneralInfoProperty* SecurityPagesTest::Info(const CDeviceConfig* config)
{
    return GeneralInfoOf(config);
}

void SecurityPagesTest::Place(std::unique_ptr<CConfigPage> page, int templateId)
{
    // Opening another page destroys the earlier one, so references from a former Open end here.
    m_page = std::move(page);
    m_page->SetLogSink(&m_log);
    EXPECT_TRUE(m_page->Create(templateId, m_harness.Window()));
    m_harness.Show(m_page.get());
    m_harness.Activate();
}
