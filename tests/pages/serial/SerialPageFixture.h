#pragma once
// The serial pages' tests: a configuration of the shipped two-port model with rules, data logging
// and tag push, serial tags put on its ports, settings that name them (a data-logging tag, a
// tag-push tag, a rule condition), and the page driven offscreen with the conflict dialog and the
// boxes answered from a script.

#include "BoxPrompter.h"
#include "PageHarness.h"
#include "RecordingLog.h"
#include "ShellTestSupport.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class CDeviceConfig;
class CDeviceConfigGroup;
class CDeviceSerialSettingProperty;
class CSerialPortSetting;
class CSerialTagSetting;
class CTFproperty;
class CTFTrigger;

class SerialPageTest : public ShellTest {
protected:
    SerialPageTest();
    ~SerialPageTest() override;

    // Makes the configuration of the model (the shipped two-port model unless a test wrote its
    // own model file first).
    CDeviceConfig* MakeConfig(const QString& model = QStringLiteral("N7600-C8A2"));

    CDeviceSerialSettingProperty* Serial() const;
    CSerialPortSetting* Port(int index) const;
    // Appends a tag of that run length to the port, as the page's Add stores it.
    CSerialTagSetting* AddTag(int port, const QString& name, int length = 1, int type = 3, int functionCode = 3);
    // The port's entry names, in list order.
    QStringList EntryNames(int port) const;

    // A data-logging profile tag, a tag-push tag and a rule condition (comparison) on the entry.
    void UseInDataLogging(int port, int entry);
    void UseInTagPush(int port, int entry);
    CTFTrigger* UseInRule(int port, int entry, bool comparison = true);
    // The entries the data-logging tags, the selected tag-push tags and the rule conditions of
    // that port name, in their order.
    std::vector<int> DataLoggingEntries(int port) const;
    std::vector<int> TagPushEntries(int port) const;
    std::vector<int> RuleEntries(int port) const;
    CTFproperty* Rules() const;

    CDeviceConfig* m_config = nullptr;
    std::unique_ptr<CDeviceConfigGroup> m_group;
    CPageHarness m_harness;
    CBoxPrompter m_boxes{m_harness};
    CRecordingLog m_logSink;
    int m_nextOwnId = 0;
};
