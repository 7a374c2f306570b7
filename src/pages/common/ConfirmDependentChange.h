#pragma once
// Before a change that other settings depend on (a channel's mode, a serial port leaving tag
// mode, a serial tag going): the settings it would remove are listed first, and only after the
// engineer confirms does every property remove or reset them, each one written to the user's log.

#include "ConfigGuid.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CDeviceConfig;
class ILogSink;

// One pass over the properties: appends a line per dependent setting (the check pass changes
// nothing; the apply pass removes or resets each setting it lists).
using DependencyPass = std::function<void(QStringList& lines)>;

// Runs the check pass; when it lists nothing the change goes ahead at once, without a dialog or
// a log line. Otherwise the lines are shown under the caption and title: Cancel stops the change
// with nothing touched, OK runs the apply pass and writes the lines it returns to the log (the
// log pane when none is given). True when the caller may make the change.
bool ConfirmDependentChange(const DependencyPass& check, const DependencyPass& apply, const QString& caption,
                            const QString& title, ILogSink* log = nullptr);

// The confirmation for the channel at that position of the slot becoming newType: every property
// of the configuration and the peer-to-peer rules of the project's configurations are asked,
// under "Change I/O Mode". True when the caller may change the channel.
bool ConfirmChannelTypeChange(CDeviceConfig& config, int slotIndex, int channelIndex, int newType,
                              ILogSink* log = nullptr);

// Tells the peer-to-peer property of slot 0 of every configuration of the project's first group
// that the channel of the configuration with that GUID changes type; each appends its lines.
// Configurations whose main unit has no peer-to-peer property are passed over.
void NotifyGroupP2PChannelTypeChanged(int checkOnly, const ConfigGuid& guid, int slotIndex, int channelIndex,
                                      int newType, QStringList& lines);

// One of several changes made together, each with its own passes and its own list's texts.
struct DependentChange {
    DependencyPass check;
    DependencyPass apply;
    QString caption;
    QString title;
};

// Every check pass runs first, and each list that is not empty is shown in turn; a Cancel at any
// of them stops with nothing touched. Only then does every apply pass run, in order, also those
// whose check listed nothing (an apply pass may do more than remove dependants), and the lines
// they return go to the log (the log pane when none is given). True when the changes were made.
bool ConfirmDependentChanges(const std::vector<DependentChange>& changes, ILogSink* log = nullptr);

// The lines to the log, or to the log pane when none is given.
void LogDependentLines(const QStringList& lines, ILogSink* log);
