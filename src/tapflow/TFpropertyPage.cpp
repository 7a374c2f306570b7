// The rule property's page role: the canvas of its rules stacked as bands, their scrolling,
// painting and mouse handling, the item context menu, and the number edit. The window that shows
// it belongs to the widget side and forwards its events here.

#include "TFproperty.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "NumericText.h"
#include "Prompter.h"
#include "TFElseEvent.h"
#include "TFHoverInfo.h"
#include "TFPageWindow.h"
#include "TFRule.h"
#include "TFSlotLookups.h"
#include "TFThenEvent.h"
#include "TFTrigger.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/SerialPortSetting.h"
#include "properties/SerialTagSetting.h"

#include <QPainter>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Scroll steps and ranges are in canvas pixels. The wheel moves as far as a page request, and
// sideways both line and page requests move by kHStep.
constexpr int kVLine = 30;
constexpr int kVPage = 120;
constexpr int kHStep = 10;
constexpr int kWheelStep = 120;
constexpr int kFirstRuleTop = 6;
// The horizontal range stops at kHRangeEnd less the client width, so any client narrower than
// kWideClient gets a range of at least 51, just more than kHPage.
constexpr int kWideClient = 1010;
constexpr int kHRangeEnd = 1060;
constexpr int kHPage = 50;
// 96 dots per inch over 0.0254 m is 3779.53, rounded up.
constexpr int kDotsPerMeter96 = 3780;
constexpr int kBadFormatId = 2108;
constexpr int kNoNegativeId = 60102;
const QString kEnterNumber = QStringLiteral("Please enter number");

// The last position keeps a whole page inside the range: min 0, max 260 and page 50 allow 0 to
// 211. A page larger than the range would put the last position below min, so it is raised to min,
// because std::clamp needs ordered bounds.
int Clamped(const ScrollBarState& bar, int position)
{
    const int last = bar.page > 0 ? std::max(bar.min, bar.max - bar.page + 1) : bar.max;
    return std::clamp(position, bar.min, std::max(bar.min, last));
}

// An optional leading "-", then digits with at most one "." that does not follow the "-"
// directly; at least one digit.
bool IsNumberText(const QString& text)
{
    // Starting past the sign lets the loop refuse a second "-". ".5" and "5." pass, "-.5" does
    // not, and a lone "-" or an empty text fails for want of a digit.
    int i = text.startsWith(u'-') ? 1 : 0;
    if (i < text.size() && text[i] == u'.' && i == 1)
        return false;
    bool point = false;
    bool digit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (point)
                return false;
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            digit = true;
        } else {
            return false;
        }
    }
    return digit;
}

// A serial tag of 16 or 32 unsigned bits takes no negative number.
bool TagIsUnsigned(const CDeviceConfigSlot* slot, int port, int tag)
{
    // A missing slot, port or tag ends in a null t and so in false, which makes the caller treat
    // the tag as signed.
    const CDeviceSerialSettingProperty* serial = TFSerialOf(slot);
    const CSerialPortSetting* p = serial && port >= 0 && port < serial->GetPortCount() ? serial->GetPort(port) : nullptr;
    const CSerialTagSetting* t = p ? p->GetTagList().GetAt(tag) : nullptr;
    return t && (t->TagType == 3 || t->TagType == 4);
}

// Parsing to 64 bits first lets one range test serve every narrower type: "300" or "-1" fails for
// uint8_t instead of wrapping. A text with a point fails too, even "5.", so only float objects
// take one. On failure out keeps its value.
template <class T>
bool IntegerIn(const QString& text, T& out)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < static_cast<qlonglong>(std::numeric_limits<T>::min()) ||
        value > static_cast<qlonglong>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(value);
    return true;
}

} // namespace

void CTFproperty::SetSimulationMode(int mode)
{
    m_simulationMode = mode;
    // Any other mode, such as the initial 2, is stored but not handed on, so the rules keep the
    // mode they last had.
    if (mode == 0 || mode == 1) {
        for (const auto& r : m_rules)
            r->SetSimulationMode(mode);
    }
    Invalidate();
}

// The metrics are set before a rule is added or stacked, and the first rule is added before the
// refresh so that it gets its place. TFCanvasMetrics takes the height first.
int CTFproperty::CreatePage(int canvasWidth, int canvasHeight)
{
    m_selectedRule = 0;
    m_metrics = TFCanvasMetrics(canvasHeight, canvasWidth);
    if (m_rules.empty())
        AddFirstRule();
    RefreshCanvas();
    return 0;
}

// The window held before is destroyed here. With a null window the page goes on working and
// Invalidate does nothing.
void CTFproperty::SetPageWindow(std::unique_ptr<ITFPageWindow> window)
{
    m_window = std::move(window);
}

int CTFproperty::SetDeviceConfig(CDeviceConfig* config)
{
    m_shownConfig = config;
    Invalidate();
    return 0;
}

CDeviceConfig* CTFproperty::GetDeviceConfig() const
{
    return m_shownConfig ? m_shownConfig : GetOwnerConfig();
}

void CTFproperty::Invalidate()
{
    if (m_window)
        m_window->Invalidate();
}

// The refresh comes after a possible new rule 0, so the stacking and the scroll range count it.
int CTFproperty::DeleteRule(int ruleIndex)
{
    if (RemoveRule(ruleIndex) != 0)
        return 1;
    // The page never stays without a rule.
    if (m_rules.empty())
        AddFirstRule();
    RefreshCanvas();
    return 0;
}

// Entry i is the top of rule i, and also the bottom of the rule before it. Heights of 100 and 150
// give 6, 106, 256; without rules the result is just 6.
std::vector<int> CTFproperty::UpdateEachRuleOriginPoint()
{
    m_origins.clear();
    int top = kFirstRuleTop;
    m_origins.push_back(top);
    for (const auto& r : m_rules) {
        r->UpdateOriginPoint(top);
        top += r->GetHeight();
        m_origins.push_back(top);
    }
    return m_origins;
}

int CTFproperty::UpdateScrollRanges()
{
    // A size can arrive before the rules were first stacked; the ranges then wait for the next
    // refresh or paint, which finds the width in m_clientSize.
    if (m_origins.empty())
        return 0;
    const int h = m_metrics.canvasHeight;
    // The old position is carried over and then clamped, so a canvas made shorter by a deletion
    // pulls the view back. With the last bottom at 256 and a canvas height of 600 the range is 0
    // to 856, the page 300 and the last position 557.
    m_vScroll = {0, m_origins.back() + h, h / 2, m_vScroll.pos};
    m_vScroll.pos = Clamped(m_vScroll, m_vScroll.pos);
    m_hScrollShown = m_clientSize.width() < kWideClient;
    if (m_hScrollShown) {
        // A client 800 wide gets the range 0 to 260 and can scroll to 211.
        m_hScroll = {0, kHRangeEnd - m_clientSize.width(), kHPage, m_hScroll.pos};
        m_hScroll.pos = Clamped(m_hScroll, m_hScroll.pos);
    } else {
        // Without its bar the canvas cannot stay moved sideways.
        m_hScroll = {};
    }
    return 0;
}

// The order matters: the vertical range is taken from the last origin that the stacking has just
// stored.
void CTFproperty::RefreshCanvas()
{
    UpdateEachRuleOriginPoint();
    UpdateScrollRanges();
    Invalidate();
}

// An empty list is never at its limit, even when the model's limit is 0.
int CTFproperty::IsRuleLimitReached() const
{
    return !m_rules.empty() && GetRuleCount() >= m_rulesSum ? 1 : 0;
}

void CTFproperty::SetSelectedRule(int ruleIndex)
{
    m_selectedRule = ruleIndex;
    Invalidate();
}

int CTFproperty::SetSelectedGate(int layer, int deep, int logic)
{
    m_selectedGate = {layer, deep, logic};
    return 0;
}

// The sense is inverted: 0 means that a gate is selected, and the position in m_selectedGate
// counts only then.
int CTFproperty::SetNoGateSelected(int flag)
{
    m_noGateSelected = flag;
    return 0;
}

// Hiding the states also takes the highlight off the actions, which would otherwise stay marked
// after the simulation display is off.
void CTFproperty::SetShowSimulationState(int show)
{
    m_showSimulationState = show;
    if (!show) {
        for (const auto& r : m_rules)
            r->SetActionHighlight(0);
    }
    Invalidate();
}

// ---- scrolling

void CTFproperty::SetVPos(int position)
{
    m_vScroll.pos = Clamped(m_vScroll, position);
}

void CTFproperty::SetHPos(int position)
{
    m_hScroll.pos = Clamped(m_hScroll, position);
}

// Line and page codes move from the current position, while the thumb, top and bottom codes take
// the caller's position as it is. SetVPos clamps both kinds, so callers need not check the range.
// Other codes, such as kEndScroll, change nothing and cause no repaint.
void CTFproperty::OnVScroll(int code, int position)
{
    int pos = m_vScroll.pos;
    switch (code) {
    case kLineUp: pos -= kVLine; break;
    case kLineDown: pos += kVLine; break;
    case kPageUp: pos -= kVPage; break;
    case kPageDown: pos += kVPage; break;
    case kThumbPosition:
    case kThumbTrack:
    case kTop:
    case kBottom: pos = position; break;
    default: return;
    }
    SetVPos(pos);
    Invalidate();
}

void CTFproperty::OnHScroll(int code, int position)
{
    int pos = m_hScroll.pos;
    switch (code) {
    case kLineUp:
    case kPageUp: pos -= kHStep; break;
    case kLineDown:
    case kPageDown: pos += kHStep; break;
    case kThumbPosition:
    case kThumbTrack:
    case kTop:
    case kBottom: pos = position; break;
    default: return;
    }
    SetHPos(pos);
    Invalidate();
}

void CTFproperty::OnMouseWheel(int delta)
{
    if (delta == 0)
        return;
    SetVPos(m_vScroll.pos + (delta < 0 ? kWheelStep : -kWheelStep));
    Invalidate();
}

// Only the ranges follow the new size; no repaint is asked for here.
void CTFproperty::OnSize(QSize client)
{
    m_clientSize = client;
    UpdateScrollRanges();
}

// ---- painting and the mouse

QImage CTFproperty::RenderCanvas(QSize client)
{
    if (client.isEmpty())
        return {};
    QImage image(client, QImage::Format_ARGB32);
    // Fonts given in points are sized by the resolution of the image, so it is set before the
    // painter opens.
    image.setDotsPerMeterX(kDotsPerMeter96);
    image.setDotsPerMeterY(kDotsPerMeter96);
    image.fill(0xFFFFFFFF);
    // Rules added since the mode was set take it here.
    if (m_simulationMode == 0 || m_simulationMode == 1) {
        for (const auto& r : m_rules)
            r->SetSimulationMode(m_simulationMode);
    }
    // Every paint lays the rules out afresh, so a change made anywhere shows in its place.
    UpdateEachRuleOriginPoint();
    UpdateScrollRanges();
    QPainter painter(&image);
    // Read only after the ranges were fitted, since the clamping may have moved the position.
    const QPoint scroll = GetScrollPosition();
    const QRect area(QPoint(0, 0), client);
    for (const auto& r : m_rules) {
        if (!r->IsVisible(scroll, area))
            continue;
        r->CalRuleHeight();
        r->Draw(painter, scroll, m_selectedGate, m_noGateSelected, r->GetRuleIndex() == m_selectedRule ? 1 : 0);
    }
    return image;
}

// Works on canvas points, with the scroll position already added, and on the tops of the last
// stacking. QRect leaves out the row at top + height, so touching rules never both match: a rule
// at 6 of height 100 covers rows 6 to 105. Points above the first rule or beyond the canvas width
// find none.
CTFRule* CTFproperty::RuleAt(QPoint canvasPoint) const
{
    for (const auto& r : m_rules) {
        if (QRect(0, r->GetTop(), m_metrics.canvasWidth, r->GetHeight()).contains(canvasPoint))
            return r.get();
    }
    return nullptr;
}

void CTFproperty::OnLButtonDown(QPoint point)
{
    // A click anywhere ends a gate selection; a click on a gate's box starts a new one.
    if (m_noGateSelected == 0) {
        // Ended before the rule sees the click; afterwards it would undo the selection the click
        // may start.
        m_noGateSelected = 1;
        Invalidate();
    }
    const QPoint p = point + GetScrollPosition();
    if (CTFRule* rule = RuleAt(p)) {
        // The index is stored before the click is passed on, because the rule pointer may be
        // dangling afterwards.
        m_selectedRule = rule->GetRuleIndex();
        rule->OnClick(p); // may delete the rule
        Invalidate();
    }
}

void CTFproperty::OnLButtonDblClk(QPoint point)
{
    const QPoint p = point + GetScrollPosition();
    if (CTFRule* rule = RuleAt(p)) {
        m_selectedRule = rule->GetRuleIndex();
        rule->OnDoubleClick(p);
        Invalidate();
    }
}

// Only the selected rule answers to the pointer; over other rules the tip text is cleared.
void CTFproperty::OnMouseMove(QPoint point)
{
    const QPoint scroll = GetScrollPosition();
    CTFRule* rule = FindRule(m_selectedRule);
    if (!rule)
        return;
    TFHoverInfo record;
    if (rule->OnHover(point + scroll, record)) {
        // The tip stands over the item as the window shows it, scrolled both ways.
        m_toolTipRect = record.rect.translated(-scroll);
        m_toolTipText = record.text;
        // The hovered item is marked by the rule; here the others of its kind lose their mark, so
        // that one at most shows it.
        switch (record.kind) {
        case kTFHoverCondition:
            for (CTFTrigger* t : rule->GetTriggers())
                if (t->GetOwnID() != record.ownIndex)
                    t->SetHover(0);
            break;
        case kTFHoverThen:
            for (CTFThenEvent* e : rule->GetThenEvents())
                if (e->GetOwnID() != record.ownIndex)
                    e->SetHover(0);
            break;
        case kTFHoverElse:
            for (CTFElseEvent* e : rule->GetElseEvents())
                if (e->GetOwnID() != record.ownIndex)
                    e->SetHover(0);
            break;
        default:
            break;
        }
    } else {
        // An empty text means no tip; the rectangle keeps its last value.
        m_toolTipText.clear();
    }
    Invalidate();
}

int CTFproperty::OnContextMenu(QPoint point)
{
    if (m_simulationMode != 0)
        return 0;
    // Cleared before the hit test, so a click beside the rules leaves no earlier item for the
    // delete command.
    m_contextHit.ClearFlags();
    const QPoint p = point + GetScrollPosition();
    CTFRule* rule = RuleAt(p);
    if (!rule)
        return 0;
    m_contextHit = rule->HitTestContextMenu(p);
    if (rule->GetRuleIndex() != m_selectedRule)
        return 0;
    return m_contextHit.condition.hit + m_contextHit.elseAction.hit + m_contextHit.thenAction.hit +
           m_contextHit.gate.hit;
}

void CTFproperty::DeleteSelectedItem()
{
    m_toolTipText.clear();
    // The copy keeps the targets fixed while the removals run. The rule is looked up again by its
    // index for each one, so no pointer is held from one removal to the next.
    const TFContextHit hit = m_contextHit;
    if (hit.condition.hit) {
        if (CTFRule* r = FindRule(hit.condition.ruleIndex))
            r->DeleteTrigger(hit.condition.ownIndex);
    }
    if (hit.thenAction.hit) {
        if (CTFRule* r = FindRule(hit.thenAction.ruleIndex))
            r->RemoveThenEvent(hit.thenAction.ownIndex);
    }
    if (hit.elseAction.hit) {
        if (CTFRule* r = FindRule(hit.elseAction.ruleIndex))
            r->RemoveElseEvent(hit.elseAction.ownIndex);
    }
    if (hit.gate.hit) {
        if (CTFRule* r = FindRule(hit.gate.ruleIndex))
            r->DeleteGate(hit.gate.layer, hit.gate.deep);
    }
    // A repeated command then finds no flag set and removes nothing.
    m_contextHit.ClearFlags();
    RefreshCanvas();
}

// ---- the number edit

void CTFproperty::SetNumberEditTarget(int ruleIndex, int ownIndex)
{
    // Kept as indexes and looked up at the commit, so no pointer to a rule or condition is held
    // while the edit is open.
    m_numberEditRule = ruleIndex;
    m_numberEditOwn = ownIndex;
}

bool CTFproperty::FilterNumberEditKey(int qtKey)
{
    // Checks single keys only; their order, as in "1-2", is judged by IsNumberText at the commit.
    const bool number = (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Backspace ||
                        qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter || qtKey == Qt::Key_Minus ||
                        qtKey == Qt::Key_Period;
    if (number)
        return false;
    Prompt(0, kEnterNumber, PromptKind::Ok);
    return true;
}

// The checks run from cheap to specific: the form of the text, the sign against the kind of
// condition, then the range against the data type the store reports. The store is written only
// after all of them pass.
int CTFproperty::CommitNumberEdit(const QString& text)
{
    if (text.isEmpty())
        return 1;
    if (!IsNumberText(text)) {
        PromptId(kBadFormatId, PromptKind::Ok);
        return kBadFormatId;
    }
    CTFRule* rule = FindRule(m_numberEditRule);
    CTFTrigger* condition = rule ? rule->FindTrigger(m_numberEditOwn) : nullptr;
    const TFConditionData* data = condition ? condition->GetConditionData() : nullptr;
    if (!data || data->TriggerType != kTFTriggerComparison)
        return 1;
    CDeviceConfig* config = GetDeviceConfig();
    // A slot pointer held by the condition goes before the slot index, which is looked up in the
    // shown configuration.
    const CDeviceConfigSlot* sourceSlot = data->SourceSlot ? data->SourceSlot : (config ? config->GetSlot(data->slot) : nullptr);
    // Analog inputs, FIR values and serial tags not known as unsigned may be negative; all other
    // kinds must pass FitsInUInt32.
    const bool signedKind = data->Kind == kTFCompareAI || data->Kind == kTFCompareFIR ||
                            (data->Kind == kTFCompareSerialTag && !TagIsUnsigned(sourceSlot, data->SerialPort, data->SerialTag));
    if (!signedKind && !FitsInUInt32(text)) {
        PromptId(kNoNegativeId, PromptKind::Ok);
        return kNoNegativeId;
    }

    // The object the engine compares, written as the store holds it.
    int slot = 0;
    int type = 0;
    int index = 0;
    condition->GetSourceObject(slot, type, index);
    // The store takes an 8-bit slot and a 16-bit index; without this test the casts would wrap,
    // and slot 256 would write to slot 0.
    if (slot < 0 || slot > 255 || index < 0 || index > 0xFFFF)
        return 1;
    DataCenterValue current{};
    // Read first because the object's present data type decides how the text is converted.
    if (DataCenter_GetValues(static_cast<uint8_t>(slot), type, static_cast<uint16_t>(index), 1, &current) != 0)
        return 1;
    if (current.dataType == DATACENTER_DT_STRING) {
        // A string value brings a text that has to be released before leaving; the edit writes
        // numbers only.
        DataCenter_FreeTexts(&current, 1);
        PromptId(kBadFormatId, PromptKind::Ok);
        return kBadFormatId;
    }
    // The edit value starts as the record just read, and the setters below then put in the new
    // number.
    condition->NumberEditValue() = current;
    bool fits = false;
    switch (current.dataType) {
    case DATACENTER_DT_UINT8:
        if (uint8_t v = 0; (fits = IntegerIn(text, v)))
            condition->SetNumberValueUInt8(v);
        break;
    case DATACENTER_DT_UINT16:
        if (uint16_t v = 0; (fits = IntegerIn(text, v)))
            condition->SetNumberValueUInt16(v);
        break;
    case DATACENTER_DT_UINT32:
        if (uint32_t v = 0; (fits = IntegerIn(text, v)))
            condition->SetNumberValueUInt32(v);
        break;
    case DATACENTER_DT_INT32:
        if (int32_t v = 0; (fits = IntegerIn(text, v)))
            condition->SetNumberValueInt32(v);
        break;
    case DATACENTER_DT_FLOAT: {
        bool ok = false;
        const double v = text.toDouble(&ok);
        // Tested as a double before narrowing: forty nines parse well but exceed FLT_MAX, and
        // converting such a value to float is undefined.
        fits = ok && std::isfinite(v) && std::fabs(v) <= FLT_MAX;
        if (fits)
            condition->SetNumberValueFloat(static_cast<float>(v));
        break;
    }
    // A data type without a case leaves fits false and is refused with the format message.
    default:
        break;
    }
    if (!fits) {
        PromptId(kBadFormatId, PromptKind::Ok);
        return kBadFormatId;
    }
    // A failed write returns 1 without a message, the same result as having nothing to write.
    const DataCenterValue written = condition->NumberEditValue();
    return DataCenter_SetValues(static_cast<uint8_t>(slot), type, static_cast<uint16_t>(index), 1, &written) == 0 ? 0
                                                                                                                   : 1;
}
