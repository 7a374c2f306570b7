#pragma once
// Configurations for the keyword menu and the content editors: model files written by the test
// with the channel kinds it names, a main unit with or without cellular, and the menu as text
// (one line per item, sub-menus indented) so a whole tree is compared at once.

#include "IOTestSupport.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class CDeviceConfig;
class QMenu;

// Every item of the menu in order: "-" for a separator, "title/" for a sub-menu followed by its
// items two spaces further in, "text #id" for an item.
QStringList MenuLines(const QMenu& menu);
// The id of the item found along the path of titles and texts; 0 when there is none.
int FindItemId(const QMenu& menu, const QStringList& path);

class KeywordFixture : public IOTest {
protected:
    // A unit model listing the channel kinds in order (nine of kind 9 with irCount makes the
    // register counts instead, as the model files do: IRCount, FIRCount, BIRCount, DWIRCount).
    void AddUnit(const QString& key, const std::vector<int>& kinds, bool expansion = false,
                 const QString& general = QString(), const QString& registerCounts = QString());
    // An expansion model without I/O setting.
    void AddUnitWithoutIO(const QString& key);
    // The configuration of the main unit with the modules, in slot order.
    CDeviceConfig* MakeConfig(const QString& mainKey, const QStringList& modules = {});
    // Gives every channel of the slot the alias "<prefix><flat index>".
    static void NameChannels(CDeviceConfig* config, int slot, const QString& prefix);
};
