#pragma once
// The number style of an edit: while on, only the digits 0 to 9 can be typed or pasted.

class QLineEdit;

void SetDigitsOnly(QLineEdit* edit, bool on);
bool IsDigitsOnly(const QLineEdit* edit);
