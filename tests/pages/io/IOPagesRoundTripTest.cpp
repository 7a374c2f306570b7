// A configuration edited through the I/O pages, saved and loaded again, shows the same cells on
// every page. The main unit's rows are compared: a module is saved in the device text of the
// expansion modules, which carries filters and widths in whole milliseconds only.

#include "AISettingPage.h"
#include "AOSettingPage.h"
#include "ChannelSettingDlg.h"
#include "CounterSettingPage_N7600_201.h"
#include "DISettingDlg.h"
#include "DOSettingPage.h"
#include "PulseSettingPage.h"
#include "RTDSettingPage.h"
#include "RelayPulseSettingPage.h"
#include "RelaySettingPage.h"
#include "SYSSettingPage.h"
#include "TCSettingPage.h"
#include "VCSettingPage.h"

#include "ChannelPageTest.h"

#include "GroupMgr.h"
#include "XMLParser.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class IOPagesRoundTripTest : public ChannelPageTest {
protected:
    // Every cell of the page loaded with the configuration's main unit, row by row.
    QStringList Cells(CIOBasePage& page, CDeviceConfig* config)
    {
        // Place is given only the slot and works on m_config, so the other configuration is put
        // there for the call. The fixture's own one must be back before the test goes on, as later
        // calls compare against it.
        CDeviceConfig* kept = m_config;
        m_config = config;
        Place(page, config->GetSlot(0));
        m_config = kept;
        QStringList cells;
        for (int row = 0; row < page.List()->GetItemCount(); ++row) {
            // The cells of a row are joined into one string, so a failed comparison prints the
            // whole row that differs.
            QStringList line;
            for (int column = 0; column < page.List()->columnCount(); ++column)
                line.append(page.List()->GetItemText(row, column));
            cells.append(line.join(u'|'));
        }
        return cells;
    }
    CDeviceConfig* SavedAndLoaded()
    {
        // The saved text goes through the real parser, whose Parse returns 0 on success. The
        // parser is released only after LoadXML has read the nodes it produced.
        const QByteArray xml = m_config->MakeXML();
        EXPECT_FALSE(xml.isEmpty());
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = nullptr;
        EXPECT_EQ(parser->Parse(xml, &root), 0);
        // A second configuration of the same model is added beside the first, so both exist while
        // the pages compare them.
        CDeviceConfig* loaded = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("P-MAIN"));
        loaded->LoadXML(root, 0, 0);
        CXMLParser_Release(parser);
        return loaded;
    }
};

TEST_F(IOPagesRoundTripTest, EveryPageShowsTheSameCellsAfterSaveAndLoad)
{
    CChannelSettingDlg modes;
    Place(modes);
    EditCell(modes, RowOf(modes, Main(kIoKindDI, 0)), CChannelSettingDlg::kNameColumn, QStringLiteral("Inlet"));
    // DIO 0 becomes a counter before the counter page is placed, because the edits further down
    // look up its row on that page.
    ASSERT_TRUE(PickCell(modes, RowOf(modes, Main(kIoKindDIO, 0)), CChannelSettingDlg::kModeColumn,
                         QStringLiteral("Counter")));
    CDISettingDlg di;
    Place(di);
    EditCell(di, RowOf(di, Main(kIoKindDI, 0)), CDISettingDlg::kFilterColumn, QStringLiteral("9"));
    CCounterSettingPage_N7600_201 counters;
    Place(counters);
    ASSERT_TRUE(PickCell(counters, RowOf(counters, Main(kIoKindDIO, 0)), counters.PowerFailColumn(),
                         QStringLiteral("Discard")));
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so the round trip also
    // covers the upper half of the unsigned range.
    EditCell(counters, RowOf(counters, Main(kIoKindDIO, 0)), counters.PowerOnValueColumn(), QStringLiteral("3000000000"));
    CAOSettingPage ao;
    Place(ao);
    EditCell(ao, RowOf(ao, Main(kIoKindAO, 1)), CAOSettingPage::kOffsetColumn, QStringLiteral("2.5"));
    CVCSettingPage vc;
    Place(vc);
    ASSERT_TRUE(PickCell(vc, RowOf(vc, Main(kIoKindVC, 2)), CVCSettingPage::kSourceChannelColumn,
                         QStringLiteral("CH %1 - AI (AI)").arg(Main(kIoKindAI, 1)->GetFlatIndex())));
    // No prompt means that no edit was refused with a message, so the comparison below really
    // works on changed values.
    EXPECT_EQ(m_prompter.Count(), 0u);

    CDeviceConfig* loaded = SavedAndLoaded();
    CDOSettingPage dos;
    CPulseSettingPage pulses;
    CRelaySettingPage relays;
    CRelayPulseSettingPage relayPulses;
    CAISettingPage ai;
    CRTDSettingPage rtd;
    CTCSettingPage tc;
    CSYSSettingPage system;
    for (CIOBasePage* page : std::initializer_list<CIOBasePage*>{&modes, &di, &counters, &dos, &pulses, &relays,
                                                                 &relayPulses, &ai, &ao, &rtd, &tc, &vc, &system}) {
        // The same page object is loaded with both configurations in turn. An empty list is a
        // failure, since two empty lists would compare equal and prove nothing.
        const QStringList before = Cells(*page, m_config);
        EXPECT_FALSE(before.isEmpty()) << page->metaObject()->className();
        EXPECT_EQ(Cells(*page, loaded), before) << page->metaObject()->className();
    }
}

} // namespace
