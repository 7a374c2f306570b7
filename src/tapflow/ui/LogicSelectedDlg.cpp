/*
 * Builds the gate dialog's controls and turns the user's ticks into gate links. The rows come from
 * OfferedGateInputs, and each row carries its object's pointer. A type click stores the logic in
 * m_selection and clears the ticks; a tick leads through OnItemChanged to UpdateOk, and accept()
 * hands the ticked objects to ApplyGateSelection. While m_filling is set, OnItemChanged ignores
 * the changes the code makes to the rows.
 */
#include "LogicSelectedDlg.h"

#include "GateSelection.h"
#include "TFRuleItemDialogs.h"
#include "StringTable.h"
#include "TFCanvasArt.h"
#include "TFRule.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

// Both tables are indexed by the logic constant itself, as are m_types and the grid columns, so
// their order must stay that of AND_LOGIC to NOT_LOGIC.
constexpr int kLogicNameIds[] = {60002, 60003, 60004}; // "AND Gate", "OR Gate", "NOT Gate"
constexpr int kGatePictures[] = {kTFPicGateAnd, kTFPicGateOr, kTFPicGateNot};
constexpr QSize kButtonImage(45, 34);
// The template's 329 x 229 dialog units.
constexpr QSize kDialogSize(494, 372);
// Holds the row's object as a void*; ObjectOf must cast back to the same CTFBaseObj* that
// FillConnectedObjects stored.
constexpr int kObjectRole = Qt::UserRole;

// The button image: the canvas's gate symbol, on the frame colour while the type is chosen.
QIcon TypeImage(int logic, bool chosen)
{
    QPixmap image(kButtonImage);
    image.fill(chosen ? QColor::fromRgb(kTFSeparatorColor) : QColor(Qt::white));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margins leave the symbol 33 x 26 of the 45 x 34 pixels, clear of the frame drawn below.
    DrawTFPicture(painter, kGatePictures[logic], QRect(QPoint(0, 0), kButtonImage).adjusted(6, 4, -6, -4));
    if (chosen) {
        painter.setPen(QPen(QColor::fromRgb(kTFFrameColor), 2));
        // A 2-pixel pen straddles the outline, so a 43 x 32 rectangle starting at (1, 1) paints
        // out to the image's edges without being clipped.
        painter.drawRect(QRect(QPoint(1, 1), kButtonImage - QSize(2, 2)));
    }
    return QIcon(image);
}

} // namespace

// The order matters: m_list and m_ok must exist before OnTypeClicked runs, because it clears the
// rows and updates OK.
CLogicSelectedDlg::CLogicSelectedDlg(CTFRule& rule, const TFGatePosition& selection, QWidget* parent)
    : QDialog(parent), m_rule(rule), m_selection(selection)
{
    setWindowTitle(QStringLiteral("Logic Gate Setting"));
    setObjectName(QStringLiteral("LogicSelectedDlg"));
    resize(kDialogSize);
    GiveDialogWhiteBackground(*this);

    auto* typeBox = new QGroupBox(QStringLiteral("Logic Type Selection"), this);
    auto* typeGrid = new QGridLayout(typeBox);
    const char* const names[] = {"AndButton", "OrButton", "NotButton"};
    for (int logic = AND_LOGIC; logic <= NOT_LOGIC; ++logic) {
        auto* button = new QPushButton(typeBox);
        button->setObjectName(QString::fromLatin1(names[logic]));
        button->setCheckable(true);
        // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter
        // could press a gate type and clear the ticks.
        button->setAutoDefault(false);
        button->setIconSize(kButtonImage);
        button->setIcon(TypeImage(logic, false));
        button->setToolTip(LoadStr(kLogicNameIds[logic]));
        button->setAccessibleName(LoadStr(kLogicNameIds[logic]));
        m_types[static_cast<size_t>(logic)] = button;
        typeGrid->addWidget(button, 0, logic, Qt::AlignHCenter);
        typeGrid->addWidget(new QLabel(LoadStr(kLogicNameIds[logic]), typeBox), 1, logic, Qt::AlignHCenter);
        connect(button, &QPushButton::clicked, this, [this, logic] { OnTypeClicked(logic); });
    }

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ConnectedObjects"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    // accept is virtual, so this connection reaches the override below, which applies the links.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeBox);
    layout->addWidget(new QLabel(QStringLiteral("Connected Objects:"), this));
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);

    FillConnectedObjects();
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { OnItemChanged(item); });
    // A logic outside the three types opens as AND with nothing ticked, even if some offered
    // inputs are marked as linked.
    if (m_selection.logic < AND_LOGIC || m_selection.logic > NOT_LOGIC) {
        OnTypeClicked(AND_LOGIC);
    } else {
        OnTypeClicked(m_selection.logic);
        // The present links, ticked again after the type's own clearing.
        const std::vector<TFGateInput> offered = OfferedGateInputs(m_rule, m_selection.layer, m_selection.deep);
        // Rows and offers are matched by index, which relies on this second call returning the
        // order FillConnectedObjects saw. These ticks do pass through OnItemChanged, so under NOT
        // a later ticked row would clear an earlier one.
        for (int row = 0; row < m_list->count() && row < static_cast<int>(offered.size()); ++row) {
            if (offered[static_cast<size_t>(row)].ticked)
                m_list->item(row)->setCheckState(Qt::Checked);
        }
    }
    UpdateOk();
}

QPushButton* CLogicSelectedDlg::TypeButton(int logic) const
{
    return logic >= AND_LOGIC && logic <= NOT_LOGIC ? m_types[static_cast<size_t>(logic)] : nullptr;
}

CTFBaseObj* CLogicSelectedDlg::ObjectOf(const QListWidgetItem* item) const
{
    return item ? static_cast<CTFBaseObj*>(item->data(kObjectRole).value<void*>()) : nullptr;
}

void CLogicSelectedDlg::FillConnectedObjects()
{
    m_filling = true;
    for (const TFGateInput& input : OfferedGateInputs(m_rule, m_selection.layer, m_selection.deep)) {
        // Passing m_list as parent appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(input.label, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // A check box is drawn only once a check state has been set, so the unticked state is
        // stored explicitly.
        item->setCheckState(Qt::Unchecked);
        item->setData(kObjectRole, QVariant::fromValue(static_cast<void*>(input.object)));
    }
    m_filling = false;
}

// Also runs when the chosen type is clicked again: the click has toggled that button off, and
// setChecked turns it back on. setChecked does not emit clicked, so the loop cannot call this
// method again.
void CLogicSelectedDlg::OnTypeClicked(int logic)
{
    for (int other = AND_LOGIC; other <= NOT_LOGIC; ++other) {
        QPushButton* button = m_types[static_cast<size_t>(other)];
        button->setChecked(other == logic);
        button->setIcon(TypeImage(other, other == logic));
    }
    // Stored before UpdateOk, which judges the tick count by this logic.
    m_selection.logic = logic;
    UnCheckAll();
    UpdateOk();
}

// Leaves OK as it was, since OnItemChanged is muted meanwhile; the caller has to run UpdateOk
// afterwards.
void CLogicSelectedDlg::UnCheckAll()
{
    m_filling = true;
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(Qt::Unchecked);
    m_filling = false;
}

void CLogicSelectedDlg::OnItemChanged(QListWidgetItem* item)
{
    if (m_filling)
        return;
    // NOT takes one input: the item just ticked is the one that stays.
    if (m_selection.logic == NOT_LOGIC && item->checkState() == Qt::Checked) {
        // setCheckState emits itemChanged at once, so the guard stops each clearing from
        // re-entering here. With row 0 ticked and row 2 ticked next, row 0 is cleared, the count
        // is 1 and OK stays on.
        m_filling = true;
        for (int row = 0; row < m_list->count(); ++row) {
            if (m_list->item(row) != item)
                m_list->item(row)->setCheckState(Qt::Unchecked);
        }
        m_filling = false;
        m_list->setCurrentItem(item);
    }
    UpdateOk();
}

int CLogicSelectedDlg::CheckedCount() const
{
    int checked = 0;
    for (int row = 0; row < m_list->count(); ++row)
        checked += m_list->item(row)->checkState() == Qt::Checked ? 1 : 0;
    return checked;
}

void CLogicSelectedDlg::UpdateOk()
{
    const int checked = CheckedCount();
    // One tick enables OK for NOT but not for AND or OR, which need a second; a logic outside the
    // three never enables it.
    const bool fits = m_selection.logic == NOT_LOGIC ? checked == 1
                                                     : (m_selection.logic == AND_LOGIC || m_selection.logic == OR_LOGIC)
                                                           && checked >= 2;
    m_ok->setEnabled(fits);
}

void CLogicSelectedDlg::accept()
{
    // accept() is public and can be called without the button, so the button's state is checked
    // here too.
    if (!m_ok->isEnabled())
        return;
    std::vector<CTFBaseObj*> ticked;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->checkState() == Qt::Checked)
            ticked.push_back(ObjectOf(m_list->item(row)));
    }
    // The logic is not passed on; the caller reads it from GetGateSelection. The links are rewired
    // before the base accept closes the dialog, so they are in place when the caller continues.
    ApplyGateSelection(m_rule, m_selection.layer, m_selection.deep, ticked);
    QDialog::accept();
}
