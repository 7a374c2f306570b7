/*
 * Gathers the findings against a configuration's XML into one string, empty when there are none.
 * CheckConfigXml tests the login attributes, hands the same element to CheckAccountPasswords, then
 * looks at the Modbus and rule elements, appending as it goes so that several findings come back
 * together. The account list is itself XML, held as Base64 in the element's text, and so gets its
 * own parser.
 */
#include "ConfigFileChecks.h"

#include "ConfigXmlDocument.h"

#include "Base64.h"
#include "NarrowText.h"
#include "NumericText.h"
#include "StringTable.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"
#include "XmlChildren.h"

namespace {

constexpr int kPasswordShortId = 2178;
constexpr int kSpaceNotAllowedId = 2180;
constexpr int kIncompleteRuleId = 6085;
constexpr int kModbusOverlapId = 6086;
constexpr int kLoginRequiredId = 6088;

} // namespace

QString CConfigFileChecks::CheckAccountPasswords(CXMLNode* deviceGeneralSetting)
{
    if (!deviceGeneralSetting)
        return LoadStr(kPasswordShortId);
    const QByteArray text = ToNarrow(FromNarrow(deviceGeneralSetting->GetText()));
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    // Strict decoding fails on a stray character instead of skipping it. A failure at any of these
    // steps, empty text included, is reported as a short password.
    const bool parsed = parser && decoded && !decoded.decoded.isEmpty() && parser->Parse(decoded.decoded, &root) == 0 && root;
    QString report;
    if (!parsed) {
        report = LoadStr(kPasswordShortId);
    } else {
        // The root keeps the position in the list, not the account. The first short password
        // settles the report, and a root without children reports nothing.
        for (CXMLNode* account = root->GetFirstChild(); account; account = root->GetNextChild()) {
            if (CConfigXmlDocument::AttrText(account, QStringLiteral("Password")).size() < 4) {
                report = LoadStr(kPasswordShortId);
                break;
            }
        }
    }
    if (parser)
        CXMLParser_Release(parser);
    return report;
}

QString CConfigFileChecks::CheckConfigXml(CXMLNode* root)
{
    QString report;
    if (!root)
        return report;
    if (CXMLNode* general = root->FindElement(QStringLiteral("DeviceGeneralSetting"))) {
        // The stored login is in the devices' Base64 form: the rules apply to what it stands for.
        for (CXMLNodeAttr* attr = general->GetFirstAttr(); attr; attr = general->GetNextAttr()) {
            const QString name = attr->GetName();
            if (name != QLatin1String("UserName") && name != QLatin1String("Password"))
                continue;
            int length = 0;
            const QString value = Base64Decode(attr->GetValue(), length);
            // Emptiness is tested first, so an empty password asks for a login and not for a
            // longer password; "abc" is too short, "abcd" passes.
            if (value.isEmpty())
                report += LoadStr(kLoginRequiredId);
            else if (name == QLatin1String("UserName") && value.contains(u' '))
                report += LoadStr(kSpaceNotAllowedId);
            else if (name == QLatin1String("Password") && value.size() < 4)
                report += LoadStr(kPasswordShortId);
        }
        report += CheckAccountPasswords(general);
    }
    CXMLNode* service = root->FindElement(QStringLiteral("ServiceConfiguration"));
    // service may be null here and is passed on untested, so FirstChildNamed has to accept a null
    // parent.
    if (CXMLNode* slave = FirstChildNamed(service, QStringLiteral("Modbus_Slave"))) {
        CXMLNodeAttr* overlapped = slave->FindAttr(QStringLiteral("ModbusOverLapped"));
        if (overlapped && LeadingInt(overlapped->GetValue()) == 1)
            report += LoadStr(kModbusOverlapId);
    }
    if (CXMLNode* rules = FirstChildNamed(FirstChildNamed(service, QStringLiteral("Tapflow")), QStringLiteral("Valid_Rule"))) {
        int quantity = 0;
        QString incomplete;
        // Qty has to come before the Rule attributes, because each index is held against the
        // quantity read so far. With Qty 3, Rule1 and Rule2 at 0 add "1, 2, " after a single
        // message text, while Rule3 is out of range and ignored.
        for (CXMLNodeAttr* attr = rules->GetFirstAttr(); attr; attr = rules->GetNextAttr()) {
            const QString name = attr->GetName();
            if (name == QLatin1String("Qty")) {
                quantity = LeadingInt(attr->GetValue());
                continue;
            }
            int index = 0;
            if (!name.startsWith(QLatin1String("Rule")) || ScanInt(QStringView(name).mid(4), index) == 0)
                continue;
            if (index >= 0 && index < quantity && LeadingInt(attr->GetValue()) == 0) {
                if (incomplete.isEmpty())
                    incomplete = LoadStr(kIncompleteRuleId);
                incomplete += QStringLiteral("%1, ").arg(index);
            }
        }
        report += incomplete;
    }
    return report;
}
