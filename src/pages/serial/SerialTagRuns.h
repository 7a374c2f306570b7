#pragma once
// Removing serial tags that other settings use: a tag occupies a run of entries of its port's
// list, and data logging, tag push, rules and the rest name each entry by its position, so a
// removed run takes the settings that name its entries with it and the settings that name later
// entries move down with them.

#include <QStringList>

class CDeviceConfig;
class CSerialPortSetting;
class CSerialTagList;

// The caption and title of the list of settings a serial tag's removal takes.
inline constexpr int kDeleteSerialTagCaptionId = 602;
inline constexpr int kDeleteSerialTagTitleId = 603;

// Entries of the run that starts at the position: the entry and the continuation entries that
// directly follow it (what CSerialTagList::RemoveTagRun removes); 0 outside the list.
int SerialTagRunSpan(const CSerialTagList& tags, int start);
// The position of the run holding the entry: the head before it, or the list's first entry for
// continuation entries that no head precedes.
int SerialTagRunStart(const CSerialTagList& tags, int position);

// Asks (checkOnly 1) or removes (0) what names the entries first .. first + count - 1 of the
// port; the lines of every setting are appended.
void BroadcastSerialTagsRemoved(CDeviceConfig& config, int checkOnly, int port, int first, int count,
                                QStringList& lines);
// Removes the run that starts at the position, with what names its entries, and moves the
// references to later entries down by its length.
void RemoveSerialTagRun(CDeviceConfig& config, CSerialPortSetting& port, int start, QStringList& lines);
// Every run of the port, the last first.
void RemoveAllSerialTags(CDeviceConfig& config, CSerialPortSetting& port, QStringList& lines);
