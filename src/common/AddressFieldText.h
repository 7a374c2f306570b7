#pragma once
// Reading and filling an address field from dotted texts.

#include "AddressField.h"

#include <QString>

// Empty when every octet is blank; otherwise "%d.%d.%d.%d" with a blank octet read as 0.
void GetIPAddressCtrlText(const IAddressField& field, QString& text);
// Splits the text at "."; with fewer than two parts every octet becomes blank; otherwise the
// leading integers of the first four parts, modulo 256, fill the field (missing parts give 0).
void SetIPAddressCtrlText(IAddressField& field, const QString& text);
