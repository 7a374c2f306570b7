#pragma once
// The first group of the project holding two configurations of one main unit with every channel
// kind, AI ranges and peer-to-peer rules, as the group-wide checks of a channel change find it.
// The group lives in the project's group manager for the test's lifetime.

#include "IOTestSupport.h"

class CDeviceConfigGroup;
class CDeviceP2PPropertyEx;
class CP2PRule;

class TwoConfigGroupTest : public IOTest {
protected:
    static inline const QString kMainKey = QStringLiteral("G-MAIN");
    static constexpr int kP2PRuleCount = 8;

    TwoConfigGroupTest();
    ~TwoConfigGroupTest() override;

    CDeviceConfigGroup* ProjectGroup() const { return m_projectGroup; }
    CDeviceConfig* First() const { return m_first; }
    CDeviceConfig* Second() const { return m_second; }
    // The peer-to-peer property of the configuration's slot 0.
    static CDeviceP2PPropertyEx* P2POf(CDeviceConfig* config);

private:
    CDeviceConfigGroup* m_projectGroup = nullptr;
    CDeviceConfig* m_first = nullptr;
    CDeviceConfig* m_second = nullptr;
};

// Appends a rule driving the local output (slot, output kind and number within the kind) from
// an input of the kind; the property must have room.
CP2PRule* AddP2PRule(CDeviceP2PPropertyEx* p2p, int localSlot, int outputType, int outputChannel, int inputType = 0);
