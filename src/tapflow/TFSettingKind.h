#pragma once
// The kinds of service setting that rule items refer to by id: a timer, schedule or message
// setting of the rule property, or a data-logging profile of the main unit. The id is the
// setting's unique ID; for schedules their index, for data-logging profiles the profile's id.
// The codes are stored by the setting pages' in-use questions, so they never change.

enum TFSettingKind : int {
    kTFSettingTimer = 0,
    kTFSettingSchedule = 1,
    kTFSettingSnmpTrap = 2,
    kTFSettingTcpUdpMessage = 3,
    kTFSettingEmail = 4,
    kTFSettingRemoteAction = 5,
    kTFSettingRemoteActionServer = 6,
    kTFSettingCgiCommand = 7,
    kTFSettingCgiServer = 8,
    kTFSettingDataLogProfile = 9,
    kTFSettingFtpUploadProfile = 10,
    kTFSettingSms = 11,
    kTFSettingSmsServer = 12,
};
