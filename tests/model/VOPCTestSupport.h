#pragma once
// Model files and helpers of the tag-push tests: units with every channel kind, their own
// server and serial-tag counts and series flags, written into the test's Model folder.

#include "IOTestSupport.h"
#include "properties/DeviceVOPCProperty.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class CDeviceConfig;

struct VOPCModel {
    QString key;
    int servers = 2;
    int ports = 0;
    int serialTags = 0;
    int k3100 = 0;
    int z3100 = 0;
    int expansion = 0;
    int tf = 0;
    bool serialProperty = false; // lists "Serial Port" after the tag push
    QString io = EveryKindIOSection();
};

class VOPCTest : public IOTest {
protected:
    void AddVOPCModel(const VOPCModel& model);
    static CDeviceVOPCProperty* VOPCOf(CDeviceConfig* config, int slot);
    // The tag of the channel of that kind and index within kind.
    static CTagSetting* TagOf(CDeviceVOPCProperty& vopc, int kind, int index);
};
