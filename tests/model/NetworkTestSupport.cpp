/*
 * Writes model files into the test's folders, builds network properties from them and carries
 * those properties to and from XML bytes. A test first writes a model under a key, which also
 * reloads the model profiles, and then builds a property by the same key; the order matters
 * because an unknown key silently gives default values. The XML helpers work on a finished
 * property and release their parser before they return. The Wi-Fi section is plain text, meant to
 * be handed to one of the model writers.
 */
#include "NetworkTestSupport.h"

#include "ModelProfiles.h"
#include "XMLNode.h"
#include "XMLParser.h"

void NetworkTest::WriteModel(const QString& key, const QString& general, const QString& sections,
                             const QStringList& settings)
{
    // The kinds are counted and numbered from 1, so the default list becomes SettingCount=1 and
    // Setting1=NetworkSetting.
    QString list = QStringLiteral("SettingCount=%1\n").arg(settings.size());
    for (int k = 0; k < settings.size(); ++k)
        list += QStringLiteral("Setting%1=%2\n").arg(k + 1).arg(settings[k]);
    // The general lines stand before HWID, BrainModel and ExpansionModel. The first key of a name
    // wins, so a caller can override these three, for example with ExpansionModel=1. The four
    // texts go through one arg call, which does not look for place markers inside the inserted
    // texts.
    const QString text = QStringLiteral("[General]\nModel=%1\n%2\nHWID=0x7001\nBrainModel=1\nExpansionModel=0\n"
                                        "[Setting]\n%3%4")
                             .arg(key, general, list, sections);
    m_folders.WriteFile(QStringLiteral("program/Model/%1.ini").arg(key), text.toUtf8());
    // The profiles are loaded after the file is written, so the new model can be found by its key.
    LoadModelProfiles();
}

void NetworkTest::WriteWiredModel(const QString& key, const QString& sections)
{
    WriteModel(key, QString(), sections);
}

void NetworkTest::WriteCellularModel(const QString& key, const QString& sections, int mode)
{
    WriteModel(key, QStringLiteral("CellularEnable=1\nCellularMode=%1").arg(mode), sections);
}

void NetworkTest::WriteWifiModel(const QString& key, const QString& sections, int mode)
{
    // The text is the same as for a cellular model; the mode alone selects the Wi-Fi block, so a
    // mode below 20 would give a cellular model.
    WriteModel(key, QStringLiteral("CellularEnable=1\nCellularMode=%1").arg(mode), sections);
}

std::unique_ptr<CDeviceNetworkSettingProperty> NetworkTest::Make(const QString& key)
{
    auto property = std::make_unique<CDeviceNetworkSettingProperty>(nullptr, nullptr);
    property->InitFromModelIni(key);
    return property;
}

QByteArray NetworkTest::Save(CDeviceNetworkSettingProperty& property)
{
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = parser->Create(QStringLiteral("DeviceConfiguration"));
    // SaveXML gets the Slot_0 element, whereas Load passes the root to LoadXML.
    property.SaveXML(root->AddChild(QStringLiteral("Slot_0")));
    QByteArray out;
    parser->Print(out);
    CXMLParser_Release(parser);
    out.replace("\r\n", "\n");
    // Everything before the root element is cut off. If the element is not found, the whole output
    // is returned, so a failing comparison shows what was written.
    const qsizetype start = out.indexOf("<DeviceConfiguration");
    return start < 0 ? out : out.mid(start);
}

void NetworkTest::Load(CDeviceNetworkSettingProperty& property, const QByteArray& xml)
{
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    // Parse returns 0 on success. A text that does not parse leaves the property as it was and
    // raises no test failure here. The tree is read before the parser is released.
    if (parser->Parse(xml, &root) == 0)
        property.LoadXML(root);
    CXMLParser_Release(parser);
}

// The inner text is inserted without escaping, so it has to be well-formed XML already.
QByteArray NetworkTest::InSlot(const QByteArray& networkSettingInner)
{
    return "<DeviceConfiguration><Slot_0><NetworkSetting>" + networkSettingInner + "</NetworkSetting></Slot_0></DeviceConfiguration>";
}

QString WifiSection(const QString& extraLines)
{
    // Extra lines come first: the first key of a name wins.
    QString text = QStringLiteral("[WIFI]\n") + extraLines;
    const char* const lists[] = {"RFType", "ChannelWidth", "AdvTransmissionRateA", "AdvTransmissionRateB", "AdvTransmissionRateG",
                                 "AdvTransmissionRateBG", "AdvTransmissionPower", "AdvWMM", "AdvTurboRoamingAPAliveCheck",
                                 "AdvTurboRoamingScanChannelsB_G_BG", "AdvTurboRoamingScanChannelsA", "SecurityMode",
                                 "WEPAuthenticationType", "WEPKeyType", "WEPKeyLength", "WPAType", "WPAEncryptionMethod",
                                 "WPAEAPOLVrsion", "WPAEAPProtocol", "WPATTLSInnerAuthentication", "WPAPEAPInnerAuthentication"};
    // Each name gives two lines: RFType yields "RFType=RFType 0,...,RFType 7" and
    // "RFTypeItemData=RFType-0,...,RFType-7". Texts and data differ, so a test can tell which of
    // the two was saved.
    for (const char* list : lists) {
        const QString k = QString::fromLatin1(list);
        QStringList texts;
        QStringList data;
        for (int i = 0; i < 8; ++i) {
            texts.append(QStringLiteral("%1 %2").arg(k).arg(i));
            data.append(QStringLiteral("%1-%2").arg(k).arg(i));
        }
        text += k + u'=' + texts.join(u',') + u'\n';
        text += k + QStringLiteral("ItemData=") + data.join(u',') + u'\n';
    }
    text += QStringLiteral("WEPKeyIndex=Key 1,Key 2,Key 3,Key 4\nWEPKeyIndexItemData=1,2,3,4\n");
    return text;
}
