/*
 * Fills a combo box with the catalogue models that fit the mode and hands the chosen key back
 * through GetModel. The constructor filters, sorts and preselects, and each item carries its key
 * as item data behind the display text. accept copies the current item's key into m_model before
 * the dialog closes, so after a cancel GetModel still gives the model passed in.
 */
#include "AddDeviceConfigDlg.h"

#include "DialogButtons.h"

#include "ModelProfiles.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

#include <algorithm>
#include <vector>

CAddDeviceConfigDlg::CAddDeviceConfigDlg(int mode, QWidget* parent, const QString& model)
    : QDialog(parent)
    , m_mode(mode)
    , m_model(model.isEmpty() ? kDefaultModel : model)
    , m_list(new QComboBox(this))
{
    setObjectName(QStringLiteral("CAddDeviceConfigDlg"));
    setWindowTitle(QStringLiteral("Add Device Configuration"));
    m_list->setObjectName(QString::number(IDC_MODEL));

    struct Entry {
        QString text;
        QString key;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        int mainUnit = 0;
        int expansion = 0;
        QString key;
        QString text;
        // The catalogue entry already counts the R3100 series and the edge controller as no
        // main unit.
        if (!GetModelCatalogueEntry(i, mainUnit, expansion, key, text))
            continue;
        if ((m_mode == kMainUnits && mainUnit) || (m_mode == kExpansionModules && expansion))
            entries.push_back({text, key});
    }
    // Stable, so models with the same text keep their catalogue order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.text < b.text; });
    int selected = -1;
    for (const Entry& entry : entries) {
        // The count before the add is the index this entry gets: a match on the third entry gives
        // 2.
        if (selected < 0 && entry.key == m_model)
            selected = m_list->count();
        m_list->addItem(entry.text, entry.key);
    }
    if (m_list->count() > 0)
        m_list->setCurrentIndex(selected < 0 ? 0 : selected);

    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Model :"), m_list);
    layout->addRow(MakeDialogButtons(this, QStringLiteral("OK"), QStringLiteral("Cancel")));
}

void CAddDeviceConfigDlg::accept()
{
    // With an empty list the model passed in stands.
    if (m_list->currentIndex() >= 0)
        m_model = m_list->currentData().toString();
    QDialog::accept();
}
