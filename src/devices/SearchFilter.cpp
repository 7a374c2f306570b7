/*
 * Decides whether one search answer is kept, by the single criterion that filter.kind names; the
 * fields of the other kinds are ignored. Series and model filters turn the record's product id
 * into text and look it up in the model profiles, while MAC and address filters compare numbers
 * directly. FilterMacBytes prepares the MAC value from the typed bytes.
 */
#include "SearchFilter.h"

#include "IPv4Text.h"
#include "ModelProfiles.h"
#include "NarrowText.h"

namespace {

bool HasProductId(const ModelProfile& profile, const QString& id)
{
    return profile.HWID == id || profile.WTHWID == id || profile.CHWID == id || profile.CWTHWID == id;
}

QString ProductIdText(const MODULE_LIST& record)
{
    // Lower-case digits without padding, so 0x00A1 becomes "0xa1". The profiles' ids are compared
    // as case-sensitive text and match only in this form.
    return QString::asprintf("0x%x", record.ModHwId);
}

bool PassesSeries(const SearchFilter& filter, const MODULE_LIST& record)
{
    if (filter.allSeries)
        return true;
    const QString id = ProductIdText(record);
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        // The first main unit that knows the product id decides, whatever its series.
        if (profile && profile->BrainModel != 0 && HasProductId(*profile, id))
            return profile->SeriesName == filter.series;
    }
    return false;
}

bool PassesModel(const SearchFilter& filter, const MODULE_LIST& record)
{
    if (filter.allModels)
        return true;
    const QString id = ProductIdText(record);
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        // Unlike the series test, this goes on after a profile with the id but another model, so
        // an id shared by several models passes for each of them.
        if (profile && profile->BrainModel != 0 && HasProductId(*profile, id) && profile->Model == filter.model)
            return true;
    }
    return false;
}

bool PassesAddress(const SearchFilter& filter, const MODULE_LIST& record)
{
    const uint32_t address = IPv4FromText(FromNarrowField(record.IP, sizeof record.IP));
    if (filter.ipMode == SearchFilter::IpMode::Mask)
        return (address & filter.mask) == (filter.first & filter.mask);
    // A blank last address means one address, not an open range. Otherwise both ends belong to the
    // range, and numeric order is address order because the first octet is the highest byte.
    if (filter.last == 0)
        return address == filter.first;
    return filter.first <= address && address <= filter.last;
}

uint8_t HexByte(const QString& text)
{
    bool ok = false;
    // Surrounding blanks are dropped, and "1B" reads as 27. Empty text or a wrong digit clears ok.
    const uint value = text.trimmed().toUInt(&ok, 16);
    return ok ? static_cast<uint8_t>(value) : 0;
}

} // namespace

bool PassesSearchFilter(const SearchFilter& filter, const MODULE_LIST& record)
{
    switch (filter.kind) {
    case SearchFilter::Kind::Series: return PassesSeries(filter, record);
    case SearchFilter::Kind::Model: return PassesModel(filter, record);
    case SearchFilter::Kind::MacAddress:
        for (size_t i = 0; i < filter.mac.size(); ++i)
            if (filter.mac[i] != record.MAC[i])
                return false;
        return true;
    case SearchFilter::Kind::IpAddress: return PassesAddress(filter, record);
    }
    // Reached only by a kind outside the enumeration.
    return false;
}

std::array<uint8_t, 6> FilterMacBytes(const std::array<uint8_t, 3>& prefix, const QString& fourth,
                                      const QString& fifth, const QString& sixth)
{
    return {prefix[0], prefix[1], prefix[2], HexByte(fourth), HexByte(fifth), HexByte(sixth)};
}

QString MakerPrefixLabel(const std::array<uint8_t, 3>& prefix)
{
    return QString::asprintf("%02X : %02X : %02X : ", prefix[0], prefix[1], prefix[2]);
}
