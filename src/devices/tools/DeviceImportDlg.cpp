/*
 * Refuses a configuration file whose own contents forbid importing it, and lists what was found.
 * CheckFile parses the chosen file and passes its "Product" element to CheckSummary, which shows
 * the server name, collects Modbus and rule errors, and reports them in the list, the log and one
 * prompt. The two methods answer in opposite senses: CheckFile returns true for a usable file,
 * CheckSummary returns true when it has found errors.
 */
#include "DeviceImportDlg.h"

#include "ToolDialogHelpers.h"

#include "ConfigFileFindings.h"

#include "LogSink.h"
#include "NumericText.h"
#include "Prompter.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"
#include "XmlChildren.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>

#include <memory>

namespace {

constexpr char kFileInformation[] = "File Information";
constexpr char kIncompleteRule[] = "Error:\r\nTapflow Plus Incomplete Rule: ";
constexpr char kModbusOverlapped[] = "Error:\r\nModbus Address Overlapped!\r\n";
constexpr char kCannotImport[] = "Can not Import configuration.";

// One parser per check, released at once: documents held between two Browse clicks would use up
// the process's small table of documents.
struct ParserRelease {
    void operator()(CXMLParser* parser) const { CXMLParser_Release(parser); }
};
using ParserHandle = std::unique_ptr<CXMLParser, ParserRelease>;

// Descends one level per name, taking the first child that matches. A missing level turns node
// into null, which the remaining lookups pass on, so the caller tests only the end result.
CXMLNode* ChildPath(CXMLNode* node, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        node = FirstChildNamed(node, QString::fromLatin1(name));
    return node;
}

// The list and the log may each be null: the findings are then still collected and prompted, just
// not written there.
void AddRow(QTreeWidget* list, const QString& text)
{
    if (list)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
}

void AddLog(ILogSink* log, const QString& text)
{
    if (log)
        log->AddLog(text);
}

} // namespace

CDeviceImportDlg::CDeviceImportDlg(CDevice* device, ILogSink* log, QWidget* parent)
    : CDeviceFileToolDlg(device, log, SessionTool::Import,
                         {"Update Configuration File to Device", IDC_FILE, IDC_BROWSE, IDC_AUTO_SEARCH,
                          "Configuration file:", "Device Configuration Files (*.cfg)|*.cfg|", kFileKind, false},
                         parent)
{
    setObjectName(QStringLiteral("CDeviceImportDlg"));
    // Created after the base constructor, which has already made the area it is placed in.
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QString::number(IDC_LIST));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({ToolText(IDS_FILE_INFORMATION, kFileInformation)});
    m_list->header()->setDefaultAlignment(Qt::AlignLeft);
    m_list->setMinimumHeight(120);
    ExtraArea()->addWidget(m_list);
}

QStringList CDeviceImportDlg::SummaryRows() const
{
    QStringList rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        rows.append(m_list->topLevelItem(i)->text(0));
    return rows;
}

bool CDeviceImportDlg::CheckFile(const QString& path)
{
    // Cleared before parsing, so a file that fails to load does not leave the rows of the previous
    // one on show.
    m_list->clear();
    // The handle lives until this method returns, which keeps the parsed nodes usable while
    // CheckSummary walks them.
    ParserHandle parser(CXMLParser_New());
    CXMLNode* root = nullptr;
    if (!parser || parser->Load(path, &root) != 0 || !root)
        return false;
    // A file without the configuration's "Product" element is no configuration: refused as
    // silently as one that is no XML.
    CXMLNode* product = FirstChildNamed(root, QStringLiteral("Product"));
    if (!product)
        return false;
    // Inverted because CheckSummary reports true for a file that must be refused.
    return !CheckSummary(m_list, product, Log());
}

bool CDeviceImportDlg::CheckSummary(QTreeWidget* list, CXMLNode* product, ILogSink* log)
{
    if (list)
        list->clear();
    if (CXMLNode* general = ChildPath(product, {"DeviceConfiguration", "Slot_0", "GlobalGeneralSetting",
                                                "DeviceGeneralSetting"})) {
        // The server name is for information: a file without it gets no such row and is not
        // refused for that.
        for (CXMLNodeAttr* attr = general->GetFirstAttr(); attr; attr = general->GetNextAttr())
            if (attr->GetName() == QLatin1String("ServerName")) {
                AddRow(list, QStringLiteral("Server Name: ") + attr->GetValue());
                break;
            }
    }

    CXMLNode* service = FirstChildNamed(product, QStringLiteral("ServiceConfiguration"));
    QString modbusErrors;
    if (HasModbusOverlap(service))
        modbusErrors += ToolText(IDS_MODBUS_OVERLAPPED, kModbusOverlapped);

    // Overlapping Modbus addresses refuse the file whether or not it holds logic rules.
    QString ruleErrors;
    // The heading is added once, before the first index. With the built-in text, rules 1 and 4
    // give "Error:\r\nTapflow Plus Incomplete Rule: 1, 4, ", including the trailing comma and
    // space.
    for (int index : IncompleteRules(service)) {
        if (ruleErrors.isEmpty())
            ruleErrors = ToolText(IDS_INCOMPLETE_RULE, kIncompleteRule);
        ruleErrors += QStringLiteral("%1, ").arg(index);
    }

    if (!modbusErrors.isEmpty()) {
        AddRow(list, modbusErrors);
        AddLog(log, modbusErrors);
    }
    // A file with neither error ends here, with nothing logged or prompted.
    if (ruleErrors.isEmpty() && modbusErrors.isEmpty())
        return false;
    AddRow(list, ruleErrors);
    AddLog(log, ruleErrors);
    AddLog(log, QString::fromLatin1(kCannotImport));
    // One prompt covers both findings, Modbus text first. When both are present the prompt carries
    // the Modbus id, and the rule id is used only when rules are the sole error.
    Prompt(modbusErrors.isEmpty() ? IDS_INCOMPLETE_RULE : IDS_MODBUS_OVERLAPPED, modbusErrors + ruleErrors,
           PromptKind::Ok);
    return true;
}
