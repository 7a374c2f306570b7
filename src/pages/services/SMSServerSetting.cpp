/*
 * Turns the CGI command server page into the one for SMS commands by handing it a set of
 * parameters; the page's behaviour stays in the base class.
 */
#include "SMSServerSetting.h"

#include "TFSettingKind.h"
#include "TFproperty.h"

namespace {

constexpr int kSmsCommandLimit = 140;

} // namespace

// Static because the constructor calls it to build the base class argument, before the object
// itself exists.
CCGICommandServerSetting::Params CSMSServerSetting::SmsParams()
{
    Params params;
    // Looked up through the rules passed at each call, so no list pointer is stored here.
    params.list = [](CTFproperty& rules) { return rules.GetSmsServerList(); };
    params.limit = [](const CTFproperty& rules) { return rules.GetSmsMaxCount(); };
    params.kindSuffix = QStringLiteral("8");
    params.settingKind = kTFSettingSmsServer;
    params.startName = QStringLiteral("SMS_Server_0");
    params.blankName = QStringLiteral("SMS_Server");
    params.commandLimit = kSmsCommandLimit;
    params.formatNote = QStringLiteral("Format: GSM 7-bit alphabet");
    // Every character may travel in an SMS command.
    params.checkCommand = [](const QString& command, QStringList& errors) {
        if (command.isEmpty())
            errors.append(QStringLiteral("Command String is empty!"));
    };
    return params;
}

CSMSServerSetting::CSMSServerSetting(CDeviceConfig* config, QWidget* parent)
    : CCGICommandServerSetting(SmsParams(), config, parent)
{
}
