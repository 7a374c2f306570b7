// The page base: the configuration reaches a page in each of the three ways the settings tree
// hands it over and fills the controls once the window and the configuration are both there;
// the page paints white and its labels and check boxes draw on that white.

#include "ConfigPage.h"
#include "PageHarness.h"

#include "DeviceConfig.h"
#include "SettingPageFactory.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts its builds and loads, and what configuration each load saw.
class CProbePage : public CConfigPage {
public:
    // The null default lets a test make the page with no configuration at all.
    explicit CProbePage(CDeviceConfig* config = nullptr) : CConfigPage(config) {}

    int builds = 0;
    int loads = 0;
    bool loadedBeforeBuilt = false;
    // What DeviceConfig() returned during the latest load; stays null while no load has run.
    CDeviceConfig* loaded = nullptr;
    QLabel* label = nullptr;
    QCheckBox* check = nullptr;
    QLineEdit* edit = nullptr;

protected:
    bool BuildPage() override
    {
        // The pixel checks rely on these fixed places: the label covers x 10 to 129 and y 10 to
        // 29, and the lowest control ends at y 89.
        ++builds;
        label = new QLabel(QStringLiteral("Label"), this);
        label->setGeometry(10, 10, 120, 20);
        check = new QCheckBox(QStringLiteral("Check"), this);
        check->setGeometry(10, 40, 120, 20);
        edit = new QLineEdit(this);
        edit->setGeometry(10, 70, 120, 20);
        return true;
    }
    void LoadPage() override
    {
        // Sticky: a load that ran before the build stays on record even when a later load comes in
        // the right order.
        loadedBeforeBuilt = loadedBeforeBuilt || builds == 0;
        ++loads;
        loaded = DeviceConfig();
        CConfigPage::LoadPage();
    }
};

// Refuses its build, to show how the factory and Create() report that.
class CFailingPage : public CConfigPage {
public:
    CFailingPage() = default;

protected:
    bool BuildPage() override { return false; }
};

// One handoff and the number of loads it should cause. Handing the configuration over again costs
// one more load, so ConstructorAndAgain expects 2 where the others expect 1.
struct HandoffCase {
    const char* name;
    ConfigHandoff handoff;
    bool configAgain;
    int loads;
};

class ConfigPageHandoff : public ::testing::TestWithParam<HandoffCase> {};

TEST_P(ConfigPageHandoff, LoadsTheConfigurationOnceBuilt)
{
    const HandoffCase& c = GetParam();
    CDeviceConfig config(QStringLiteral("NoSuchModel"), nullptr);
    SettingPageEntry entry;
    entry.className = "CProbePage";
    entry.handoff = c.handoff;
    // An arbitrary id, checked below to show that the entry's id reaches the page.
    entry.templateId = 4321;
    entry.configAgain = c.configAgain;
    QWidget host;
    // Declared after host, so the page is deleted first and leaves its parent's child list; host
    // then has nothing to delete a second time.
    std::unique_ptr<CSettingPage> made(MakeSettingPageMaker<CProbePage>()(entry, &config, &host));
    auto* page = dynamic_cast<CProbePage*>(made.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), &host);
    EXPECT_EQ(page->TemplateId(), 4321);
    EXPECT_EQ(page->builds, 1);
    EXPECT_EQ(page->loads, c.loads);
    EXPECT_FALSE(page->loadedBeforeBuilt);
    // The first check looks at what the load itself saw, the second at what the page holds
    // afterwards.
    EXPECT_EQ(page->loaded, &config);
    EXPECT_EQ(page->DeviceConfig(), &config);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Handoffs, ConfigPageHandoff,
    ::testing::Values(HandoffCase{"Constructor", ConfigHandoff::Constructor, false, 1},
                      HandoffCase{"BeforeCreate", ConfigHandoff::BeforeCreate, false, 1},
                      HandoffCase{"AfterCreate", ConfigHandoff::AfterCreate, false, 1},
                      HandoffCase{"ConstructorAndAgain", ConfigHandoff::Constructor, true, 2}),
    [](const ::testing::TestParamInfo<HandoffCase>& info) { return std::string(info.param.name); });

TEST(ConfigPageTest, WithoutConfigurationBuildsButLoadsNothing)
{
    CProbePage page;
    ASSERT_TRUE(page.Create(1, nullptr));
    EXPECT_TRUE(page.IsCreated());
    EXPECT_EQ(page.builds, 1);
    EXPECT_EQ(page.loads, 0);
    page.SetDeviceConfig(nullptr);
    EXPECT_EQ(page.loads, 0);
    // A second creation builds nothing twice.
    ASSERT_TRUE(page.Create(1, nullptr));
    EXPECT_EQ(page.builds, 1);
}

TEST(ConfigPageTest, PageThatCannotBeBuiltFailsToCreate)
{
    SettingPageEntry entry;
    entry.handoff = ConfigHandoff::AfterCreate;
    QWidget host;
    // The factory yields null rather than a page that failed to build; the direct Create() below
    // reports the same failure as false.
    EXPECT_EQ(MakeSettingPageMaker<CFailingPage>()(entry, nullptr, &host), nullptr);
    CFailingPage page;
    EXPECT_FALSE(page.Create(1, &host));
    EXPECT_FALSE(page.IsCreated());
}

TEST(ConfigPageTest, PaintsWhiteUnderItsLabelsAndCheckBoxes)
{
    CPageHarness harness;
    auto* page = new CProbePage();
    ASSERT_TRUE(page->Create(1, harness.Window()));
    harness.Show(page);
    // Labels and check boxes paint no background of their own: the page's white shows through.
    EXPECT_FALSE(page->label->autoFillBackground());
    EXPECT_FALSE(page->check->autoFillBackground());
    // A palette keeps a colour for each state, so the disabled Base needs its own check: the plain
    // lookup reads only the current state.
    for (QWidget* control : {static_cast<QWidget*>(page->label), static_cast<QWidget*>(page->check),
                             static_cast<QWidget*>(page->edit)}) {
        EXPECT_EQ(control->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_EQ(control->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(control->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
    }
    // The point (300, 300) lies beyond all three controls, so it samples the page itself.
    const QImage picture = page->grab().toImage();
    EXPECT_EQ(picture.pixelColor(300, 300), QColor(Qt::white));
    // The label's own background, right of its text.
    EXPECT_EQ(picture.pixelColor(125, 12), QColor(Qt::white));
    EXPECT_EQ(CConfigPage::PageBrush().color(), QColor(Qt::white));
}

// Exposes the colour opt-out for the in-cell editors.
class CStandardColourPage : public CConfigPage {
public:
    using CConfigPage::KeepStandardColours;
};

TEST(ConfigPageTest, InCellEditorKeepsStandardColours)
{
    CStandardColourPage page;
    auto* editor = new QLineEdit(&page);
    CStandardColourPage::KeepStandardColours(editor);
    // A fresh edit without a parent supplies the expected colours, so the check holds whatever
    // palette the platform has.
    QLineEdit standard;
    EXPECT_EQ(editor->palette().color(QPalette::Window), standard.palette().color(QPalette::Window));
    EXPECT_EQ(editor->palette().color(QPalette::Base), standard.palette().color(QPalette::Base));
}

} // namespace
