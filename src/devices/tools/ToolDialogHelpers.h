#pragma once
// Small pieces the single-device tool dialogs share: texts by string-table id with the program's
// own wording as fallback, the device address they show, the box a failed device call shows,
// and the accepting button of their button row.

#include <QString>

class CDevice;
class QDialogButtonBox;
class QPushButton;

// The id's text from the string table, or builtIn when the table lacks it.
QString ToolText(int id, const char* builtIn);

// The first address text of the device's search answer, trimmed; an empty text when it is not a
// valid address (the dialogs then show nothing and keep their Submit disabled).
QString DeviceIpText(const CDevice& device);

// A device call's failure as a plain box with its return line ("<name> return <text>"); nothing
// for 0. Any thread: the box goes through the prompter. Returns result.
int ShowFailedCall(int result, int nameId, const char* builtInName);

// The accepting button of a row made by MakeDialogButtons.
QPushButton* AcceptButtonOf(QDialogButtonBox* buttons);
