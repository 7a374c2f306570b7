// The model files shipped beside the program: a configuration of every one of them, with the
// clock held, is saved, put into the container, checked, loaded and saved again to the same
// bytes (the configuration XML, or the device text of a K3100-series unit). Main units that take
// expansion modules get one of each shipped module.

#include "AcceptanceSupport.h"

#include "CfgFile.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "ModelTestSupport.h"
#include "ResultCodes.h"
#include "properties/DeviceModbusSettingProperty.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class ShippedModelRoundTripTest : public ModelTest {
protected:
    void SetUp() override
    {
        SetProgramFolder(QString());
        ASSERT_GT(LoadModelProfiles(), 0);
        for (int i = 0; i < GetModelProfileCount(); ++i) {
            if (GetModelProfile(i)->ExpansionModel)
                m_modules.append(GetModelProfile(i)->Name);
        }
    }

    // The configuration of the model, with the shipped modules behind a unit that takes them.
    CDeviceConfig* Make(CDeviceConfigGroup& group, const QString& key) const
    {
        CDeviceConfig* config = group.AddDeviceConfig(key);
        const int room = config->GetSlot(0)->IsExpansion() ? 0 : config->GetSupportExpansionCount();
        for (int m = 0; m < m_modules.size() && m < room; ++m)
            config->AddDeviceConfigSlot(m_modules[m], m + 1, false, 1);
        return config;
    }

    // Saves the configuration as a project member is saved and checked: the plain file, then
    // its container header, then the check that strips it again.
    QByteArray SaveChecked(CDeviceConfig& config, const QString& path)
    {
        EXPECT_EQ(config.SaveXML(path), S_OK);
        const QByteArray plain = CTestFolders::ReadFile(path);
        EXPECT_TRUE(WriteCfgFileHeader(path));
        QString working;
        EXPECT_TRUE(VerifyCfgFile(path, true, &working));
        EXPECT_EQ(working, path);
        EXPECT_EQ(CTestFolders::ReadFile(path), plain);
        return plain;
    }

    QStringList m_modules;
};

TEST_F(ShippedModelRoundTripTest, EveryShippedModelSavesLoadsAndSavesTheSameFile)
{
    ASSERT_FALSE(m_modules.isEmpty());
    int withModules = 0;
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile profile = *GetModelProfile(i);
        SCOPED_TRACE(profile.Name.toStdString());
        CDeviceConfigGroup group(QStringLiteral("Group 1"));
        CDeviceConfig* config = Make(group, profile.Name);
        withModules += config->GetSlotCount() > 1 ? 1 : 0;
        const QString path = m_folders.Path(QStringLiteral("%1.cfg").arg(profile.Name));
        const QByteArray first = SaveChecked(*config, path);
        ASSERT_FALSE(first.isEmpty());

        CDeviceConfig* loaded = group.AddDeviceConfig(profile.Name);
        if (profile.IsK3100Device) {
            EXPECT_TRUE(first.startsWith("Tessaro "));
            ASSERT_EQ(loaded->LoadTextExport(path), S_OK);
        } else {
            ASSERT_TRUE(LoadConfigXmlFile(*loaded, path));
            EXPECT_EQ(loaded->GetSlotCount(), config->GetSlotCount());
        }
        const QByteArray second = SaveChecked(*loaded, path + QStringLiteral(".again"));
        EXPECT_TRUE(second == first) << LineDifferences(first, second);
    }
    EXPECT_GT(withModules, 0) << "no shipped main unit took the shipped modules";
}

// The K3100 units write their Modbus section without the "[3. Modbus address table]" header, as
// their devices read it; the reader finds the section all the same, so edited addresses survive.
TEST_F(ShippedModelRoundTripTest, TheK3100DeviceTextKeepsEditedModbusAddresses)
{
    int units = 0;
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile profile = *GetModelProfile(i);
        if (!profile.IsK3100Device || !profile.BrainModel)
            continue;
        SCOPED_TRACE(profile.Name.toStdString());
        ++units;
        CDeviceConfigGroup group(QStringLiteral("Group 1"));
        CDeviceConfig* config = group.AddDeviceConfig(profile.Name);
        auto* modbus = dynamic_cast<CDeviceModbusSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropModbus));
        ASSERT_NE(modbus, nullptr);
        ASSERT_GT(modbus->GetAddressItemCount(), 0);
        for (int k = 0; k < modbus->GetAddressItemCount(); ++k)
            modbus->GetAddressItem(k)->StartAddress = static_cast<uint16_t>(1000 + 100 * k);
        const QString path = m_folders.Path(QStringLiteral("%1.txt").arg(profile.Name));
        ASSERT_EQ(config->SaveXML(path), S_OK);
        const QByteArray text = CTestFolders::ReadFile(path);
        EXPECT_FALSE(text.contains("[3. Modbus address table]"));
        EXPECT_TRUE(text.contains("DMBUS_ADDR00\t\t=01000\r\n"));

        CDeviceConfig* loaded = group.AddDeviceConfig(profile.Name);
        ASSERT_EQ(loaded->LoadTextExport(path), S_OK);
        auto* reread = dynamic_cast<CDeviceModbusSettingProperty*>(loaded->GetSlot(0)->GetPropertyByType(kPropModbus));
        ASSERT_EQ(reread->GetAddressItemCount(), modbus->GetAddressItemCount());
        for (int k = 0; k < reread->GetAddressItemCount(); ++k)
            EXPECT_EQ(reread->GetAddressItem(k)->StartAddress, 1000 + 100 * k) << k;
        const QByteArray again = loaded->GetSlot(0)->MakeTextExport();
        EXPECT_TRUE(again == text) << LineDifferences(text, again);
    }
    EXPECT_GT(units, 0);
}

} // namespace
