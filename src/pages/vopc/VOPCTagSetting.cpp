/*
 * Lays out the module and type choosers with their buttons, creates the tag lists and leaves the
 * choosing between them to a shared CTagSelection. BuildPage makes the selection first, because
 * the pages are added to it and their area is measured from its type list. LoadPage only passes
 * the configuration on. Resizing and painting both use PagesArea, so the frame follows the pages.
 */
#include "VOPCTagSetting.h"

#include "TagSelection.h"
#include "VOPCTagPages.h"

#include "DeviceConfigSlot.h"
#include "TypeList.h"
#include "properties/DeviceVOPCProperty.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The types offered before a configuration is handed over: those of the on/off, analog and
// sensor channels and the system values.
constexpr int kDefaultTypes[] = {3007, 3008, 3009, 3010, 3011, 3012, 3013, 3014, 3015, 3016, 3037};
// Both the gap under the type list and the distance from the left, right and bottom edges.
constexpr int kMargin = 10;
// Where the pages would start without a type list.
constexpr int kPagesTopWithoutTypes = 65;

// Given to CTagSelection as its source of a slot's tags, which ties the selection to the tag push
// property.
std::vector<CTagSetting*> VOPCTagsOf(const CDeviceConfigSlot& slot)
{
    return SlotTagPool(slot, kPropVOPC);
}

} // namespace

CVOPCTagSetting::CVOPCTagSetting() : CConfigPage(nullptr, nullptr) {}

bool CVOPCTagSetting::BuildPage()
{
    m_selection = new CTagSelection(this, VOPCTagsOf);
    m_selection->ModuleLabel()->setGeometry(16, 12, 90, 22);
    m_selection->Modules()->setGeometry(110, 12, 340, 22);
    m_selection->TypeLabel()->setGeometry(16, 46, 90, 22);
    m_selection->Types()->setGeometry(110, 46, 220, 22);
    m_selection->SelectAllButton()->setGeometry(345, 45, 100, 24);
    m_selection->UnselectAllButton()->setGeometry(450, 45, 100, 24);
    m_selection->ApplyToAllButton()->setGeometry(555, 45, 100, 24);
    // In the order the type list names them.
    const std::vector<CVOPCBasePage*> pages = {
        new CVOPCDIPage,  new CVOPCCounterPage, new CVOPCDOPage,  new CVOPCPulsePage,     new CVOPCRelayPage,
        new CVOPCRelayPulsePage, new CVOPCAIPage, new CVOPCAOPage, new CVOPCRTDPage, new CVOPCTCPage,
        new CVOPCIRPage,  new CVOPCFIRPage,     new CVOPCVCPage,  new CVOPCSerialTagPage, new CVOPCSYSPage,
        new CVOPCBIRPage, new CVOPCDWIRPage,
    };
    for (CVOPCBasePage* page : pages) {
        if (!page->Create(CTagListPage::kTemplateId, this)) {
            delete page;
            return false;
        }
        m_selection->AddPage(page);
    }
    FillTypeList(m_selection->Types(), std::vector<int>(std::begin(kDefaultTypes), std::end(kDefaultTypes)));
    m_selection->PlacePages(PagesArea());
    return true;
}

void CVOPCTagSetting::LoadPage()
{
    m_selection->SetDeviceConfig(DeviceConfig());
}

QRect CVOPCTagSetting::PagesArea() const
{
    // bottom() is the last row inside the type list, hence the 1: placed at 46 and 22 high it ends
    // at 67, so the pages start at 78.
    const int top = m_selection ? m_selection->Types()->geometry().bottom() + 1 + kMargin : kPagesTopWithoutTypes;
    // Both corner points belong to the rectangle. At a width of 600 the right edge is 589, which
    // leaves 590 to 599 as the margin.
    return QRect(QPoint(kMargin, top), QPoint(width() - kMargin - 1, height() - kMargin - 1));
}

void CVOPCTagSetting::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    if (m_selection)
        m_selection->PlacePages(PagesArea());
}

void CVOPCTagSetting::paintEvent(QPaintEvent* event)
{
    CConfigPage::paintEvent(event);
    if (!m_selection || m_selection->Pages().empty())
        return;
    // A frame around the type choice and the page it shows.
    QPainter painter(this);
    painter.setPen(kFrameColour);
    const QRect label = m_selection->TypeLabel()->geometry();
    const QRect area = PagesArea();
    // For a label at (16, 46) the frame starts at (10, 37). Its right and bottom lines fall
    // outside the pages, which as child widgets would cover them.
    painter.drawRect(QRect(QPoint(label.left() - 6, label.top() - 9), QPoint(area.right() + 1, area.bottom() + 1)));
}
