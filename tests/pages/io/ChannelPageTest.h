#pragma once
// The configuration the I/O page tests drive the pages against: a main unit with every channel
// kind, peer-to-peer rules and data logging, and a module with other time bases, AI ranges and
// limits. The pages are created as the I/O page creates them and driven through their cells.

#include "IOBasePage.h"

#include "IOTestSupport.h"
#include "InCellListCtrl.h"
#include "PageHarness.h"
#include "RecordingLog.h"
#include "ShellDialogs.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "properties/IOChannelSetting.h"

#include <QComboBox>
#include <QLineEdit>

// The conflict dialog's answers: what it was shown, and OK or Cancel as the test says.
class CConflictAnswers final : public IShellDialogs {
public:
    CConflictAnswers() { SetShellDialogs(this); }
    ~CConflictAnswers() override { SetShellDialogs(nullptr); }
    bool RunPreferences(QWidget*) override { return false; }
    bool RunNetworkInterface(const QString&, QWidget*, QString&) override { return false; }
    bool AskStartSearch(QWidget*) override { return false; }
    void ShowAbout(QWidget*) override {}
    bool OpenUrl(const QUrl&) override { return false; }
    bool RunAddDeviceConfig(int, QWidget*, QString&) override { return false; }
    bool RunDuplicate(CDeviceForm*) override { return false; }
    bool RunSortExpansion(CDeviceForm*) override { return false; }
    bool RunConflict(const QString&, const QString&, const QStringList& lines) override
    {
        shown.append(lines);
        ++runs;
        return answer;
    }

    bool answer = true;
    int runs = 0;
    QStringList shown;
};

class ChannelPageTest : public IOTest {
protected:
    ChannelPageTest();
    ~ChannelPageTest() override;

    // The main unit (slot 0) and the module (slot 1) channel of a kind by its index in the kind.
    CIOChannelSetting* Main(int kind, int index) const { return IOOf(m_config, 0)->FindChannel(kind, index); }
    CIOChannelSetting* Module(int kind, int index) const { return IOOf(m_config, 1)->FindChannel(kind, index); }

    // The page created from its template in the harness, loaded with every slot.
    void Place(CIOBasePage& page, CDeviceConfigSlot* slot = nullptr);
    // The row of the channel on the page; -1 when it is not listed.
    static int RowOf(const CIOBasePage& page, const CIOChannelSetting* channel);
    void FocusList(CIOBasePage& page);
    // A click on the cell, a new text and Enter.
    void EditCell(CIOBasePage& page, int row, int column, const QString& text);
    // A click on the cell and a pick of the entry with the label; false when the list did not
    // open or has no such entry.
    bool PickCell(CIOBasePage& page, int row, int column, const QString& label);
    // The labels the cell's list offers, the pre-selected one first marked with '*'; the list
    // is closed again without a pick.
    QStringList CellChoices(CIOBasePage& page, int row, int column);
    static QString Cell(const CIOBasePage& page, int row, int column) { return page.List()->GetItemText(row, column); }
    static bool IsGrey(const CIOBasePage& page, int row, int column);

    CDeviceConfig* m_config = nullptr;
    CConflictAnswers m_dialogs;
    CRecordingLog m_pageLog;
    CPageHarness m_harness;
};
