/*
 * Maps gateway rows to numbered keys in one INI section and back. Reading and writing build their
 * keys with the same helpers and take the row limit from GetGatewayQuantity, so a row written at
 * one index is read back at that index.
 */
#include "GatewaySettings.h"

#include "ProfileIni.h"
#include "ProgramSettings.h"

#include <algorithm>

namespace {

const QString kServer = QStringLiteral("Server");
const QString kDefaultAddress = QStringLiteral("0.0.0.0");
constexpr int kDefaultPort = 9400;

// Row 0 uses GatewayServerName0, GatewayIP0 and GatewayPort0; changing a pattern orphans the
// values already stored.
QString NameKey(int row) { return QStringLiteral("GatewayServerName%1").arg(row); }
QString AddressKey(int row) { return QStringLiteral("GatewayIP%1").arg(row); }
QString PortKey(int row) { return QStringLiteral("GatewayPort%1").arg(row); }

} // namespace

int GetGatewayQuantity()
{
    const int stored = IniReadInt(kServer, QStringLiteral("MaxGatewayQuantity"), kDefaultGatewayQuantity,
                                  GetGatewayIniPath());
    // The lower bound matters as well: a negative count would become a huge size in the reserve
    // call of ReadGatewayRows.
    return std::clamp(stored, 0, kMaxGatewayRows);
}

std::vector<GatewayRow> ReadGatewayRows()
{
    const QString file = GetGatewayIniPath();
    const int count = GetGatewayQuantity();
    std::vector<GatewayRow> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        GatewayRow row;
        row.name = IniReadString(kServer, NameKey(i), QStringLiteral("GVX %1").arg(i), file);
        row.address = IniReadString(kServer, AddressKey(i), kDefaultAddress, file);
        if (row.address.size() > kGatewayAddressMaxLength)
            row.address = kDefaultAddress;
        row.port = IniReadInt(kServer, PortKey(i), kDefaultPort, file);
        rows.push_back(row);
    }
    return rows;
}

bool WriteGatewayRows(const std::vector<GatewayRow>& rows)
{
    const QString file = GetGatewayIniPath();
    // With a quantity of 5, eight rows write five; three rows write three and leave the keys of
    // rows 3 and 4 untouched.
    const int count = std::min(GetGatewayQuantity(), static_cast<int>(rows.size()));
    for (int i = 0; i < count; ++i) {
        const GatewayRow& row = rows[static_cast<size_t>(i)];
        // Stops at the first failed write, so a row can be left with its new name but its old
        // address.
        if (!WriteSettingValue(file, kServer, NameKey(i), row.name)
            || !WriteSettingValue(file, kServer, AddressKey(i), row.address)
            || !WriteSettingValue(file, kServer, PortKey(i), QString::number(row.port)))
            return false;
    }
    return true;
}
