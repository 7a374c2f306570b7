#pragma once
// The configuration the rule item tests run against: a main unit with every channel kind a
// rule can name, two serial ports with tags, account 0 and data-log profiles with FTP clients,
// and one expansion module; the fake setting lists; and XML elements to write into and read
// from.

#include "DeviceConfigGroup.h"
#include "FakeSettingLookup.h"
#include "TFElseEvent.h"
#include "TFThenEvent.h"
#include "TFTrigger.h"
#include "TestFolders.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

class CDeviceConfig;
class CDeviceConfigSlot;
class CDeviceDataLoggingProperty;
class CIOChannelSetting;
class CXMLNode;
class CXMLParser;

void PrintTo(const QString& text, std::ostream* out);

// Flat channel indexes of the main unit.
enum MainChannel : int {
    kChDI = 0,
    kChCounter = 1, // a DI channel used as counter
    kChDO = 2,
    kChRelay = 3,
    kChAI = 4,
    kChAO = 5,
    kChRTD = 6,
    kChTC = 7,
    kChVC = 8,
    kChIR0 = 9,
    kChIR1 = 10,
    kChFIR = 11,
    kChBIR = 12,
    kChDWIR = 13,
};
// Flat channel indexes of the expansion module.
enum ExpansionChannel : int { kXDI = 0, kXDO = 1, kXRelay = 2, kXAI = 3 };

inline int32_t FloatWord(float value)
{
    return TFActionData::WordOf(value);
}

using AttrList = std::vector<std::pair<QString, QString>>;

class RuleItemTest : public ::testing::Test {
protected:
    RuleItemTest();
    ~RuleItemTest() override;

    CDeviceConfigSlot* Slot(int index) const;
    CIOChannelSetting* Channel(int slot, int flatIndex) const;
    CDeviceDataLoggingProperty* DataLog() const;

    // The setting lists every test names: schedule 105 "Night", timer 4 "T%s%n1", remote-action
    // server 9 "Gate3" (action 5, object type 2), CGI servers 6 "Door5" and 16 "5", SMS server 7
    // "Sms5", remote action 12 "Pump3", SNMP trap 20 "Trap0", TCP/UDP message 21 "Msg1", e-mail
    // 22 "Mail2", CGI command 23 "Cgi5", SMS settings 8 "Alarm080009", 9 "080009", 10 "80009".
    void AddSettingNames();
    // An action record with the words in order.
    static TFActionData ActionOf(int eventType, int kind, std::initializer_list<int32_t> words,
                                 const QString& text = {});

    std::unique_ptr<CTFTrigger> MakeTrigger(int ownId = 1, int ruleId = 2);
    std::unique_ptr<CTFThenEvent> MakeThen(int ownId = 1, int ruleId = 2);
    std::unique_ptr<CTFElseEvent> MakeElse(int ownId = 1, int ruleId = 2);

    // A fresh element (the last one made stays valid until the fixture goes).
    CXMLNode* NewElement(const QString& name);
    QByteArray PrintDocument() const;
    static AttrList Attrs(CXMLNode* element);
    static QStringList AttrNames(CXMLNode* element);
    // "name=value" pairs joined by ", ", in document order.
    static QString AttrText(CXMLNode* element);

    CTestFolders m_folders;
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CDeviceConfig* m_config = nullptr;
    CFakeSettingLookup m_lookup;
    int m_originY = 0;

private:
    CXMLParser* m_parser = nullptr;
    CXMLNode* m_root = nullptr;
};
