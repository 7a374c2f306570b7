/*
 * Edits a list of named command strings held by the rule property. What differs between pages of
 * this kind, such as the list, its limit, the default names and the command check, comes in
 * through Params, so the form code itself stays generic. Selecting an entry fills the form through
 * ShowEntry; CheckForm collects the errors, and StoreForm writes the fields for both adding and
 * applying.
 */
#include "CGICommandServerSetting.h"

#include "MessageText.h"
#include "TFSettingKind.h"
#include "TFproperty.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kNameColumnWidth = 488;
constexpr int kIdsRefusedCharacters = 61305;
constexpr int kCgiCommandLimit = 99;
// Characters the device's CGI parser reads as separators of its own.
const QString kRefusedCharacters = QStringLiteral(":/?&=@%");

} // namespace

CCGICommandServerSetting::Params CCGICommandServerSetting::CgiParams()
{
    Params params;
    // The list and its limit are looked up through functions given the rule property on each call,
    // so no pointer into a configuration is kept here.
    params.list = [](CTFproperty& rules) { return rules.GetCgiServerList(); };
    params.limit = [](const CTFproperty& rules) { return rules.GetCgiMaxCount(); };
    params.kindSuffix = QStringLiteral("8");
    params.settingKind = kTFSettingCgiServer;
    params.startName = QStringLiteral("CGI_Command_Server_0");
    params.blankName = QStringLiteral("CGI_Command_Server");
    params.commandLimit = kCgiCommandLimit;
    params.checkCommand = [](const QString& command, QStringList& errors) {
        // At most one message results: an empty command ends the check here, and the loop below
        // stops at the first refused character, so "a:b/c" is reported once.
        if (command.isEmpty()) {
            errors.append(QStringLiteral("Command String is empty!"));
            return;
        }
        for (QChar c : kRefusedCharacters) {
            if (command.contains(c)) {
                errors.append(FormatStringId(kIdsRefusedCharacters, "Characters \":\", \" /\", \"?\", \"&\", \"=\", \"%%\", \"@\" "
                                                                    "are not allowed in CGI Command String field."));
                return;
            }
        }
    };
    return params;
}

CCGICommandServerSetting::CCGICommandServerSetting(CDeviceConfig* config, QWidget* parent)
    : CCGICommandServerSetting(CgiParams(), config, parent)
{
}

// Takes the parameters from the caller, so the same form can serve another command list; the
// public constructor delegates here with CgiParams.
CCGICommandServerSetting::CCGICommandServerSetting(Params params, CDeviceConfig* config, QWidget* parent)
    : CServiceListPageOf(config, &TFCgiServerItem::uniqueId, parent), m_params(std::move(params))
{
}

std::vector<CServiceListPage::Column> CCGICommandServerSetting::PageColumns() const
{
    return {{kIdsNameHeading, kNameColumnWidth}};
}

void CCGICommandServerSetting::BuildForm(QVBoxLayout* form)
{
    auto* nameRow = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("CommandName"));
    m_name->setMaxLength(kNameTypedLimit);
    nameRow->addWidget(new QLabel(QStringLiteral("Name"), this));
    nameRow->addWidget(m_name, 1);
    form->addLayout(nameRow);
    auto* group = new QGroupBox(QStringLiteral("Server Settings"), this);
    auto* fields = new QVBoxLayout(group);
    fields->addWidget(new QLabel(QStringLiteral("Command String"), group));
    m_command = new QLineEdit(group);
    m_command->setObjectName(QStringLiteral("CommandString"));
    m_counter = new QLabel(group);
    fields->addWidget(m_command);
    fields->addWidget(m_counter);
    if (!m_params.formatNote.isEmpty()) {
        auto* note = new QLabel(m_params.formatNote, group);
        note->setObjectName(QStringLiteral("FormatNote"));
        fields->addWidget(note);
    }
    form->addWidget(group);
    connect(m_command, &QLineEdit::textChanged, this, [this] { OnCommandChanged(); });
    // Entry -1 selects the blank form, which also fills the length counter. The name it sets is
    // then replaced by startName, so the first name offered ends in "_0" while later blank forms
    // use blankName.
    ShowEntry(-1);
    m_name->setText(m_params.startName);
}

void CCGICommandServerSetting::OnCommandChanged()
{
    const int length = int(m_command->text().size());
    m_counter->setText(QStringLiteral("Length = %1 (character limit = %2)").arg(length).arg(m_params.commandLimit));
    // Typed or pasted, the command stays within the limit; a longer stored one may only shrink.
    m_command->setMaxLength(std::max(m_params.commandLimit, length));
}

QStringList CCGICommandServerSetting::RowTexts(int entry) const
{
    return {VisibleName(EntryAt(entry)->name)};
}

void CCGICommandServerSetting::ShowEntry(int entry)
{
    const TFCgiServerItem* item = EntryAt(entry);
    m_name->setText(item ? VisibleName(item->name) : m_params.blankName);
    const QString command = item ? item->command : QString();
    // The maximum must be raised before the text is set, because QLineEdit cuts text to its
    // current maximum and a longer stored command would lose its end.
    m_command->setMaxLength(std::max(m_params.commandLimit, int(command.size())));
    m_command->setText(command);
    // QLineEdit sends no textChanged when the new text equals the old one, as with an empty
    // command on a new form, so the counter and maximum are refreshed directly.
    OnCommandChanged();
}

int CCGICommandServerSetting::ModelLimit() const
{
    const CTFproperty* rules = RuleProperty();
    // Without a rule property the limit is 0, matching the null list head below.
    return rules ? m_params.limit(*rules) : 0;
}

TFCgiServerItem* CCGICommandServerSetting::ListHead() const
{
    CTFproperty* rules = RuleProperty();
    return rules ? m_params.list(*rules) : nullptr;
}

void CCGICommandServerSetting::CheckForm(int editedRow, QStringList& errors)
{
    // Both checks append to the same list, so a bad name doesn't hide a bad command.
    CheckName(m_name->text(), editedRow, errors);
    m_params.checkCommand(m_command->text(), errors);
}

// Leaves uniqueId alone, so applying the form to an existing entry keeps its id; only AddFromForm
// assigns one.
void CCGICommandServerSetting::StoreForm(TFCgiServerItem& target) const
{
    target.name = StoredName(m_name->text());
    target.command = m_command->text();
    // Reset on every store, so an applied entry doesn't keep its earlier value.
    target.queueObjectId = 0;
}

void CCGICommandServerSetting::AddFromForm()
{
    auto item = std::make_unique<TFCgiServerItem>();
    StoreForm(*item);
    // When NextId has no value to give, the entry gets id 0.
    item->uniqueId = NextId().value_or(0);
    Append(std::move(item));
}

void CCGICommandServerSetting::ApplyForm(int row)
{
    // A row without an entry leaves the list unchanged.
    if (TFCgiServerItem* item = EntryAt(row))
        StoreForm(*item);
}
