#pragma once
// The text of a message a rule action sends, with the form it is sent in: what the content
// editors exchange with the pages that keep one such pair in each of their list items.

#include <QString>

// Send modes, in the order of the editors' radio buttons. For SMS the plain mode is the GSM
// 7-bit alphabet.
enum TFSendMode : int {
    kTFSendAscii = 0,
    kTFSendUnicode = 1,
    kTFSendHex = 2, // byte values in hexadecimal, separated by ','
};

struct TFMessageContent {
    int sendMode = kTFSendAscii;
    QString text;
};
