#pragma once
// The "As Server" tab of the SMS settings: the command strings the device accepts by SMS and
// that rule conditions wait for. It is the CGI command server page with the SMS list, limit and
// names, 140 characters of any kind and a note on the alphabet.

#include "CGICommandServerSetting.h"

class CSMSServerSetting final : public CCGICommandServerSetting {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60529;

    // The SMS command parameters.
    static Params SmsParams();

    explicit CSMSServerSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);
};
