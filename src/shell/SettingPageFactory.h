#pragma once
// Which page each item of the settings tree opens, and how that page is made: the page class,
// its template, and whether the configuration reaches it through its constructor, before its
// creation or after it (with the serial port index for the two port pages). A page class that
// is built registers its maker under its class name; until then the item opens a placeholder
// titled with the item's text.

#include "SettingPage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CDeviceConfig;

enum class ConfigHandoff {
    Constructor,  // new Page(config), then Create
    BeforeCreate, // new Page(nullptr), SetDeviceConfig(config), then Create
    AfterCreate,  // new Page(), Create, then SetDeviceConfig(config[, port])
};

struct SettingPageEntry {
    int itemId = 0;
    const char* className = "";
    ConfigHandoff handoff = ConfigHandoff::Constructor;
    int templateId = 0;
    int portIndex = -1; // the serial port of the port pages; -1 for every other page
    bool z3100Only = false; // the variant for a Z3100 main unit
    bool exceptZ3100 = false; // the variant for every other main unit
    bool configAgain = false; // a constructor page given the configuration again after creation
};

// Every row of the item-to-page table, in table order.
const std::vector<SettingPageEntry>& SettingPageTable();
// The page of the item for a main unit of the Z3100 series or another; null for an item that
// opens no page.
const SettingPageEntry* FindSettingPageEntry(int itemId, bool z3100Head);

// Builds the page as its entry says and creates it in the parent; null when it cannot be built.
using SettingPageMaker = std::function<CSettingPage*(const SettingPageEntry& entry, CDeviceConfig* config, QWidget* parent)>;
// Registers (or with an empty maker removes) the maker of a page class.
void RegisterSettingPageClass(const QString& className, SettingPageMaker maker);
// The class names with a registered maker, in name order.
QStringList RegisteredSettingPageClasses();

// Names what a host page of the class shows for the configuration when it differs between main
// units (its sub-pages); empty for the page's usual form. The gallery pictures each variant once.
using SettingPageVariantNamer = std::function<QString(const CDeviceConfig* config)>;
void RegisterSettingPageVariants(const QString& className, SettingPageVariantNamer namer);
// Empty when the class registered no namer.
QString SettingPageVariant(const QString& className, const CDeviceConfig* config);

// The item's page in the parent: the registered class, else a placeholder with the title. Null
// for an item that opens no page.
CSettingPage* CreateSettingPage(int itemId, const QString& title, CDeviceConfig* config, bool z3100Head,
                                QWidget* parent);

// The maker of a page class, handing the configuration over in the way the entry names.
template <typename Page>
SettingPageMaker MakeSettingPageMaker()
{
    return [](const SettingPageEntry& entry, CDeviceConfig* config, QWidget* parent) -> CSettingPage* {
        Page* page = nullptr;
        switch (entry.handoff) {
        case ConfigHandoff::Constructor:
            if constexpr (requires { new Page(config); })
                page = new Page(config);
            break;
        case ConfigHandoff::BeforeCreate:
            if constexpr (requires(Page p) { new Page(nullptr); p.SetDeviceConfig(config); }) {
                page = new Page(nullptr);
                page->SetDeviceConfig(config);
            }
            break;
        case ConfigHandoff::AfterCreate:
            if constexpr (requires { new Page(); })
                page = new Page();
            break;
        }
        if (!page)
            return nullptr;
        if (!page->Create(entry.templateId, parent)) {
            delete page;
            return nullptr;
        }
        if (entry.handoff == ConfigHandoff::AfterCreate || entry.configAgain) {
            if constexpr (requires(Page p) { p.SetDeviceConfig(config, 0); }) {
                if (entry.portIndex >= 0)
                    page->SetDeviceConfig(config, entry.portIndex);
            }
            if constexpr (requires(Page p) { p.SetDeviceConfig(config); }) {
                if (entry.portIndex < 0)
                    page->SetDeviceConfig(config);
            }
        }
        return page;
    };
}
