/*
 * Carries addresses between dotted text and a four-octet field, with empty text standing for an
 * entirely blank field.
 */
#include "AddressFieldText.h"

#include "NumericText.h"
#include "TextHelpers.h"

#include <algorithm>

void GetIPAddressCtrlText(const IAddressField& field, QString& text)
{
    const IAddressField::Octets octets = field.Fields();
    if (std::all_of(octets.begin(), octets.end(), [](int o) { return o == IAddressField::kBlank; })) {
        text.clear();
        return;
    }
    const auto value = [](int o) { return o == IAddressField::kBlank ? 0 : o; };
    text = QString::asprintf("%d.%d.%d.%d", value(octets[0]), value(octets[1]), value(octets[2]), value(octets[3]));
}

void SetIPAddressCtrlText(IAddressField& field, const QString& text)
{
    int count = 0;
    const QStringList parts = SplitString(text, u'.', count);
    if (count < 2) {
        field.SetFields({IAddressField::kBlank, IAddressField::kBlank, IAddressField::kBlank, IAddressField::kBlank});
        return;
    }
    IAddressField::Octets octets{0, 0, 0, 0};
    for (int i = 0; i < 4 && i < count; ++i)
        octets[i] = LeadingInt(parts[i]) & 0xFF; // the octet's byte, so a negative number wraps as a byte does
    field.SetFields(octets);
}
