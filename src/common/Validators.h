#pragma once
// The range and length checks of every page and dialog. Each reads the text of one edit box
// through a text source, checks it against the caller's range and either accepts it (S_OK) or
// tells the user the allowed range and returns E_FAIL. No source (or a source without its
// control) gives E_FAIL without a message. The text itself is never changed: the page decides
// what to do on E_FAIL. The Format... variants put the message into the caller's text instead,
// so a page can collect the messages of several fields.

#include "ResultCodes.h"
#include "TextSource.h"

#include <QString>

#include <cstdint>

class QWidget;

// String-table ids of the validator messages.
enum : int {
    kIdsTextLengthRange = 65089,
    kIdsUIntRange = 65090,
    kIdsDoubleRange = 65091,
    kIdsNamedLengthRange = 65092,
    kIdsNamedUIntRange = 65093,
    kIdsNamedDoubleRange = 65094,
    kIdsIntRange = 65095,
};

// Length in UTF-16 units within [min, max]; else message 65089 (OK box).
int ValidateTextLength(const ITextSource* control, int min, int max);
// The text must pass FitsInUInt32 (else an OK box 65090); then min <= value <= max as unsigned
// (else the topmost "Warning" box 65090 over the main window).
int ValidateUIntEdit(const ITextSource* control, uint32_t min, uint32_t max);
// As ValidateUIntEdit, with the "Warning" box owned by the given window (none when null).
int ValidateUIntEditEx(const ITextSource* control, uint32_t min, uint32_t max, QWidget* owner);
// The leading integer, signed, within [min, max]; else message 65095 (OK box).
int ValidateIntEdit(const ITextSource* control, int min, int max);
// The text must pass IsDecimalText; the bounds are rounded to 6 decimals first; else message
// 65091 with the rounded bounds (the bounds as given when the text does not pass).
int ValidateDoubleEdit(const ITextSource* control, double min, double max);

int FormatRangeMessage(const ITextSource* control, uint32_t min, uint32_t max, QString& message, const QString& name);
int FormatLengthMessage(const ITextSource* control, int min, int max, QString& message, const QString& name);
int FormatDoubleRangeMessage(const ITextSource* control, double min, double max, QString& message,
                             const QString& name);

// A bound as the validators compare it: formatted with "%.6f" and read back.
double RoundBoundToSixDecimals(double bound);

// The program's main window, which owns the topmost warnings; null when there is none (tests).
QWidget* MainWindowForWarnings();
