// The model files shipped beside the program: each builds its kinds without an unknown name,
// together they use every kind, and an expansion module's display name finds its own file.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "ResultCodes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Loads the profiles from the program folder, builds one configuration per profile in a single
// group and compares slot 0 with what the profile's own ini file declares. The property types met
// on the way collect in one set, so the total of twelve is judged only after the loop has been
// through all the models.
TEST(ShippedModelsTest, EveryModelBuildsItsKindsAndTogetherTheyUseAllTwelve)
{
    SetProgramFolder(QString());
    ASSERT_GT(LoadModelProfiles(), 0);
    std::set<int> kinds;
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        CDeviceConfigSlot* slot = group.AddDeviceConfig(profile->Name)->GetSlot(0);
        const int named = IniReadInt(QStringLiteral("Setting"), QStringLiteral("SettingCount"), 0, profile->IniPath);
        EXPECT_GT(named, 0) << profile->Name.toStdString();
        // P2P and Tapflow add one property each on top of the listed ones: SettingCount 5 with
        // both enabled must give 7. A listed name that builds no property leaves the count short.
        EXPECT_EQ(slot->GetPropertyCount(), named + (slot->IsP2PEnabled() ? 1 : 0) + (slot->IsTapflowEnabled() ? 1 : 0))
            << profile->Name.toStdString();
        for (int p = 0; p < slot->GetPropertyCount(); ++p)
            kinds.insert(slot->GetPropertyByIndex(p)->GetType());
        if (slot->IsTapflowEnabled()) {
            EXPECT_EQ(IniReadInt(QStringLiteral("TFSetting"), QStringLiteral("RulesSum"), 0, profile->IniPath), 48)
                << profile->Name.toStdString();
        }
        if (profile->ExpansionModel) {
            EXPECT_EQ(FindModelNameByPathText(slot->GetModelName()), profile->Name) << profile->Name.toStdString();
        }
    }
    EXPECT_EQ(kinds.size(), 12u);
    FreeModelProfiles();
}

} // namespace
