/*
 * Edits four stored settings: the project path, the log folder, the search time-out and the search
 * reminder. The constructor loads the stored values into the controls, and accept writes them back
 * in two stages, the folders first and the other two once the time-out has passed its checks. The
 * browse buttons change only the text fields, so a chosen path is not stored until OK. Cancel
 * stores nothing, but folders stored by an earlier OK with a refused time-out remain.
 */
#include "PreferenceDlg.h"

#include "FileDialogs.h"
#include "LineEditTextSource.h"
#include "MessageText.h"
#include "ProgramSettings.h"
#include "Prompter.h"
#include "ResultCodes.h"
#include "ShellFolders.h"
#include "StringTable.h"
#include "Validators.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A description and its pattern, each ended by a bar; used when the string table has no filter.
constexpr char kProjectFilter[] = "Plexaro project(*.prj)|*.prj|";
constexpr char kRangeFormat[] = "\"%s\" Range: %d-%d.";

QPushButton* IconButton(QWidget* parent, QStyle::StandardPixmap icon, int id, const QString& tip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::number(id));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(tip);
    // Push buttons in a dialog are auto-default; without this, one that has the focus would take
    // Enter in place of OK.
    button->setAutoDefault(false);
    return button;
}

// One folder group: the path text with its browse and open buttons.
QGroupBox* PathGroup(QWidget* parent, const QString& title, QLineEdit* edit, QPushButton* browse, QPushButton* open)
{
    auto* group = new QGroupBox(title, parent);
    auto* row = new QHBoxLayout(group);
    // The controls were created as children of the dialog; adding them to this layout makes them
    // children of the group box.
    row->addWidget(edit, 1);
    row->addWidget(browse);
    row->addWidget(open);
    return group;
}

} // namespace

CPreferenceDlg::CPreferenceDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Options"));
    setObjectName(QStringLiteral("CPreferenceDlg"));

    m_projectPath = new QLineEdit(this);
    m_projectPath->setObjectName(QString::number(IDC_PROJECT_PATH));
    m_logFolder = new QLineEdit(this);
    m_logFolder->setObjectName(QString::number(IDC_LOG_PATH));

    QPushButton* projectBrowse = IconButton(this, QStyle::SP_FileDialogContentsView, IDC_PROJECT_BROWSE, tr("Browse"));
    QPushButton* projectOpen = IconButton(this, QStyle::SP_DirOpenIcon, IDC_PROJECT_OPEN, tr("Open"));
    QPushButton* logBrowse = IconButton(this, QStyle::SP_FileDialogContentsView, IDC_LOG_BROWSE, tr("Browse"));
    QPushButton* logOpen = IconButton(this, QStyle::SP_DirOpenIcon, IDC_LOG_OPEN, tr("Open"));
    connect(projectBrowse, &QPushButton::clicked, this, &CPreferenceDlg::OnBrowseProject);
    connect(projectOpen, &QPushButton::clicked, this, &CPreferenceDlg::OnOpenProjectFolder);
    connect(logBrowse, &QPushButton::clicked, this, &CPreferenceDlg::OnBrowseLogFolder);
    connect(logOpen, &QPushButton::clicked, this, &CPreferenceDlg::OnOpenLogFolder);

    m_timeoutLabel = new QLabel(QStringLiteral("Timeout"), this);
    m_timeoutLabel->setObjectName(QString::number(IDC_TIMEOUT_LABEL));
    m_timeout = new QLineEdit(this);
    m_timeout->setObjectName(QString::number(IDC_TIMEOUT));
    m_timeout->setMaxLength(2);
    // The validator lets through up to two digits, the empty text included, so 0 or 75 can still
    // be typed; accept checks the range.
    m_timeout->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), m_timeout));
    auto* timeoutGroup = new QGroupBox(QStringLiteral("Online Device Connection and Deployment Timeout Settings"), this);
    auto* timeoutRow = new QHBoxLayout(timeoutGroup);
    timeoutRow->addWidget(m_timeoutLabel);
    timeoutRow->addWidget(m_timeout);
    timeoutRow->addWidget(new QLabel(QStringLiteral("sec(s) (1 to 60, default: 3)"), this), 1);

    m_askSearch = new QCheckBox(QStringLiteral("Enable Search Reminder"), this);
    m_askSearch->setObjectName(QString::number(IDC_ASK_SEARCH));
    auto* reminderGroup = new QGroupBox(QStringLiteral("Search Reminder Settings"), this);
    (new QVBoxLayout(reminderGroup))->addWidget(m_askSearch);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPreferenceDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPreferenceDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PathGroup(this, QStringLiteral("Project Folder"), m_projectPath, projectBrowse, projectOpen));
    layout->addWidget(PathGroup(this, QStringLiteral("System Log Folder"), m_logFolder, logBrowse, logOpen));
    layout->addWidget(timeoutGroup);
    layout->addWidget(reminderGroup);
    layout->addWidget(buttons);

    m_projectPath->setText(GetProjectPath());
    m_logFolder->setText(GetLogFolder());
    RestoreStoredTimeout();
    // A stored value other than zero counts as on; accept writes back 1 or 0.
    m_askSearch->setChecked(GetAskSearch() != 0);
}

void CPreferenceDlg::RestoreStoredTimeout()
{
    // accept calls this as well, to put the stored value back in place of a refused entry.
    m_timeout->setText(QString::asprintf("%d", GetSearchTimeout()));
}

void CPreferenceDlg::OnBrowseProject()
{
    QString filter = LoadStr(IDS_PROJECT_FILTER);
    if (filter.isEmpty())
        filter = QString::fromLatin1(kProjectFilter);
    const QString path = OpenFileDialog(filter);
    // An empty result leaves the field alone, so a dialog that returns no path loses nothing
    // already typed.
    if (!path.isEmpty())
        m_projectPath->setText(path);
}

void CPreferenceDlg::OnBrowseLogFolder()
{
    // Browsing starts at the stored folder, not at a text typed since.
    const QString folder = BrowseForFolder(this, GetLogFolder());
    if (!folder.isEmpty())
        m_logFolder->setText(folder);
}

// The open buttons show what is stored, not what is typed: a typed folder may not exist yet.
void CPreferenceDlg::OnOpenProjectFolder()
{
    // The project setting is the path of a project file, so its folder part is opened; the log
    // setting is a folder already.
    FolderOpener().OpenFolder(FolderOfPath(GetProjectPath()));
}

void CPreferenceDlg::OnOpenLogFolder()
{
    FolderOpener().OpenFolder(GetLogFolder());
}

void CPreferenceDlg::accept()
{
    // The folders are kept even when the time-out is refused below and the dialog stays open.
    SetProjectPath(m_projectPath->text());
    SetLogFolder(m_logFolder->text());

    const QString timeout = m_timeout->text();
    // Catches an empty entry, 0 and 00 with a box that names the field and its range, before the
    // general check below sees them.
    if (timeout.isEmpty() || timeout.toInt() == 0) {
        Prompt(IDS_RANGE, FormatStringId(IDS_RANGE, kRangeFormat, qUtf8Printable(m_timeoutLabel->text()), kMinTimeout,
                                         kMaxTimeout),
               PromptKind::Ok, this);
        RestoreStoredTimeout();
        return;
    }
    const CLineEditTextSource source(m_timeout);
    // With the 1 to 60 that the dialog's text gives as the range, 75 passes the test above and is
    // refused here, while 60 is accepted.
    if (ValidateIntEdit(&source, kMinTimeout, kMaxTimeout) != S_OK) {
        RestoreStoredTimeout();
        return;
    }
    // Reached only with a time-out in range, so a refused one leaves both the stored time-out and
    // the stored reminder unchanged.
    SetSearchTimeout(timeout);
    SetAskSearch(QString::asprintf("%d", m_askSearch->isChecked() ? 1 : 0));
    QDialog::accept();
}
