#pragma once
// What the service page tests share: a main unit with logic rules, the [TFSetting] limits the
// test gives, internal registers of every kind and a serial port with tags; the page created as
// the settings host creates it and shown in an active window; the boxes it showed and the lines
// it logged.

#include "ModelTestSupport.h"
#include "PageHarness.h"
#include "RecordingLog.h"

#include "DeviceConfigGroup.h"

#include <QString>
#include <QStringList>

class CDeviceConfig;
class CDeviceIOProperty;
class CServiceListPage;
class CTFproperty;

// [TFSetting] with both limits given.
QString TFSettingSection(int timerMax, int scheduleMax);

class ServicePageTest : public ModelTest {
protected:
    // The main unit "SVC-MAIN" with the section's limits (none: no [TFSetting] at all) and the
    // register counts given, and the further [General] lines; by default its
    // channels: DI 0, AI 0, then the registers IR 0-2, FIR 0-1, BIR 0-1, DWIR 0; one serial port with
    // SerialTagCount 4; tag push and data logging.
    void MakeServiceConfig(const QString& tfSetting = TFSettingSection(5, 5), bool z3100 = false,
                           const QString& registers = QStringLiteral("IRCount=3\nFIRCount=2\nBIRCount=2\nDWIRCount=1\n"),
                           const QString& general = QString());

    CTFproperty* Rules() const;
    CDeviceIOProperty* IO() const;

    // Creates the page in the harness window from its template, as the host does, and shows it.
    void Place(CServiceListPage& page, int templateId);

    // The texts of the boxes shown since the last call, oldest first.
    QStringList TakeBoxes();
    // The rows of the list: the texts of every column but "No.", joined with "|".
    static QStringList Rows(const CServiceListPage& page);

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CDeviceConfig* m_config = nullptr;
    CPageHarness m_harness;
    CRecordingLog m_log;
};
