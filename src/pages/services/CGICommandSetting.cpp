/*
 * Moves one HTTP request at a time between the list of stored commands and a form. BuildForm
 * creates a group of edits per method in m_methods, indexed by kGet and kPost, and the checked
 * radio decides which group is enabled and read. ShowEntry fills the edits from an entry, and
 * ReadForm goes the other way for checking, adding and applying alike. Each change of a path,
 * query or content text passes through UpdateCounter, which keeps the counter label and both
 * length limits in step.
 */
#include "CGICommandSetting.h"

#include "DigitsOnly.h"

#include "TFSettingKind.h"
#include "TFproperty.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kNameColumnWidth = 488;
// An edit whose length is not limited by the page.
constexpr int kNoLimit = 32767;

// Indexed by the Method value, so the order must stay GET, then POST. The limit in the text is
// written out by hand and has to agree with kRequestLimit.
const char* const kCounterFormats[] = {"path + query string length = %1 (character limit = 116)",
                                       "path + post content length = %1 (character limit = 116)"};

} // namespace

CCGICommandSetting::CCGICommandSetting(CDeviceConfig* config, QWidget* parent)
    : CServiceListPageOf(config, &TFCgiCommandItem::uniqueId, parent)
{
}

std::vector<CServiceListPage::Column> CCGICommandSetting::PageColumns() const
{
    return {{kIdsNameHeading, kNameColumnWidth}};
}

// Both method groups come from one loop, so they share wiring and differ only in titles and in
// where the extra edit sits. The edits have to exist before the closing calls fill and enable
// them.
void CCGICommandSetting::BuildForm(QVBoxLayout* form)
{
    auto* nameRow = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("CgiName"));
    m_name->setMaxLength(kNameTypedLimit);
    nameRow->addWidget(new QLabel(QStringLiteral("Name"), this));
    nameRow->addWidget(m_name, 1);
    form->addLayout(nameRow);

    // The radios sit in different group boxes, and Qt's own exclusiveness reaches only buttons of
    // one parent. This button group is what makes checking one uncheck the other.
    auto* methods = new QButtonGroup(this);
    const char* const titles[] = {"GET Method (http://domain:port/path?query)", "POST Method"};
    for (int method = kGet; method <= kPost; ++method) {
        MethodEdits& edits = m_methods[method];
        auto* group = new QGroupBox(this);
        auto* grid = new QGridLayout(group);
        edits.radio = new QRadioButton(QString::fromLatin1(titles[method]), group);
        methods->addButton(edits.radio, method);
        // At its own size: a radio stretched over the row would take clicks only on its text.
        grid->addWidget(edits.radio, 0, 0, 1, 8, Qt::AlignLeft);
        edits.domain = new QLineEdit(group);
        edits.domain->setMaxLength(kDomainLimit);
        edits.port = MakeNumberEdit(group, kNumberDigits, method == kGet ? "GetPort" : "PostPort");
        // The length stays open here; ReadForm checks the port's range of 1 to 65535 instead.
        edits.port->setMaxLength(kNoLimit);
        edits.path = new QLineEdit(group);
        edits.extra = new QLineEdit(group);
        edits.counter = new QLabel(group);
        grid->addWidget(new QLabel(QStringLiteral("http://"), group), 1, 0);
        grid->addWidget(edits.domain, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral(":"), group), 1, 2);
        grid->addWidget(edits.port, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("/"), group), 1, 4);
        grid->addWidget(edits.path, 1, 5);
        if (method == kGet) {
            grid->addWidget(new QLabel(QStringLiteral("?"), group), 1, 6);
            grid->addWidget(edits.extra, 1, 7);
        } else {
            // POST puts its content on rows 2 and 3 of the grid, which stay empty for GET, so the
            // counter can sit on row 4 in both groups.
            grid->addWidget(new QLabel(QStringLiteral("Content (application/x-www-form-urlencoded only)"), group), 2, 0, 1, 8);
            grid->addWidget(edits.extra, 3, 0, 1, 8);
        }
        grid->addWidget(edits.counter, 4, 0, 1, 8);
        for (QLineEdit* edit : {edits.path, edits.extra})
            connect(edit, &QLineEdit::textChanged, this, [this, method] { UpdateCounter(method); });
        connect(edits.radio, &QRadioButton::clicked, this,
                [this] { EnableMethodControls(!m_methods[kGet].radio->isChecked()); });
        // Sets the label and the first length limits, since no textChanged has been emitted yet.
        UpdateCounter(method);
        form->addWidget(group);
    }

    auto* numbers = new QHBoxLayout;
    m_retry = MakeNumberEdit(this, kNumberDigits, "CgiRetry");
    m_interval = MakeNumberEdit(this, kNumberDigits, "CgiInterval");
    m_timeout = MakeNumberEdit(this, kNumberDigits, "CgiTimeout");
    numbers->addWidget(new QLabel(QStringLiteral("Retry Count"), this));
    numbers->addWidget(m_retry);
    numbers->addWidget(new QLabel(QStringLiteral("Interval (sec(s))"), this));
    numbers->addWidget(m_interval);
    numbers->addWidget(new QLabel(QStringLiteral("Timeout (ms)"), this));
    numbers->addWidget(m_timeout);
    form->addLayout(numbers);

    // Checking a radio from code does not emit clicked, so the controls have to be enabled by a
    // call of their own.
    m_methods[kGet].radio->setChecked(true);
    EnableMethodControls(false);
    ShowEntry(-1);
    // Must follow ShowEntry, which writes the name edit itself and would replace this opening
    // name.
    m_name->setText(QStringLiteral("CGI_Command_0"));
}

int CCGICommandSetting::CheckedMethod() const
{
    return m_methods[kGet].radio->isChecked() ? kGet : kPost;
}

// Enables the chosen method's edits and counter and disables the other's. The radios are left out,
// as a disabled one could no longer be clicked to switch back.
void CCGICommandSetting::EnableMethodControls(bool post)
{
    for (int method = kGet; method <= kPost; ++method) {
        const bool enabled = (method == kPost) == post;
        const MethodEdits& edits = m_methods[method];
        for (QWidget* control : std::initializer_list<QWidget*>{edits.domain, edits.port, edits.path, edits.extra, edits.counter})
            control->setEnabled(enabled);
    }
}

// Each edit may grow by the room the pair has left. With a path of 10 characters and a query of
// 20, the total is 30 and the room 86, so the path admits 96 and the query 106. An edit's limit
// never falls below its present length, because setMaxLength would cut the text.
void CCGICommandSetting::UpdateCounter(int method)
{
    MethodEdits& edits = m_methods[method];
    const int total = int(edits.path->text().size() + edits.extra->text().size());
    edits.counter->setText(QString::fromLatin1(kCounterFormats[method]).arg(total));
    // Together the two texts take at most the limit; a longer stored pair may only shrink.
    const int room = std::max(0, kRequestLimit - total);
    // The floor of 1 lets an empty edit beside a full one take a single character; the total of
    // 117 is then reported by ReadForm as over the limit.
    for (QLineEdit* edit : {edits.path, edits.extra})
        edit->setMaxLength(std::max(1, int(edit->text().size()) + room));
}

QStringList CCGICommandSetting::RowTexts(int entry) const
{
    return {VisibleName(EntryAt(entry)->name)};
}

// Without an item the form gets its defaults and the checked method stays as it is. With one, only
// the group of its method is filled and the other group is emptied, its port included.
void CCGICommandSetting::ShowEntry(int entry)
{
    const TFCgiCommandItem* item = EntryAt(entry);
    // Room for the whole stored text first: a shorter limit would cut it.
    for (MethodEdits& edits : m_methods) {
        edits.path->setMaxLength(kNoLimit);
        edits.extra->setMaxLength(kNoLimit);
    }
    if (!item) {
        m_name->setText(QStringLiteral("CGI_Command"));
        m_retry->setText(QStringLiteral("0"));
        m_interval->setText(QStringLiteral("0"));
        m_timeout->setText(QStringLiteral("1000"));
        for (MethodEdits& edits : m_methods) {
            edits.port->setText(QStringLiteral("80"));
            for (QLineEdit* edit : {edits.domain, edits.path, edits.extra})
                edit->clear();
        }
    } else {
        m_name->setText(VisibleName(item->name));
        m_retry->setText(item->retry);
        m_interval->setText(item->retryInterval);
        m_timeout->setText(item->timeout);
        // A stored method other than kGet is shown as POST, which keeps the index into m_methods
        // within 0 and 1.
        const int shown = item->method == kGet ? kGet : kPost;
        m_methods[shown].radio->setChecked(true);
        EnableMethodControls(shown == kPost);
        MethodEdits& edits = m_methods[shown];
        edits.domain->setText(item->domain);
        edits.port->setText(item->port);
        edits.path->setText(item->path);
        edits.extra->setText(shown == kGet ? item->query : item->data);
        MethodEdits& other = m_methods[1 - shown];
        for (QLineEdit* edit : {other.domain, other.port, other.path, other.extra})
            edit->clear();
    }
    // An edit whose text did not change emits no textChanged and would keep the wide limit set
    // above, so both counters are brought up to date here.
    UpdateCounter(kGet);
    UpdateCounter(kPost);
}

int CCGICommandSetting::ModelLimit() const
{
    const CTFproperty* rules = RuleProperty();
    return rules ? rules->GetCgiMaxCount() : 0;
}

int CCGICommandSetting::SettingKind() const
{
    return kTFSettingCgiCommand;
}

TFCgiCommandItem* CCGICommandSetting::ListHead() const
{
    CTFproperty* rules = RuleProperty();
    return rules ? rules->GetCgiCommandList() : nullptr;
}

// Removes characters instead of refusing the text: "a", carriage return, line feed, "b" becomes
// "ab". Characters from 0x80 up are kept.
QString CCGICommandSetting::WithoutControlCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            kept.append(c);
    }
    return kept;
}

// Lets the URL parser split the text and demands that everything but the host is absent. "server"
// passes, while "server:8080", "user@server", "server/" and an empty text fail; the port and path
// have edits of their own.
bool CCGICommandSetting::IsValidDomain(const QString& domain)
{
    const QUrl url(QStringLiteral("http://") + domain, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() && url.port() == -1 &&
           url.path().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

// Fills the target and collects error lines in the same pass, without stopping at the first error,
// so a target read from a faulty form holds faulty values. Only the checked method's text is
// written, to query or data; the other field keeps what the target already had.
void CCGICommandSetting::ReadForm(TFCgiCommandItem& target, int editedRow, QStringList& errors)
{
    const int method = CheckedMethod();
    const QString typed = m_name->text();
    CheckName(typed, editedRow, errors);
    target.method = method;
    const MethodEdits& edits = m_methods[method];
    // What goes into the device's HTTP request never carries a line break of its own.
    const QString domain = WithoutControlCharacters(edits.domain->text());
    const QString path = WithoutControlCharacters(edits.path->text());
    const QString extra = WithoutControlCharacters(edits.extra->text());
    const QString label = method == kGet ? QStringLiteral("Get Method Port") : QStringLiteral("Post Method Port");
    (method == kGet ? target.query : target.data) = extra;
    // RangeLine gives an empty text when the number is in range and an error line otherwise.
    const QString port = RangeLine(edits.port->text(), 1, 65535, label);
    if (!port.isEmpty())
        errors.append(port);
    // Measured after the control characters are gone, so the length counted is that of the text
    // stored.
    if (path.size() + extra.size() > kRequestLimit)
        errors.append(method == kGet ? QStringLiteral("[GET Method]Exceeds the character limit")
                                     : QStringLiteral("[POST Method]Exceeds the character limit"));
    for (const QString& line : {RangeLine(m_interval->text(), 0, 65535, QStringLiteral("Interval")),
                                RangeLine(m_retry->text(), 0, 65535, QStringLiteral("Retry")),
                                RangeLine(m_timeout->text(), 100, 65535, QStringLiteral("Timeout"))}) {
        if (!line.isEmpty())
            errors.append(line);
    }
    target.domain = domain;
    target.port = edits.port->text();
    target.path = path;
    target.name = StoredName(typed);
    target.retryInterval = m_interval->text();
    target.retry = m_retry->text();
    target.interval = QStringLiteral("0");
    target.timeout = NormalizedInt(m_timeout->text());
    if (!IsValidDomain(domain))
        errors.append(QStringLiteral("Invalid Domain!"));
}

// Reads into a scratch item, so a form with errors leaves the stored entries untouched.
void CCGICommandSetting::CheckForm(int editedRow, QStringList& errors)
{
    TFCgiCommandItem scratch;
    ReadForm(scratch, editedRow, errors);
}

// The error lines are dropped here, so the form must already have passed CheckForm. Row -1 tells
// the name check that no existing row is being edited.
void CCGICommandSetting::AddFromForm()
{
    auto item = std::make_unique<TFCgiCommandItem>();
    QStringList errors;
    ReadForm(*item, -1, errors);
    item->uniqueId = NextId().value_or(0);
    Append(std::move(item));
}

// Writes into the stored entry in place and leaves its uniqueId alone. As when adding, the errors
// are dropped and CheckForm has to come first.
void CCGICommandSetting::ApplyForm(int row)
{
    if (TFCgiCommandItem* item = EntryAt(row)) {
        QStringList errors;
        ReadForm(*item, row, errors);
    }
}
