#include "SerialGatewayPage.h"

#include "FieldBinder.h"

#include "properties/SerialPortSetting.h"

#include <QGridLayout>
#include <QLineEdit>

namespace {

// Shorter texts are passed over while typed, so "1" and "15" can be typed on the way to "150".
constexpr int kCheckedLength = 3;

} // namespace

bool CSerialGatewayPage::BuildPage()
{
    auto* grid = new QGridLayout(this);
    const Setter set = [](CSerialPortSetting& p, int value) { p.SetGatewayTimeout(value); };
    m_timeout = AddFieldEdit(
        grid, 0, QStringLiteral("Serial Response Timeout"), QStringLiteral("ms"),
        [](const CSerialPortSetting& p) { return p.GetGatewayTimeout(); }, set, kMinTimeout, kMaxTimeout,
        kCheckedLength);
    m_timeout->setObjectName(QStringLiteral("ResponseTimeout"));
    // A text of any length is checked and stored once the edit is left, so 30 to 99 reach the
    // record too.
    BindEditOnLeave(
        m_timeout, [this] { return Port() ? QString::number(Port()->GetGatewayTimeout()) : QString(); },
        [this, set](const QString& text) {
            if (!isVisible() || !Port())
                return true;
            return CommitField(m_timeout, text, set, kMinTimeout, kMaxTimeout);
        });
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(1, 1);
    return true;
}
