/*
 * Sets up a main unit with a module in slot 1 and drives a channel page's cells by mouse and
 * keyboard. A test calls Place first to create and load the page, then RowOf to turn a channel
 * into the row that the cell helpers take. Those helpers focus the list before they click, so they
 * can be called one after another. The configuration lives in the group manager's single instance,
 * which is released with the fixture.
 */
#include "ChannelPageTest.h"

#include "GroupMgr.h"

#include <gtest/gtest.h>

namespace {

// DI 0-1, AI 0-1, Relay 0, VC 0: the module's bases and ranges differ from the main unit's.
const char kModuleIO[] = "\n[IOSetting]\nChannelCount=6\nChannel1=0\nChannel2=0\nChannel3=4\nChannel4=4\n"
                         "Channel5=2\nChannel6=8\nDIFilter=100\nRelayPulseWidth=1000000\nNameLenLimit_Max=12\n"
                         "DOPowerOnDelayLimit_Max=99\n\n[AIInputRange]\nCount=1\nInputRange1=6\n";

} // namespace

// The order matters: models are registered before configurations name them, and the module is
// added to a head that already exists.
ChannelPageTest::ChannelPageTest()
{
    TestModel main = MakeModel(QStringLiteral("P-MAIN"), QStringLiteral("P-Main"),
                               {"GeneralInfo", "IO Setting", "DataLogging", "Serial Port"}, 1);
    main.extra = EveryKindIOSection() + AiRangeSection()
                 + QStringLiteral("\n[P2P]\nCount=16\nPort=9400\n\n[SerialPort]\nPortCount=2\nSerialTagCount=16\n");
    AddModel(main);
    AddIOModel(QStringLiteral("P-MOD"), QString::fromLatin1(kModuleIO), 0, 1);
    CDeviceConfigGroup* group = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group 1"));
    m_config = group->AddDeviceConfig(QStringLiteral("P-MAIN"));
    m_config->AddDeviceConfigSlot(QStringLiteral("P-MOD"), 1, false, 1);
    // Fills slot 0 alone, so the module's channels keep the values their model gives them.
    PopulateEveryKind(*IOOf(m_config, 0));
    // Drops prompts raised during the setup, so that a test's count starts at zero.
    m_prompter.Clear();
}

ChannelPageTest::~ChannelPageTest()
{
    CGroupMgr::ReleaseInstance();
}

void ChannelPageTest::Place(CIOBasePage& page, CDeviceConfigSlot* slot)
{
    // The page is created and shown on the first call. Later calls merely load it again, for
    // instance with another slot.
    if (!page.IsCreated()) {
        ASSERT_TRUE(page.Create(CIOBasePage::kTemplateId, m_harness.Window()));
        page.SetLogSink(&m_pageLog);
        m_harness.Show(&page);
    }
    page.Load(m_config, slot);
}

// Compares addresses, so the channel must be the very object the page shows. A channel without a
// row gives -1.
int ChannelPageTest::RowOf(const CIOBasePage& page, const CIOChannelSetting* channel)
{
    for (int row = 0; row < page.List()->GetItemCount(); ++row) {
        if (page.ChannelAt(row) == channel)
            return row;
    }
    return -1;
}

void ChannelPageTest::FocusList(CIOBasePage& page)
{
    // Offscreen, the focus a click gives the list arrives after the list the click opened and
    // would close it again; on a desktop the press has given it before the release opens it.
    m_harness.Focus(page.List());
}

void ChannelPageTest::EditCell(CIOBasePage& page, int row, int column, const QString& text)
{
    FocusList(page);
    m_harness.ClickCell(page.List(), row, column);
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the cell
    // unedited.
    ASSERT_TRUE(page.List()->IsEditing()) << "no edit on " << row << "," << column;
    m_harness.Retype(page.List()->CellEdit(), text);
    m_harness.PressEnter();
    m_harness.Activate();
}

bool ChannelPageTest::PickCell(CIOBasePage& page, int row, int column, const QString& label)
{
    FocusList(page);
    m_harness.ClickCell(page.List(), row, column);
    QComboBox* list = page.List()->CellList();
    // The match is exact, so "4-20 mA" does not find "4-20 mA (Burnout)".
    const int index = list->findText(label);
    // The list object can be there without being open, hence the visibility test. Escape closes
    // whatever the click did open before the failure is returned.
    if (!list->isVisible() || index < 0) {
        m_harness.PressEscape();
        return false;
    }
    m_harness.PickListEntry(list, index);
    m_harness.Activate();
    return true;
}

QStringList ChannelPageTest::CellChoices(CIOBasePage& page, int row, int column)
{
    FocusList(page);
    m_harness.ClickCell(page.List(), row, column);
    QComboBox* list = page.List()->CellList();
    QStringList labels;
    // An empty result means that the cell opened no list.
    if (!list->isVisible())
        return labels;
    for (int i = 0; i < list->count(); ++i)
        labels.append((i == list->currentIndex() ? QStringLiteral("*") : QString()) + list->itemText(i));
    // Escape closes the list without picking, so reading the choices leaves the cell as it was.
    m_harness.PressEscape();
    m_harness.Activate();
    return labels;
}

bool ChannelPageTest::IsGrey(const CIOBasePage& page, int row, int column)
{
    QColor background;
    QColor text;
    // A cell without colours of its own is not grey. The colour is compared only after the call
    // has reported success.
    return page.List()->GetCellColors(row, column, &background, &text) && text == CInCellListCtrl::kReadOnlyText;
}
