#pragma once
// The layout the erase, restart and reset dialogs share: their warning, the device's address in a
// read-only field and the OK and Cancel row, OK enabled only for a valid address.

#include <QString>

class CDevice;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

struct WarningDialogParts {
    QLabel* warning = nullptr;  // 1182
    QLineEdit* ipField = nullptr; // 1178
    QPushButton* ok = nullptr;  // 1
};

WarningDialogParts BuildWarningDialog(QDialog* dialog, const QString& warning, const CDevice* device);
