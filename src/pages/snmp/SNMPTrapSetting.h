#pragma once
// The "SNMP V1/V2c Trap" item of units with the SNMP v1/v2c agent: the first two trap servers of
// the main unit and, per I/O channel, whether a trap is sent and what it carries. The engineer
// picks a module ("All" or one slot) and an I/O type among those the module's traps have; the
// digital or the analog trap list shows the traps of the channels now used as that type. The
// settings tree makes it with no configuration and hands it over after its window exists.

#include "ConfigPage.h"

#include <QColor>

#include <array>

class CIPAddressCtrl;
class CSelectionHost;
class CSNMPAnalogChannelPage;
class CSNMPDigitalChannelPage;
class CSNMPTrapBasePage2;
class QComboBox;
class QLabel;
class QPushButton;

class CSNMPTrapSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 227;
    static constexpr int kServerCount = 2;
    static inline const QColor kFrameColour{209, 230, 231};

    CSNMPTrapSetting();

    QComboBox* Modules() const { return m_modules; }
    QComboBox* Types() const { return m_types; }
    QPushButton* SelectAllButton() const { return m_selectAll; }
    QPushButton* UnselectAllButton() const { return m_unselectAll; }
    QPushButton* ApplyToAllButton() const { return m_applyToAll; }
    CIPAddressCtrl* ServerAddress(int server) const { return m_servers[static_cast<size_t>(server)]; }
    CSNMPDigitalChannelPage* DigitalPage() const { return m_digital; }
    CSNMPAnalogChannelPage* AnalogPage() const { return m_analog; }
    // The list of the chosen I/O type; null when no type is offered.
    CSNMPTrapBasePage2* CurrentChannelPage() const;

protected:
    bool BuildPage() override;
    void LoadPage() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the trap lists stand: from (10, 100) to 10 pixels in from the other edges.
    QRect PagesArea() const;
    void OnPageShown(int typeId);
    void StoreServerAddress(int server);
    void LoadServerAddresses();

    QLabel* m_typeLabel = nullptr;
    QComboBox* m_modules = nullptr;
    QComboBox* m_types = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_unselectAll = nullptr;
    QPushButton* m_applyToAll = nullptr;
    std::array<CIPAddressCtrl*, kServerCount> m_servers{};
    CSelectionHost* m_host = nullptr;
    CSNMPDigitalChannelPage* m_digital = nullptr;
    CSNMPAnalogChannelPage* m_analog = nullptr;
};
