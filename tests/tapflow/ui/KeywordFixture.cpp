/*
 * Turns a menu tree into text lines, finds item ids by a path of texts, and builds the model files
 * and configurations that the menu and editor tests run on. A test adds its unit models first,
 * passes their keys to MakeConfig, and may then name the channels of a slot. The two menu
 * functions read the finished menu and leave it unchanged.
 */
#include "KeywordFixture.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"

#include <QAction>
#include <QMenu>

namespace {

// Walks depth first, so the items of a sub-menu follow its title line directly, with the indent
// two spaces longer at each level.
void AppendLines(const QMenu& menu, const QString& indent, QStringList& lines)
{
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            lines << indent + u'-';
        else if (const QMenu* sub = action->menu()) {
            lines << indent + action->text() + u'/';
            AppendLines(*sub, indent + QStringLiteral("  "), lines);
        } else
            lines << QStringLiteral("%1%2 #%3").arg(indent, action->text()).arg(action->data().toInt());
    }
}

} // namespace

QStringList MenuLines(const QMenu& menu)
{
    QStringList lines;
    AppendLines(menu, QString(), lines);
    return lines;
}

int FindItemId(const QMenu& menu, const QStringList& path)
{
    const QMenu* current = &menu;
    for (int step = 0; step < path.size(); ++step) {
        const QAction* found = nullptr;
        for (const QAction* action : current->actions()) {
            if (!action->isSeparator() && action->text() == path[step]) {
                found = action;
                break;
            }
        }
        if (!found)
            return 0;
        // At the last step a sub-menu title counts as no item, so a path that stops short of an
        // entry gives 0.
        if (step + 1 == path.size())
            return found->menu() ? 0 : found->data().toInt();
        current = found->menu();
        if (!current)
            return 0;
    }
    return 0;
}

void KeywordFixture::AddUnit(const QString& key, const std::vector<int>& kinds, bool expansion, const QString& general,
                             const QString& registerCounts)
{
    QString io = QStringLiteral("\n[IOSetting]\nChannelCount=%1\n").arg(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        io += QStringLiteral("Channel%1=%2\n").arg(i + 1).arg(kinds[i]);
    // Appended straight after the channel lines so that the counts still fall in the [IOSetting]
    // section.
    io += registerCounts;
    TestModel model = MakeModel(key, key, {QStringLiteral("IO Setting")});
    model.expansion = expansion ? 1 : 0;
    model.general = general;
    model.extra = io;
    AddModel(model);
}

void KeywordFixture::AddUnitWithoutIO(const QString& key)
{
    TestModel model = MakeModel(key, key, {});
    model.expansion = 1;
    AddModel(model);
}

CDeviceConfig* KeywordFixture::MakeConfig(const QString& mainKey, const QStringList& modules)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(mainKey);
    for (const QString& module : modules)
        config->AddDeviceConfigSlot(module, config->GetSlotCount(), false, 1);
    return config;
}

void KeywordFixture::NameChannels(CDeviceConfig* config, int slot, const QString& prefix)
{
    CDeviceIOProperty* io = IOOf(config, slot);
    // A slot without an I/O property is skipped silently.
    for (uint32_t i = 0; io && i < io->GetChannelCount(); ++i)
        io->GetChannel(i)->SetAlias(prefix + QString::number(i));
}
