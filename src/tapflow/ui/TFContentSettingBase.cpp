/*
 * Builds one child page of mode radios, counter, edit and keyword button, and keeps the send mode,
 * length factor and limit flag in step with it. Radio clicks lead to ApplySendMode and text
 * changes to OnContentChanged; ApplySendMode ends in OnContentChanged too, so both paths finish
 * with a fresh count. Checking a radio from code triggers neither, so a call of SelectSendMode has
 * to be followed by ApplySendMode. A chosen keyword goes through the clipboard into the edit and
 * comes back as an ordinary text change. The control pointers are null until BuildPage has run,
 * hence the null tests.
 */
#include "TFContentSettingBase.h"

#include "ConstantTables.h"
#include "TFContentEdit.h"
#include "TFKeywordMenu.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The template's 465 x 98 dialog units at the dialog font's base units.
constexpr int kEditorWidth = 698;
constexpr int kEditorHeight = 160;

} // namespace

CTFContentSettingBase::CTFContentSettingBase(QWidget* parent) : CConfigPage(nullptr, parent) {}

bool CTFContentSettingBase::CreateOver(QWidget* owner, const QWidget* placeholder)
{
    if (!owner || !Create(kTemplateId, owner))
        return false;
    QPoint corner;
    // mapTo needs owner to be an ancestor of the placeholder. Without such a placeholder the
    // corner stays (0, 0), the owner's top left.
    if (placeholder && owner->isAncestorOf(placeholder))
        corner = placeholder->mapTo(owner, QPoint(0, 0));
    move(corner);
    show();
    raise();
    return true;
}

bool CTFContentSettingBase::CreateInForm(QWidget* owner, QBoxLayout* form)
{
    // Stands in for a real placeholder during this call only; the layout decides the final
    // position.
    const QWidget placeholder(owner);
    // The form is tested first, so a null one returns before anything is built.
    if (!form || !CreateOver(owner, &placeholder))
        return false;
    setFixedSize(size());
    form->addWidget(this);
    return true;
}

bool CTFContentSettingBase::BuildPage()
{
    setFixedSize(kEditorWidth, kEditorHeight);
    m_frame = new QGroupBox(QStringLiteral("Content Settings"), this);
    m_frame->setObjectName(QStringLiteral("ContentSettings"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    m_modes = new QButtonGroup(this);
    auto* modeRow = new QHBoxLayout;
    const char* const modeLabels[] = {"Send as ASCII", "Send as UNICODE", "Send as HEX (separated by ',')"};
    const char* const modeNames[] = {"SendAscii", "SendUnicode", "SendHex"};
    for (int mode = kTFSendAscii; mode <= kTFSendHex; ++mode) {
        auto* radio = new QRadioButton(QString::fromLatin1(modeLabels[mode]), m_frame);
        radio->setObjectName(QString::fromLatin1(modeNames[mode]));
        // The send mode doubles as the button id, so checkedId gives the mode directly. The two
        // arrays above must therefore stay in mode order.
        m_modes->addButton(radio, mode);
        modeRow->addWidget(radio);
    }
    modeRow->addStretch(1);

    auto* caption = new QLabel(QStringLiteral("Content :"), m_frame);
    m_counter = new QLabel(QStringLiteral("0 (200 characters max.)"), m_frame);
    m_counter->setObjectName(QStringLiteral("Counter"));
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(caption);
    countRow->addStretch(1);
    countRow->addWidget(m_counter);

    m_edit = new CTFContentEdit(m_frame);
    m_edit->setObjectName(QStringLiteral("Content"));
    m_keywordButton = new QPushButton(QStringLiteral("Keyword Lookup"), m_frame);
    m_keywordButton->setObjectName(QStringLiteral("KeywordLookup"));
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(m_edit, 1);
    editRow->addWidget(m_keywordButton, 0, Qt::AlignTop);

    auto* inner = new QVBoxLayout(m_frame);
    inner->addLayout(modeRow);
    inner->addLayout(countRow);
    inner->addLayout(editRow, 1);

    m_modes->button(kTFSendAscii)->setChecked(true);
    // CurrentLimits is pure virtual in this class, so this step cannot move into the constructor.
    m_edit->SetLimit(CurrentLimits().plain);

    connect(m_modes, &QButtonGroup::idClicked, this, [this] { ApplySendMode(); });
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { OnContentChanged(); });
    connect(m_keywordButton, &QPushButton::clicked, this, [this] { OnKeywordLookup(); });
    return true;
}

QRadioButton* CTFContentSettingBase::SendModeRadio(int mode) const
{
    return m_modes ? qobject_cast<QRadioButton*>(m_modes->button(mode)) : nullptr;
}

void CTFContentSettingBase::GetContent(TFMessageContent& content)
{
    ReadSendMode();
    content.sendMode = m_sendMode;
    content.text = m_edit ? m_edit->toPlainText() : QString();
}

TFMessageContent CTFContentSettingBase::GetContent()
{
    TFMessageContent content;
    GetContent(content);
    return content;
}

void CTFContentSettingBase::SelectSendMode(int mode)
{
    if (mode < kTFSendAscii || mode > kTFSendHex || !m_modes)
        return;
    // Also a hidden radio: the owner's stored mode is shown as it is.
    m_modes->button(mode)->setChecked(true);
}

void CTFContentSettingBase::ReadSendMode()
{
    // checkedId is -1 while no radio is checked; the last known mode then stands.
    if (m_modes && m_modes->checkedId() >= 0)
        m_sendMode = m_modes->checkedId();
}

void CTFContentSettingBase::PutText(const QString& text)
{
    if (m_edit)
        m_edit->setPlainText(text);
}

void CTFContentSettingBase::SetPlainModeLabel(const QString& label)
{
    if (QRadioButton* radio = SendModeRadio(kTFSendAscii))
        radio->setText(label);
}

void CTFContentSettingBase::ApplySendMode()
{
    if (!m_edit)
        return;
    ReadSendMode();
    m_keywordButton->setEnabled(m_sendMode != kTFSendHex);
    const Limits limits = CurrentLimits();
    const bool unicode = m_sendMode == kTFSendUnicode;
    m_lengthFactor = unicode ? 2 : 1;
    // A lower limit only stops further typing; the text stays as it is.
    m_edit->SetLimit(unicode ? limits.unicode : limits.plain);
    // A new limit or factor emits no textChanged, so the recount has to be asked for here.
    OnContentChanged();
}

void CTFContentSettingBase::OnContentChanged()
{
    if (!m_edit)
        return;
    m_withinLimit = true;
    m_edit->viewport()->update();
    const Limits limits = CurrentLimits();
    const int length = static_cast<int>(m_edit->toPlainText().size());
    // The factor weights the count, not the limit: 30 characters in UNICODE show as 60 beside a
    // shown limit of 200.
    m_counter->setText(QStringLiteral("%1 (character limit=%2)").arg(length * m_lengthFactor).arg(limits.shown));
    // Read afresh, because the text can change after a radio was checked but before ApplySendMode
    // ran.
    ReadSendMode();
    // Only UNICODE text is measured for the flag: with unicodeWithin at 100, 100 characters leave
    // it true and 101 clear it.
    if (m_sendMode == kTFSendUnicode)
        m_withinLimit = length <= limits.unicodeWithin;
}

void CTFContentSettingBase::OnKeywordLookup()
{
    int chosen = 0;
    {
        // The menu lives in this block alone and is gone before the paste; the chosen id and a
        // copy of its texts outlive it.
        TFKeywordMenu menu(DeviceConfig());
        menu.BuildAll();
        chosen = RunKeywordMenu(*menu.GetMenu(), QCursor::pos());
        // Must precede OnKeywordCommand, which looks channel ids up here. The map is replaced even
        // when nothing was chosen.
        m_keywords = menu.GetKeywordMap();
    }
    if (chosen)
        OnKeywordCommand(chosen);
}

void CTFContentSettingBase::OnKeywordCommand(int commandId)
{
    if (!m_edit || commandId < TFKeywordMenu::kFirstCommandId || commandId > TFKeywordMenu::kLastCommandId)
        return;
    QString text;
    if (commandId <= TFKeywordMenu::kLastFixedCommandId) {
        // The cast loses nothing in this branch, where ids end at 37767; ids near 77768 would not
        // fit in 16 bits.
        text = PlaceholderTokenForCommand(static_cast<uint16_t>(commandId));
    } else if (const auto found = m_keywords.find(commandId); found != m_keywords.end()) {
        text = found->second;
    }
    // An unknown id or an empty alias ends here, before the clipboard is overwritten.
    if (text.isEmpty())
        return;
    // Through the clipboard, so a keyword lands exactly as the engineer's own paste would.
    QGuiApplication::clipboard()->setText(text);
    // The paste arrives in the edit's insertFromMimeData, which holds it to Room().
    m_edit->paste();
}
