#pragma once
// One SMS message a rule action sends, with the escalation copies made for the rule actions that
// send it one recipient after another. A setting owns its copies.

#include "TFPhoneItem.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CXMLNode;

struct TFSmsItem {
    static constexpr int kMaxCopyIndex = 1000;
    static constexpr int kMaxRecipients = 3;

    int copyIndex = 0;
    int ruleIndex = 0;
    int actionType = 0; // 0 THEN, 1 ELSE
    int actionIndex = 0;
    int contentType = 0;
    QString content;
    QString name = QStringLiteral("SMS_0");
    int uniqueId = 0;
    int recipientCount = 1;
    int escalation = 0;
    std::array<TFPhoneItem, kMaxRecipients> recipients{};
    QString hour = QStringLiteral("0");
    QString minute = QStringLiteral("0");
    QString second = QStringLiteral("0");
    QString escalationRetry = QStringLiteral("0");
    QString synchronicityRetry = QStringLiteral("0");
    QString interval = QStringLiteral("0");
    uint32_t sendCount = 0;
    std::vector<std::unique_ptr<TFSmsItem>> copies;
    std::vector<std::unique_ptr<TFSmsItem>> list;

    // A new copy for the action at (rule, THEN/ELSE, action) with the first free copy index, and
    // its Cargo_ID; an empty text, with nothing added, when every index 1-1000 is taken.
    QString MakeEscalationCopy(int rule, int type, int action);
    // "%03d%d%02d" of rule index, action type and action index.
    QString EscalationId() const;
    // Reply note of the record: the table text with the escalation id filled in.
    QString EscalationNote() const;
    // Each copy as a "Cargo"/"SMS" child of parent, merged with this setting's content. 0.
    int WriteCopyCargo(CXMLNode* parent) const;
    // One "Cargo"/"SMS" record under parent: retryLate puts SynchronicityRetry and Interval
    // after ActionIndex (the SMSClient form). The SMS element.
    CXMLNode* WriteRecord(CXMLNode* parent, bool retryLate, const QString& contentMerge) const;
    // The fields of one "SMS" record element of either form; its copies are not read.
    void ReadRecord(CXMLNode* sms);
};
