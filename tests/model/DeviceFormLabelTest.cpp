// The tree label of a configuration reaches the device pane's configuration tree.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceForm.h"
#include "DeviceFormLink.h"
#include "ModelTestSupport.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QTreeWidget>

namespace {

// How the shell hands its device form to the model.
class CDeviceFormAdapter final : public IDeviceFormLink {
public:
    explicit CDeviceFormAdapter(CDeviceForm& form) : m_form(form) {}
    void SetSelectedConfigText(const QString& text) override { m_form.SetSelectedConfigText(text); }

private:
    CDeviceForm& m_form;
};

class DeviceFormLabelTest : public ModelTest {};

TEST_F(DeviceFormLabelTest, TheSelectedConfigurationItemTakesTheLabel)
{
    AddModel(MakeModel(QStringLiteral("N-MAIN"), QStringLiteral("N-Main"), {"GeneralInfo"}));
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    CDeviceConfig* config = group.AddDeviceConfig(QStringLiteral("N-MAIN"));
    dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo))
        ->SetServerName(QStringLiteral("Boiler"));

    CDeviceForm form;
    QTreeWidgetItem* groupItem = form.AddConfigTreeItem(nullptr, CDeviceForm::ItemKind::Group, QStringLiteral("Group 1"));
    QTreeWidgetItem* item = form.AddConfigTreeItem(groupItem, CDeviceForm::ItemKind::Configuration, QStringLiteral("old"));
    form.ConfigTree()->setCurrentItem(item);
    CDeviceFormAdapter link(form);
    config->SetDeviceForm(&link);
    config->UpdateTreeLabel();
    EXPECT_EQ(item->text(0), QStringLiteral("[Slot 00 Model: N-Main] - Boiler"));
    config->SetDeviceForm(nullptr);
}

} // namespace
