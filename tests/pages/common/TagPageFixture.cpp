/*
 * Builds a two-slot device configuration from generated model files and finds its properties and
 * tags for the tests. The constructor writes both files, loads the profiles, adds the main unit
 * and its module, and only then fills in channels and serial tags. The data logging tag pools are
 * initialised last, when those tags exist. The look-ups start from a slot index and give null when
 * the slot, the property or the tag is not there. The static text helpers read a list control back
 * as strings for comparison.
 */
#include "TagPageFixture.h"

#include "ListCtrl.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "ModelProfiles.h"
#include "TFproperty.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/DeviceVOPCProperty.h"
#include "properties/SerialTagSetting.h"

namespace {

// Null comes back for a missing slot, for a property the slot does not have and for one of another
// class, so callers need a single test.
template <typename Kind>
Kind* KindOf(const CDeviceConfigSlot* slot, int type)
{
    return slot ? dynamic_cast<Kind*>(slot->GetPropertyByType(type)) : nullptr;
}

// The text of one model file. Main unit and expansion module differ in their flags and in the
// GeneralInfo setting, which only the main unit lists.
QString ModelText(const QString& key, bool expansion, int profileMax)
{
    QStringList settings = {QStringLiteral("IO Setting")};
    if (!expansion)
        settings.append(QStringLiteral("GeneralInfo"));
    settings.append({QStringLiteral("VOPC"), QStringLiteral("DataLogging"), QStringLiteral("Serial Port")});
    // Each arg call replaces every occurrence of its marker, so %2 sets BrainModel, T&FEnable and
    // NativeDataLogEnable together: 1 for the main unit and 0 for a module, with ExpansionModel
    // the opposite.
    QString text = QStringLiteral("[General]\nModel=%1\nHWID=0x7201\nWTHWID=0x7201f\nCHWID=\nCWTHWID=0x7201c\n"
                                  "BrainModel=%2\nExpansionModel=%3\nConfigVersion=2.1.0\nIsK3100Device=0\n"
                                  "IsZ3100Device=0\nP2PEnable=0\nT&FEnable=%2\nNativeDataLogEnable=%2\n")
                       .arg(key)
                       .arg(expansion ? 0 : 1)
                       .arg(expansion ? 1 : 0);
    text += QStringLiteral("\n[Setting]\nSettingCount=%1\n").arg(settings.size());
    for (int k = 0; k < settings.size(); ++k)
        text += QStringLiteral("Setting%1=%2\n").arg(k + 1).arg(settings[k]);
    text += QStringLiteral("\n[VOPC]\nServerCount=1\n\n[SerialPort]\nPortCount=1\nSerialTagCount=8\n");
    text += QStringLiteral("\n[DataLogging]\nProfileMaxCounter=%1\n").arg(profileMax);
    text += QStringLiteral("\n[TFSetting]\nRuleMaxCount=8\nTCPUDPMaxCount=10\n");
    text += EveryKindIOSection();
    return text;
}

} // namespace

TagPageTest::TagPageTest()
{
    m_folders.WriteFile(QStringLiteral("program/Model/%1.ini").arg(kMainKey), ModelText(kMainKey, false, kProfileMax).toUtf8());
    m_folders.WriteFile(QStringLiteral("program/Model/%1.ini").arg(kModuleKey), ModelText(kModuleKey, true, kProfileMax).toUtf8());
    // Needs both files on disk, and has to come before the configuration is created from their
    // keys.
    LoadModelProfiles();
    m_config = m_group.AddDeviceConfig(kMainKey);
    m_config->AddDeviceConfigSlot(kModuleKey, 1, false, 1);
    for (int slot = 0; slot < 2; ++slot)
        PopulateEveryKind(*IO(slot));
    AddSerialTags(0, kMainSerialTags, QStringLiteral("M"));
    AddSerialTags(1, kModuleSerialTags, QStringLiteral("X"));
    RebuildPools();
}

CDeviceConfigSlot* TagPageTest::Slot(int index) const
{
    return m_config ? m_config->GetSlot(index) : nullptr;
}

CDeviceDataLoggingProperty* TagPageTest::DataLog(int slot) const
{
    return KindOf<CDeviceDataLoggingProperty>(Slot(slot), kPropDataLogging);
}

CDeviceVOPCProperty* TagPageTest::VOPC(int slot) const
{
    return KindOf<CDeviceVOPCProperty>(Slot(slot), kPropVOPC);
}

CDeviceIOProperty* TagPageTest::IO(int slot) const
{
    return KindOf<CDeviceIOProperty>(Slot(slot), kPropIO);
}

CTFproperty* TagPageTest::Rules() const
{
    return KindOf<CTFproperty>(Slot(0), kPropTapflow);
}

CTagSetting* TagPageTest::LogTag(int slot, int channel) const
{
    CDeviceDataLoggingProperty* log = DataLog(slot);
    for (int i = 0; log && i < log->GetTagCount(); ++i) {
        CTagSetting* tag = log->GetTag(static_cast<uint32_t>(i));
        // ChannelOrPort holds a port number in a serial tag, so without the IsSerial test a tag of
        // port 0 could be taken for channel 0.
        if (!tag->IsSerial && tag->ChannelOrPort == channel)
            return tag;
    }
    return nullptr;
}

CTagSetting* TagPageTest::PushTag(int slot, int channel) const
{
    CDeviceVOPCProperty* vopc = VOPC(slot);
    for (uint32_t i = 0; vopc && i < vopc->GetTagCount(); ++i) {
        CTagSetting* tag = vopc->GetTag(i);
        if (!tag->IsSerial && tag->ChannelOrPort == channel)
            return tag;
    }
    return nullptr;
}

// Names continue from the number of tags already in the list: an empty list with prefix M gets M0,
// M1 and so on, and a second call would go on from there. The prefix tells the slots' tags apart.
void TagPageTest::AddSerialTags(int slot, int count, const QString& prefix)
{
    auto* serial = KindOf<CDeviceSerialSettingProperty>(Slot(slot), kPropSerial);
    // Ends only this helper when it fails; the constructor that called it carries on.
    ASSERT_NE(serial, nullptr);
    CSerialTagList& list = serial->GetPort(0)->GetTagList();
    for (int i = 0; i < count; ++i) {
        auto tag = std::make_unique<CSerialTagSetting>();
        tag->TagName = prefix + QString::number(list.GetCount());
        list.Append(std::move(tag));
    }
}

void TagPageTest::RebuildPools()
{
    for (int slot = 0; slot < m_config->GetSlotCount(); ++slot) {
        if (CDeviceDataLoggingProperty* log = DataLog(slot))
            log->InitvTag();
    }
}

// Column 0 is left out, so texts[0] is column 1. HeaderTexts does the same, which keeps both lists
// aligned.
QStringList TagPageTest::RowTexts(const CListCtrl* list, int row)
{
    QStringList texts;
    for (int column = 1; column < list->GetHeaderItemCount(); ++column)
        texts.append(list->GetItemText(row, column));
    return texts;
}

QStringList TagPageTest::HeaderTexts(const CListCtrl* list)
{
    QStringList texts;
    for (int column = 1; column < list->GetHeaderItemCount(); ++column)
        texts.append(list->horizontalHeaderItem(column) ? list->horizontalHeaderItem(column)->text() : QString());
    return texts;
}

// Takes the list's real column number, not a position in RowTexts.
QStringList TagPageTest::ColumnTexts(const CListCtrl* list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->GetItemCount(); ++row)
        texts.append(list->GetItemText(row, column));
    return texts;
}
