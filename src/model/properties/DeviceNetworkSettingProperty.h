/*
 * Keeps one unit's network settings in memory and declares the routines that carry them between
 * the model file, the configuration XML and the device text. InitFromModelIni has to come first,
 * since it brings the model class, the option lists and the number of port-forwarding entries that
 * loading relies on. Callers then read and change single values through the accessors, nearly all
 * of which touch one field and nothing else. Attribute-binding tables give the XML writer and
 * reader one shared view of the fields, while the Wi-Fi block has its own read, write and digest
 * routines, split by section.
 */
#pragma once
// The network settings of one unit: the Ethernet addresses and network-service switches every
// model has and, by the model's class, either the cellular block (modem, SIM cards, reconnection,
// DDNS, VPN, port forwarding, gateway) or the Wi-Fi block with a release date per section. The
// model file gives the defaults and option lists; the configuration stores the selections in
// "NetworkSetting" and, for the K3100 series, in "[4. Network Settings]" of the device text.
//
// Passwords, PINs, keys and the pre-shared key are held in the form the device reads; nothing
// here logs, traces or reports them.

#include "DeviceConfigProperty.h"
#include "OptionList.h"
#include "PortForwardingEntry.h"
#include "WlanOptionList.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A declaration is enough here because nodes are handled by pointer alone; a source file that
// calls a node's methods needs the full definition.
class CXMLNode;
// Left incomplete although the binding functions return vectors of it. A function declaration may
// name such a return type, but the full struct must be visible wherever one of those functions is
// defined or called.
struct NetworkAttrBinding;

// A choice such as the band or the security mode is held as a position in a text list, not as the
// text, so the same number can mean different things under two models' lists. The object cannot be
// copied, because the caller ids are owned through std::unique_ptr, and it hands out live pointers
// to its caller ids and port-forwarding entries, which must not outlive it.
class CDeviceNetworkSettingProperty : public CDeviceConfigProperty {
public:
    // Models from CellularMode 20 up are Wi-Fi units; below, cellular ones.
    static constexpr uint16_t kFirstWifiMode = 20;
    // Upper bounds for the list sizes a model file asks for.
    static constexpr int kMaxCallerIds = 256;
    // Bounds the size of the entry array itself. The number of entries in use is a separate
    // figure, m_maxPortForwardingQuantity, which starts at 10.
    static constexpr int kMaxPortForwardingEntries = 256;

    // The member initializers further down give the starting values, for example 9401 for the
    // gateway port and 30 for the heartbeat. Option texts arrive with InitFromModelIni, so a
    // selected index has no text to point at until that has run.
    CDeviceNetworkSettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot);
    ~CDeviceNetworkSettingProperty() override;

    // Must run before LoadXML: a loaded selection is only meaningful against the model's option
    // lists, the model class decides between the cellular and the Wi-Fi block, and the
    // port-forwarding array gets its size here.
    int InitFromModelIni(const QString& modelName) override;
    int LoadXML(CXMLNode* deviceConfiguration) override;
    // Loading and saving start from different nodes: LoadXML is given the device configuration,
    // SaveXML the element of the slot. A node fetched for one is not the right argument for the
    // other.
    int SaveXML(CXMLNode* slotElement) override;
    int ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader) override;
    int ExportCfgSection(CDeviceTextWriter& file, int enable, int part) override;

    // Returns the stored number as it is, not reduced to 0 or 1, so test it for non-zero rather
    // than comparing it with 1.
    int IsWireless() const { return m_isWireless; }
    uint16_t GetCellularMode() const { return m_cellularMode; }
    // Both conditions are needed: a wired unit keeps m_cellularMode at its initial 0 unless
    // something sets it, and 0 alone would look like a cellular mode. With m_isWireless set, mode
    // 19 is cellular and mode 20 is Wi-Fi; with it at 0, this and IsWifiModel are both false.
    bool IsCellularModel() const { return m_isWireless && m_cellularMode < kFirstWifiMode; }
    bool IsWifiModel() const { return m_isWireless && m_cellularMode >= kFirstWifiMode; }
    QString GetModelName() const { return m_modelName; }

    // ---- LAN and services ---------------------------------------------------------------------
    QStringList GetIPConfigurationOptions() const { return m_ipConfiguration.texts; }
    // The pattern for the option settings in this class: one getter returns the texts, one the
    // selected position, and the setter stores a position. The list is returned by value, so
    // changing the returned copy leaves the property alone.
    int GetIPConfiguration() const { return m_ipConfiguration.index; }
    // The index is stored without being compared with the length of the list. A caller has to pass
    // a position from 0 to one less than the number of texts, because a bad one is kept and still
    // reported as success.
    int SetIPConfiguration(int index) { return Store(m_ipConfiguration.index, index); }
    QString GetIpAddress() const { return m_ipAddress; }
    // Addresses are plain texts, and the setter does not parse them: an empty or malformed address
    // is stored and 0 is returned, so validation belongs before the call.
    // SetPrivateIpFirstSlotSlaveModule is the exception among the addresses, as it can refuse its
    // text.
    int SetIpAddress(const QString& v) { return Store(m_ipAddress, v); }
    QString GetNetmask() const { return m_netmask; }
    int SetNetmask(const QString& v) { return Store(m_netmask, v); }
    QString GetGateway() const { return m_gateway; }
    // This is the gateway of the Ethernet side. The cellular block has a separate gateway feature
    // with its own address, reached through SetGatewayIPAddress; setting one does not touch the
    // other.
    int SetGateway(const QString& v) { return Store(m_gateway, v); }
    QString GetDNS_0() const { return m_dns0; }
    int SetDNS_0(const QString& v) { return Store(m_dns0, v); }
    QString GetDNS_1() const { return m_dns1; }
    int SetDNS_1(const QString& v) { return Store(m_dns1, v); }
    QString GetPrivateIpFirstSlotSlaveModule() const { return m_privateIpFirstSlotSlaveModule; }
    // 0 stored; 1 when the text is not an expansion start address (nothing changes then).
    int SetPrivateIpFirstSlotSlaveModule(const QString& address);
    QString GetValueServerSocketIdleTimeout() const { return m_valueServerSocketIdleTimeout; }
    // The timeout is held as text while its switch is an int. Turning the switch off leaves the
    // text in place, so the old value is still there when the switch is turned on again.
    int SetValueServerSocketIdleTimeout(const QString& v) { return Store(m_valueServerSocketIdleTimeout, v); }
    int GetEnableServerSocketIdleTimeout() const { return m_enableServerSocketIdleTimeout; }
    int SetEnableServerSocketIdleTimeout(int v) { return Store(m_enableServerSocketIdleTimeout, v); }
    int GetEnableWebAccess() const { return m_enableWebAccess; }
    // The service switches are ints, and the setters keep whatever number they are given: passing
    // 2 makes the getter return 2. Setting one switch changes no other, so any dependency between
    // services has to be handled by the caller.
    int SetEnableWebAccess(int v) { return Store(m_enableWebAccess, v); }
    int GetEnableHTTPS() const { return m_enableHTTPS; }
    int SetEnableHTTPS(int v) { return Store(m_enableHTTPS, v); }
    int GetEnCGISvr() const { return m_enCGISvr; }
    int SetEnCGISvr(int v) { return Store(m_enCGISvr, v); }
    int GetEnRestAPI() const { return m_enRestAPI; }
    int SetEnRestAPI(int v) { return Store(m_enRestAPI, v); }
    int GetEnATSearch() const { return m_enATSearch; }
    int SetEnATSearch(int v) { return Store(m_enATSearch, v); }
    int GetEnPlexaro() const { return m_enPlexaro; }
    int SetEnPlexaro(int v) { return Store(m_enPlexaro, v); }
    int GetEnRemoteAction() const { return m_enRemoteAction; }
    int SetEnRemoteAction(int v) { return Store(m_enRemoteAction, v); }
    int GetEnP2P() const { return m_enP2P; }
    int SetEnP2P(int v) { return Store(m_enP2P, v); }
    // Takes the group's default address for the owning configuration and returns it.
    QString RefreshIpAddress();

    // ---- Cellular: general, SIM cards, reconnection, DDNS ------------------------------------
    int GetCellularAsPrimary() const { return m_cellularAsPrimary; }
    // The cellular accessors do not look at the model class. They work on the fields of a wired or
    // Wi-Fi unit too, so check IsCellularModel first where the difference matters.
    int SetCellularAsPrimary(int v) { return Store(m_cellularAsPrimary, v); }
    int GetCellularAlwaysOn() const { return m_cellularAlwaysOn; }
    int SetCellularAlwaysOn(int v) { return Store(m_cellularAlwaysOn, v); }
    int GetByTapflow() const { return m_byTapflow; }
    int SetByTapflow(int v) { return Store(m_byTapflow, v); }
    int GetWakeOnCall() const { return m_wakeOnCall; }
    int SetWakeOnCall(int v) { return Store(m_wakeOnCall, v); }
    // The live caller-id texts: changing one through a pointer changes the property.
    std::vector<QString*> GetCallerIdList() const;
    // 0, or 1 (nothing changes) for an index the list does not have.
    int SetCallerId(int index, const QString& text);
    // The list holds each text in its own heap object, so growing it does not move the existing
    // texts and pointers from GetCallerIdList stay good across this call.
    void AddCallerIdSlots(int count);
    // Pointers obtained earlier from GetCallerIdList dangle once their entries are removed; fetch
    // the list again after calling this.
    void ClearCallerIds();
    // A number of its own, not the length of the list: code that walks the caller ids must take
    // its bound from GetCallerIdList, since SetCallerId judges an index by the entries that exist.
    int GetMaxCallerIDCount() const { return m_maxCallerIDCount; }
    QString GetDestURL() const { return m_destURL; }
    int SetDestURL(const QString& v) { return Store(m_destURL, v); }
    int GetContinuousCheckCount() const { return m_continuousCheckCount; }
    int SetContinuousCheckCount(int v) { return Store(m_continuousCheckCount, v); }
    int GetRetryInterval() const { return m_retryInterval; }
    int SetRetryInterval(int v) { return Store(m_retryInterval, v); }

    QString GetPriUserName() const { return m_priUserName; }
    // The primary and secondary SIM cards have parallel sets of fields with no link between them.
    // Changing one card's user name, PIN, APN or dial command leaves the other's as it was, so a
    // page that treats both alike has to call both setters.
    int SetPriUserName(const QString& v) { return Store(m_priUserName, v); }
    QString GetPriPassword() const { return m_priPassword; }
    int SetPriPassword(const QString& v) { return Store(m_priPassword, v); }
    QString GetPriSimPin() const { return m_priSimPin; }
    int SetPriSimPin(const QString& v) { return Store(m_priSimPin, v); }
    QString GetPriAPN() const { return m_priAPN; }
    int SetPriAPN(const QString& v) { return Store(m_priAPN, v); }
    QString GetPriDialATCmd() const { return m_priDialATCmd; }
    int SetPriDialATCmd(const QString& v) { return Store(m_priDialATCmd, v); }
    QString GetSecUserName() const { return m_secUserName; }
    int SetSecUserName(const QString& v) { return Store(m_secUserName, v); }
    QString GetSecPassword() const { return m_secPassword; }
    int SetSecPassword(const QString& v) { return Store(m_secPassword, v); }
    QString GetSecSimPin() const { return m_secSimPin; }
    int SetSecSimPin(const QString& v) { return Store(m_secSimPin, v); }
    QString GetSecAPN() const { return m_secAPN; }
    int SetSecAPN(const QString& v) { return Store(m_secAPN, v); }
    QString GetSecDialATCmd() const { return m_secDialATCmd; }
    int SetSecDialATCmd(const QString& v) { return Store(m_secDialATCmd, v); }
    QStringList GetPriBandConfigOptions() const { return m_priBandConfig.texts; }
    int GetPriBandConfig() const { return m_priBandConfig.index; }
    // Each SIM card has its own band list and its own selection, so an index taken from the
    // primary list should not be assumed to mean the same in the secondary one.
    int SetPriBandConfig(int v) { return Store(m_priBandConfig.index, v); }
    QStringList GetPriPPPAuthConfigOptions() const { return m_priPPPAuthConfig.texts; }
    int GetPriPPPAuthConfig() const { return m_priPPPAuthConfig.index; }
    int SetPriPPPAuthConfig(int v) { return Store(m_priPPPAuthConfig.index, v); }
    QStringList GetSecBandConfigOptions() const { return m_secBandConfig.texts; }
    int GetSecBandConfig() const { return m_secBandConfig.index; }
    int SetSecBandConfig(int v) { return Store(m_secBandConfig.index, v); }
    QStringList GetSecPPPAuthConfigOptions() const { return m_secPPPAuthConfig.texts; }
    int GetSecPPPAuthConfig() const { return m_secPPPAuthConfig.index; }
    int SetSecPPPAuthConfig(int v) { return Store(m_secPPPAuthConfig.index, v); }

    QStringList GetResetModeConfigOptions() const { return m_resetModeConfig.texts; }
    int GetResetModeConfig() const { return m_resetModeConfig.index; }
    // The selection starts at index 1 here and at index 2 for the automatic retry below, not at
    // the first text. A list with fewer texts than that needs the index set again before it is
    // used to look one up.
    int SetResetModeConfig(int v) { return Store(m_resetModeConfig.index, v); }
    QStringList GetAutoRetryConfigOptions() const { return m_autoRetryConfig.texts; }
    int GetAutoRetryConfig() const { return m_autoRetryConfig.index; }
    int SetAutoRetryConfig(int v) { return Store(m_autoRetryConfig.index, v); }
    int GetReconnectionGSMTimeout() const { return m_reconnectionGSMTimeout; }
    int SetReconnectionGSMTimeout(int v) { return Store(m_reconnectionGSMTimeout, v); }
    int GetReconnectionGPRSRetry() const { return m_reconnectionGPRSRetry; }
    int SetReconnectionGPRSRetry(int v) { return Store(m_reconnectionGPRSRetry, v); }
    int GetReconnectionByPing() const { return m_reconnectionByPing; }
    // Pinging and its destination address are stored separately; switching the ping on does not
    // check that an address has been entered.
    int SetReconnectionByPing(int v) { return Store(m_reconnectionByPing, v); }
    QString GetReconnectionDestIP() const { return m_reconnectionDestIP; }
    int SetReconnectionDestIP(const QString& v) { return Store(m_reconnectionDestIP, v); }
    int GetReconnectionRetryMode() const { return m_reconnectionRetryMode; }
    int SetReconnectionRetryMode(int v) { return Store(m_reconnectionRetryMode, v); }
    int GetReconnectionRetryInterval() const { return m_reconnectionRetryInterval; }
    int SetReconnectionRetryInterval(int v) { return Store(m_reconnectionRetryInterval, v); }
    int GetReconnectionSimRedundantCheck() const { return m_reconnectionSimRedundantCheck; }
    int SetReconnectionSimRedundantCheck(int v) { return Store(m_reconnectionSimRedundantCheck, v); }
    int GetReconnectionSystemReconnect() const { return m_reconnectionSystemReconnect; }
    int SetReconnectionSystemReconnect(int v) { return Store(m_reconnectionSystemReconnect, v); }
    int GetReconnectionSystemReconnectHour() const { return m_reconnectionSystemReconnectHour; }
    int SetReconnectionSystemReconnectHour(int v) { return Store(m_reconnectionSystemReconnectHour, v); }

    QStringList GetDDNSServerAddressConfigOptions() const { return m_ddnsServerAddressConfig.texts; }
    int GetDDNSServerAddressConfig() const { return m_ddnsServerAddressConfig.index; }
    // Selects the DDNS server by its position in the list. The XML binding works with a server
    // text supplied by the caller (see DdnsBindings), so the position and that text have to be
    // converted into each other around saving and loading.
    int SetDDNSServerAddressConfig(int v) { return Store(m_ddnsServerAddressConfig.index, v); }
    int GetEnableDDNS() const { return m_enableDDNS; }
    int SetEnableDDNS(int v) { return Store(m_enableDDNS, v); }
    QString GetDDNSHostName() const { return m_ddnsHostName; }
    int SetDDNSHostName(const QString& v) { return Store(m_ddnsHostName, v); }
    QString GetDDNSUserName() const { return m_ddnsUserName; }
    int SetDDNSUserName(const QString& v) { return Store(m_ddnsUserName, v); }
    QString GetDDNSPassword() const { return m_ddnsPassword; }
    int SetDDNSPassword(const QString& v) { return Store(m_ddnsPassword, v); }

    // ---- Cellular VPN -------------------------------------------------------------------------
    QStringList GetVPNTunnelModeConfigOptions() const { return m_vpnTunnelModeConfig.texts; }
    int GetVPNTunnelModeConfig() const { return m_vpnTunnelModeConfig.index; }
    // Storing the tunnel mode does not clear the settings of the mode left behind: the ESP keys
    // and the ISAKMP values both stay, and switching back finds them unchanged.
    int SetVPNTunnelModeConfig(int v) { return Store(m_vpnTunnelModeConfig.index, v); }
    int GetEnableVPN() const { return m_enableVPN; }
    int SetEnableVPN(int v) { return Store(m_enableVPN, v); }
    QString GetVPNRemoteEndpointIP() const { return m_vpnRemoteEndpointIP; }
    int SetVPNRemoteEndpointIP(const QString& v) { return Store(m_vpnRemoteEndpointIP, v); }
    QString GetVPNRemoteSubnetIP() const { return m_vpnRemoteSubnetIP; }
    int SetVPNRemoteSubnetIP(const QString& v) { return Store(m_vpnRemoteSubnetIP, v); }
    QString GetVPNRemoteSubnetNetmask() const { return m_vpnRemoteSubnetNetmask; }
    int SetVPNRemoteSubnetNetmask(const QString& v) { return Store(m_vpnRemoteSubnetNetmask, v); }
    QString GetVPNLocalSubnetIP() const { return m_vpnLocalSubnetIP; }
    int SetVPNLocalSubnetIP(const QString& v) { return Store(m_vpnLocalSubnetIP, v); }
    QString GetVPNLocalSubnetNetmask() const { return m_vpnLocalSubnetNetmask; }
    int SetVPNLocalSubnetNetmask(const QString& v) { return Store(m_vpnLocalSubnetNetmask, v); }
    QStringList GetVPNESPIncomingEncModeConfigOptions() const { return m_vpnESPIncomingEncModeConfig.texts; }
    int GetVPNESPIncomingEncModeConfig() const { return m_vpnESPIncomingEncModeConfig.index; }
    // Changing the encryption mode neither trims nor checks the key already stored. Going from
    // index 4 to index 0 lowers the allowed length from 32 characters to 8, so a caller that
    // changes the mode must check the key again with GetVPNEncKeyLength.
    int SetVPNESPIncomingEncModeConfig(int v) { return Store(m_vpnESPIncomingEncModeConfig.index, v); }
    QStringList GetVPNESPIncomingAuthModeConfigOptions() const { return m_vpnESPIncomingAuthModeConfig.texts; }
    int GetVPNESPIncomingAuthModeConfig() const { return m_vpnESPIncomingAuthModeConfig.index; }
    int SetVPNESPIncomingAuthModeConfig(int v) { return Store(m_vpnESPIncomingAuthModeConfig.index, v); }
    QStringList GetVPNESPOutgoingEncModeConfigOptions() const { return m_vpnESPOutgoingEncModeConfig.texts; }
    int GetVPNESPOutgoingEncModeConfig() const { return m_vpnESPOutgoingEncModeConfig.index; }
    // Incoming and outgoing directions keep separate modes, SPIs and keys, and nothing copies one
    // to the other. Both directions take their key lengths from the same two tables.
    int SetVPNESPOutgoingEncModeConfig(int v) { return Store(m_vpnESPOutgoingEncModeConfig.index, v); }
    QStringList GetVPNESPOutgoingAuthModeConfigOptions() const { return m_vpnESPOutgoingAuthModeConfig.texts; }
    int GetVPNESPOutgoingAuthModeConfig() const { return m_vpnESPOutgoingAuthModeConfig.index; }
    int SetVPNESPOutgoingAuthModeConfig(int v) { return Store(m_vpnESPOutgoingAuthModeConfig.index, v); }
    QString GetVPNESPIncomingSPI() const { return m_vpnESPIncomingSPI; }
    int SetVPNESPIncomingSPI(const QString& v) { return Store(m_vpnESPIncomingSPI, v); }
    QString GetVPNESPIncomingEncKey() const { return m_vpnESPIncomingEncKey; }
    int SetVPNESPIncomingEncKey(const QString& v) { return Store(m_vpnESPIncomingEncKey, v); }
    QString GetVPNESPIncomingAuthKey() const { return m_vpnESPIncomingAuthKey; }
    int SetVPNESPIncomingAuthKey(const QString& v) { return Store(m_vpnESPIncomingAuthKey, v); }
    QString GetVPNESPOutgoingSPI() const { return m_vpnESPOutgoingSPI; }
    int SetVPNESPOutgoingSPI(const QString& v) { return Store(m_vpnESPOutgoingSPI, v); }
    QString GetVPNESPOutgoingEncKey() const { return m_vpnESPOutgoingEncKey; }
    int SetVPNESPOutgoingEncKey(const QString& v) { return Store(m_vpnESPOutgoingEncKey, v); }
    QString GetVPNESPOutgoingAuthKey() const { return m_vpnESPOutgoingAuthKey; }
    int SetVPNESPOutgoingAuthKey(const QString& v) { return Store(m_vpnESPOutgoingAuthKey, v); }
    QStringList GetVPNISAKMPIdentityOptionConfigOptions() const { return m_vpnISAKMPIdentityOptionConfig.texts; }
    int GetVPNISAKMPIdentityOptionConfig() const { return m_vpnISAKMPIdentityOptionConfig.index; }
    int SetVPNISAKMPIdentityOptionConfig(int v) { return Store(m_vpnISAKMPIdentityOptionConfig.index, v); }
    QStringList GetVPNISAKMPP1OperationModeConfigOptions() const { return m_vpnISAKMPP1OperationModeConfig.texts; }
    int GetVPNISAKMPP1OperationModeConfig() const { return m_vpnISAKMPP1OperationModeConfig.index; }
    int SetVPNISAKMPP1OperationModeConfig(int v) { return Store(m_vpnISAKMPP1OperationModeConfig.index, v); }
    QStringList GetVPNISAKMPP1EncModeConfigOptions() const { return m_vpnISAKMPP1EncModeConfig.texts; }
    int GetVPNISAKMPP1EncModeConfig() const { return m_vpnISAKMPP1EncModeConfig.index; }
    // Phase 1 and phase 2 each have their own encryption, authentication and DH group selections
    // with separate lists. An index from one phase is therefore only to be used with the list of
    // that same phase.
    int SetVPNISAKMPP1EncModeConfig(int v) { return Store(m_vpnISAKMPP1EncModeConfig.index, v); }
    QStringList GetVPNISAKMPP1AuthModeConfigOptions() const { return m_vpnISAKMPP1AuthModeConfig.texts; }
    int GetVPNISAKMPP1AuthModeConfig() const { return m_vpnISAKMPP1AuthModeConfig.index; }
    int SetVPNISAKMPP1AuthModeConfig(int v) { return Store(m_vpnISAKMPP1AuthModeConfig.index, v); }
    QStringList GetVPNISAKMPP1DHGroupModeConfigOptions() const { return m_vpnISAKMPP1DHGroupModeConfig.texts; }
    int GetVPNISAKMPP1DHGroupModeConfig() const { return m_vpnISAKMPP1DHGroupModeConfig.index; }
    int SetVPNISAKMPP1DHGroupModeConfig(int v) { return Store(m_vpnISAKMPP1DHGroupModeConfig.index, v); }
    QStringList GetVPNISAKMPP2EncModeConfigOptions() const { return m_vpnISAKMPP2EncModeConfig.texts; }
    int GetVPNISAKMPP2EncModeConfig() const { return m_vpnISAKMPP2EncModeConfig.index; }
    int SetVPNISAKMPP2EncModeConfig(int v) { return Store(m_vpnISAKMPP2EncModeConfig.index, v); }
    QStringList GetVPNISAKMPP2AuthModeConfigOptions() const { return m_vpnISAKMPP2AuthModeConfig.texts; }
    int GetVPNISAKMPP2AuthModeConfig() const { return m_vpnISAKMPP2AuthModeConfig.index; }
    int SetVPNISAKMPP2AuthModeConfig(int v) { return Store(m_vpnISAKMPP2AuthModeConfig.index, v); }
    QStringList GetVPNISAKMPP2DHGroupModeConfigOptions() const { return m_vpnISAKMPP2DHGroupModeConfig.texts; }
    int GetVPNISAKMPP2DHGroupModeConfig() const { return m_vpnISAKMPP2DHGroupModeConfig.index; }
    int SetVPNISAKMPP2DHGroupModeConfig(int v) { return Store(m_vpnISAKMPP2DHGroupModeConfig.index, v); }
    QString GetVPNISAKMPPSK() const { return m_vpnISAKMPPSK; }
    int SetVPNISAKMPPSK(const QString& v) { return Store(m_vpnISAKMPPSK, v); }
    QString GetVPNISAKMPIdentityInput() const { return m_vpnISAKMPIdentityInput; }
    int SetVPNISAKMPIdentityInput(const QString& v) { return Store(m_vpnISAKMPIdentityInput, v); }
    int GetISAKMP_P1SALifetime() const { return m_isakmpP1SALifetime; }
    // Stored as given: negative or zero lifetimes are not refused, and 0 is also the starting
    // value of both phases.
    int SetISAKMP_P1SALifetime(int v) { return Store(m_isakmpP1SALifetime, v); }
    int GetISAKMP_P2SALifetime() const { return m_isakmpP2SALifetime; }
    int SetISAKMP_P2SALifetime(int v) { return Store(m_isakmpP2SALifetime, v); }
    int GetVPNISAKMPPFSStatus() const { return m_vpnISAKMPPFSStatus; }
    int SetVPNISAKMPPFSStatus(int v) { return Store(m_vpnISAKMPPFSStatus, v); }
    int GetVPNISAKMPNATStatus() const { return m_vpnISAKMPNATStatus; }
    int SetVPNISAKMPNATStatus(int v) { return Store(m_vpnISAKMPNATStatus, v); }
    int GetVPNISAKMPAntiReplayStatus() const { return m_vpnISAKMPAntiReplayStatus; }
    int SetVPNISAKMPAntiReplayStatus(int v) { return Store(m_vpnISAKMPAntiReplayStatus, v); }
    int GetVPNISAKMPDPDStatus() const { return m_vpnISAKMPDPDStatus; }
    int SetVPNISAKMPDPDStatus(int v) { return Store(m_vpnISAKMPDPDStatus, v); }
    // Characters the ESP page allows for a key of that mode; 0 for an index outside the table.
    int GetVPNEncKeyLength(int optionIndex) const;
    // Looks the option index up in the table of the ESP authentication modes: index 0 gives 16,
    // index 1 gives 20 and index 2 gives 0. Callers must treat 0 as an unknown mode, not as
    // permission for an unlimited key.
    int GetVPNAuthKeyLength(int optionIndex) const;

    // ---- Cellular port forwarding and gateway -------------------------------------------------
    int GetPortForwardingEnable() const { return m_portForwardingEnable; }
    int SetPortForwardingEnable(int v) { return Store(m_portForwardingEnable, v); }
    // The number of entries in use, which is also the limit for the two calls below. It can be
    // smaller than the array, so loops should stop here and not at kMaxPortForwardingEntries.
    int GetMaxPortForwardingQuantity() const { return m_maxPortForwardingQuantity; }
    // The live entry, or null for an index at or above GetMaxPortForwardingQuantity.
    PortForwardingEntry* GetPortForwardingEntry(unsigned index);
    // 0 copied; 1 (nothing changes) for an index at or above GetMaxPortForwardingQuantity.
    int SetPortForwardingEntry(unsigned index, PortForwardingEntry entry);
    // The parameter is unsigned, so a negative index turns into a very large one and is caught by
    // the same upper limit. The entry is passed by value: later changes to the caller's object do
    // not reach the stored one.
    int GetEnableGateway() const { return m_enableGateway; }
    int SetEnableGateway(int v) { return Store(m_enableGateway, v); }
    QString GetGatewayIPAddress() const { return m_gatewayIPAddress; }
    int SetGatewayIPAddress(const QString& v) { return Store(m_gatewayIPAddress, v); }
    int GetGatewayPort() const { return m_gatewayPort; }
    // The port is a plain int without a range check; keeping it within 0 to 65535 is up to the
    // caller.
    int SetGatewayPort(int v) { return Store(m_gatewayPort, v); }
    int GetGatewayUniqueID() const { return m_gatewayUniqueID; }
    int SetGatewayUniqueID(int v) { return Store(m_gatewayUniqueID, v); }
    int GetGatewayHeartbeat() const { return m_gatewayHeartbeat; }
    int SetGatewayHeartbeat(int v) { return Store(m_gatewayHeartbeat, v); }

    // ---- Wi-Fi --------------------------------------------------------------------------------
    int GetWlanOperationMode() const { return m_wlanOperationMode; }
    // Like the cellular accessors, the Wi-Fi ones work whatever the model class is. Use
    // IsWifiModel to decide whether the values apply to the unit.
    int SetWlanOperationMode(int v) { return Store(m_wlanOperationMode, v); }
    QStringList GetRFTypeOptions() const { return m_rfType.texts; }
    int GetRFTypeSelect() const { return m_rfType.index; }
    // Only the index of the RF type changes. The four transmission-rate selections for A, B, G and
    // BG each keep their own position, so switching the type back restores the earlier rate
    // without further work.
    int SetRFTypeSelect(int v) { return Store(m_rfType.index, v); }
    QStringList GetChannelWidthOptions() const { return m_channelWidth.texts; }
    int GetChannelWidthSelect() const { return m_channelWidth.index; }
    int SetChannelWidthSelect(int v) { return Store(m_channelWidth.index, v); }
    QString GetSSID() const { return m_ssid; }
    int SetSSID(const QString& v) { return Store(m_ssid, v); }
    QStringList GetSecurityModeOptions() const { return m_securityMode.texts; }
    int GetSecurityModeSelect() const { return m_securityMode.index; }
    // WEP keys, the passphrase and the EAP values are left in place when the security mode
    // changes, so a stored value does not tell which mode is active; the index does.
    int SetSecurityModeSelect(int v) { return Store(m_securityMode.index, v); }
    QStringList GetWEPAuthenticationTypeOptions() const { return m_wepAuthenticationType.texts; }
    int GetWEPAuthenticationTypeSelect() const { return m_wepAuthenticationType.index; }
    int SetWEPAuthenticationTypeSelect(int v) { return Store(m_wepAuthenticationType.index, v); }
    QStringList GetWEPKeyTypeOptions() const { return m_wepKeyType.texts; }
    int GetWEPKeyTypeSelect() const { return m_wepKeyType.index; }
    int SetWEPKeyTypeSelect(int v) { return Store(m_wepKeyType.index, v); }
    QStringList GetWEPKeyLengthOptions() const { return m_wepKeyLength.texts; }
    int GetWEPKeyLengthSelect() const { return m_wepKeyLength.index; }
    int SetWEPKeyLengthSelect(int v) { return Store(m_wepKeyLength.index, v); }
    QStringList GetWEPKeyIndexOptions() const { return m_wepKeyIndex.texts; }
    int GetWEPKeyIndexSelect() const { return m_wepKeyIndex.index; }
    // Stores a position in the option list, not a key number read from its text. GetWepKey counts
    // from 0 as well.
    int SetWEPKeyIndexSelect(int v) { return Store(m_wepKeyIndex.index, v); }
    // Key 0 to 3; another index reads as an empty text and changes nothing.
    QString GetWepKey(int index) const;
    // Returns nothing, so a refused index is not reported: index 3 changes the last key, while 4
    // or -1 is silently ignored.
    void SetWepKey(int index, const QString& text);
    QStringList GetWPATypeOptions() const { return m_wpaType.texts; }
    int GetWPATypeSelect() const { return m_wpaType.index; }
    int SetWPATypeSelect(int v) { return Store(m_wpaType.index, v); }
    QStringList GetWPAEncryptionMethodOptions() const { return m_wpaEncryptionMethod.texts; }
    int GetWPAEncryptionMethodSelect() const { return m_wpaEncryptionMethod.index; }
    int SetWPAEncryptionMethodSelect(int v) { return Store(m_wpaEncryptionMethod.index, v); }
    QStringList GetWPAEAPOLVrsionOptions() const { return m_wpaEAPOLVrsion.texts; }
    int GetWPAEAPOLVrsionSelect() const { return m_wpaEAPOLVrsion.index; }
    int SetWPAEAPOLVrsionSelect(int v) { return Store(m_wpaEAPOLVrsion.index, v); }
    QString GetPassphrase() const { return m_passphrase; }
    int SetPassphrase(const QString& v) { return Store(m_passphrase, v); }
    QStringList GetWPAEAPProtocolOptions() const { return m_wpaEAPProtocol.texts; }
    int GetWPAEAPProtocolSelect() const { return m_wpaEAPProtocol.index; }
    int SetWPAEAPProtocolSelect(int v) { return Store(m_wpaEAPProtocol.index, v); }
    QString GetCertificatePrivatePassword() const { return m_certificatePrivatePassword; }
    int SetCertificatePrivatePassword(const QString& v) { return Store(m_certificatePrivatePassword, v); }
    // A text only: the model never opens this path.
    QString GetCertificateKeyFilePath() const { return m_certificateKeyFilePath; }
    // Since only the text is kept, the file may be missing or moved; whoever uses the path has to
    // deal with that.
    int SetCertificateKeyFilePath(const QString& v) { return Store(m_certificateKeyFilePath, v); }
    QStringList GetWPATTLSInnerAuthenticationOptions() const { return m_wpaTTLSInnerAuthentication.texts; }
    int GetWPATTLSInnerAuthenticationSelect() const { return m_wpaTTLSInnerAuthentication.index; }
    int SetWPATTLSInnerAuthenticationSelect(int v) { return Store(m_wpaTTLSInnerAuthentication.index, v); }
    QString GetAnonymous_Name() const { return m_anonymousName; }
    int SetAnonymous_Name(const QString& v) { return Store(m_anonymousName, v); }
    QString GetUser_Name() const { return m_userName; }
    // The user name of the Wi-Fi block, separate from the SIM, DDNS and other user names that this
    // class also stores.
    int SetUser_Name(const QString& v) { return Store(m_userName, v); }
    QString GetEapPassword() const { return m_eapPassword; }
    int SetEapPassword(const QString& v) { return Store(m_eapPassword, v); }
    QStringList GetWPAPEAPInnerAuthenticationOptions() const { return m_wpaPEAPInnerAuthentication.texts; }
    int GetWPAPEAPInnerAuthenticationSelect() const { return m_wpaPEAPInnerAuthentication.index; }
    int SetWPAPEAPInnerAuthenticationSelect(int v) { return Store(m_wpaPEAPInnerAuthentication.index, v); }

    QStringList GetAdvTransmissionRateAOptions() const { return m_advTransmissionRateA.texts; }
    int GetAdvTransmissionRateASelect() const { return m_advTransmissionRateA.index; }
    int SetAdvTransmissionRateASelect(int v) { return Store(m_advTransmissionRateA.index, v); }
    QStringList GetAdvTransmissionRateBOptions() const { return m_advTransmissionRateB.texts; }
    int GetAdvTransmissionRateBSelect() const { return m_advTransmissionRateB.index; }
    int SetAdvTransmissionRateBSelect(int v) { return Store(m_advTransmissionRateB.index, v); }
    QStringList GetAdvTransmissionRateGOptions() const { return m_advTransmissionRateG.texts; }
    int GetAdvTransmissionRateGSelect() const { return m_advTransmissionRateG.index; }
    int SetAdvTransmissionRateGSelect(int v) { return Store(m_advTransmissionRateG.index, v); }
    QStringList GetAdvTransmissionRateBGOptions() const { return m_advTransmissionRateBG.texts; }
    int GetAdvTransmissionRateBGSelect() const { return m_advTransmissionRateBG.index; }
    int SetAdvTransmissionRateBGSelect(int v) { return Store(m_advTransmissionRateBG.index, v); }
    QStringList GetAdvTransmissionPowerOptions() const { return m_advTransmissionPower.texts; }
    int GetAdvTransmissionPowerSelect() const { return m_advTransmissionPower.index; }
    int SetAdvTransmissionPowerSelect(int v) { return Store(m_advTransmissionPower.index, v); }
    int GetAdvFragmentationThreshold() const { return m_advFragmentationThreshold; }
    // Both thresholds are stored without limits and start at 0, so an allowed range has to be
    // enforced before the setter is called.
    int SetAdvFragmentationThreshold(int v) { return Store(m_advFragmentationThreshold, v); }
    int GetAdvRTSThreshold() const { return m_advRTSThreshold; }
    int SetAdvRTSThreshold(int v) { return Store(m_advRTSThreshold, v); }
    QStringList GetAdvWMMOptions() const { return m_advWMM.texts; }
    int GetAdvWMMSelect() const { return m_advWMM.index; }
    int SetAdvWMMSelect(int v) { return Store(m_advWMM.index, v); }
    int GetAdvTurboRoamingSelect() const { return m_advTurboRoamingSelect; }
    // The roaming details below stay stored when this is switched off. Reading a threshold
    // therefore says nothing about whether roaming is on.
    int SetAdvTurboRoamingSelect(int v) { return Store(m_advTurboRoamingSelect, v); }
    QStringList GetAdvTurboRoamingAPAliveCheckOptions() const { return m_advTurboRoamingAPAliveCheck.texts; }
    int GetAdvTurboRoamingAPAliveCheckSelect() const { return m_advTurboRoamingAPAliveCheck.index; }
    int SetAdvTurboRoamingAPAliveCheckSelect(int v) { return Store(m_advTurboRoamingAPAliveCheck.index, v); }
    int GetAdvTurboRoamingAPCandidateThreshold() const { return m_advTurboRoamingAPCandidateThreshold; }
    int SetAdvTurboRoamingAPCandidateThreshold(int v) { return Store(m_advTurboRoamingAPCandidateThreshold, v); }
    int GetAdvTurboRoamingRoamingThresholdA() const { return m_advTurboRoamingRoamingThresholdA; }
    int SetAdvTurboRoamingRoamingThresholdA(int v) { return Store(m_advTurboRoamingRoamingThresholdA, v); }
    int GetAdvTurboRoamingRoamingThresholdBG() const { return m_advTurboRoamingRoamingThresholdBG; }
    int SetAdvTurboRoamingRoamingThresholdBG(int v) { return Store(m_advTurboRoamingRoamingThresholdBG, v); }
    int GetAdvTurboRoamingRoamingDifference() const { return m_advTurboRoamingRoamingDifference; }
    int SetAdvTurboRoamingRoamingDifference(int v) { return Store(m_advTurboRoamingRoamingDifference, v); }
    QStringList GetAdvTurboRoamingScanChannelsB_G_BGOptions() const { return m_scanChannelsBG.texts; }
    // The three selections of a band share one option list but have separate positions, where 0
    // stands for a channel not chosen. The setters do not prevent the same channel being chosen
    // twice or a gap being left; FillScanChannelSelections deals with the unchosen ones.
    int GetAdvTurboRoamingScanChannelsB_G_BGSelect0() const { return m_scanChannelsBGSelect[0]; }
    int GetAdvTurboRoamingScanChannelsB_G_BGSelect1() const { return m_scanChannelsBGSelect[1]; }
    int GetAdvTurboRoamingScanChannelsB_G_BGSelect2() const { return m_scanChannelsBGSelect[2]; }
    int SetAdvTurboRoamingScanChannelsB_G_BGSelect0(int v) { return Store(m_scanChannelsBGSelect[0], v); }
    int SetAdvTurboRoamingScanChannelsB_G_BGSelect1(int v) { return Store(m_scanChannelsBGSelect[1], v); }
    int SetAdvTurboRoamingScanChannelsB_G_BGSelect2(int v) { return Store(m_scanChannelsBGSelect[2], v); }
    QStringList GetAdvTurboRoamingScanChannelsAOptions() const { return m_scanChannelsA.texts; }
    int GetAdvTurboRoamingScanChannelsASelect0() const { return m_scanChannelsASelect[0]; }
    int GetAdvTurboRoamingScanChannelsASelect1() const { return m_scanChannelsASelect[1]; }
    int GetAdvTurboRoamingScanChannelsASelect2() const { return m_scanChannelsASelect[2]; }
    // Band A has its own list and its own three positions, so an index from the B/G list must not
    // be stored here.
    int SetAdvTurboRoamingScanChannelsASelect0(int v) { return Store(m_scanChannelsASelect[0], v); }
    int SetAdvTurboRoamingScanChannelsASelect1(int v) { return Store(m_scanChannelsASelect[1], v); }
    int SetAdvTurboRoamingScanChannelsASelect2(int v) { return Store(m_scanChannelsASelect[2], v); }

    // ---- Wi-Fi XML form and release dates -----------------------------------------------------
    // Section numbers: 0 the whole block, 1 advanced, 2 security, 3 basic, 4 certificate.
    enum WlanSection : int { kWlanAll = 0, kWlanAdvanced = 1, kWlanSecurity = 2, kWlanBasic = 3, kWlanCertificate = 4 };
    QString GetWifiReleaseDate(int section) const;
    // Section 0 dates the block as a whole and is a separate entry: storing a date for section 2
    // does not by itself update section 0. The date is taken as text in the form yyyyMMddHHmmss,
    // whose fixed width lets two dates be compared as texts.
    void SetWifiReleaseDate(int section, const QString& date);
    // Digests of sections 1 to 4; an empty text (or nothing done) for another number.
    QString GetWlanDigest(int section) const;
    // Section 0 has a release date but no digest, so code looping over the digests starts at 1.
    // The digests are not saved, and after a restart they have to be computed again before they
    // can be compared.
    void SetWlanDigest(int section, const QString& digest);

    // The writers take the element they fill, here the "WLANSettings" element itself, whereas
    // ReadWlanSettingsXml takes the network-setting element above it. The section writers can also
    // be called singly, with just the element of that section.
    void WriteWlanSettingsXml(CXMLNode* wlanSettings);
    void WriteWlanAdvancedXml(CXMLNode* advanced);
    void WriteWlanSecurityXml(CXMLNode* security);
    void WriteWlanBasicXml(CXMLNode* basic);
    void WriteWlanCertificateXml(CXMLNode* certificate);
    // Static, so it sees no settings: the caller passes the section, item and value to be written,
    // already converted to text.
    static void WriteSectionItemValue(CXMLNode* element, const QString& section, const QString& item, const QString& value);

    void ReadWlanSettingsXml(CXMLNode* networkSetting);
    void ReadWlanBasicXml(CXMLNode* basic);
    void ReadWlanAdvancedXml(CXMLNode* advanced);
    void ReadWlanSecurityXml(CXMLNode* security);
    void ReadWlanCertificateXml(CXMLNode* certificate);
    // The section number and the element have to match, since the number alone decides which of
    // the five dates is filled.
    void ReadWifiReleaseDate(int section, CXMLNode* element);

    // Each from the "WLANSettings" element or one above it.
    void DigestWlanAdvanced(CXMLNode* wlanSettings);
    // A digest belongs to the XML it was computed from. Changing a security field through a setter
    // does not refresh it, so build the XML anew and digest that before comparing.
    void DigestWlanSecurity(CXMLNode* wlanSettings);
    void DigestWlanBasic(CXMLNode* wlanSettings);
    void DigestWlanCertificate(CXMLNode* wlanSettings);

    // Appends the value of every attribute of the element, in document order.
    static void AppendAttributeValues(CXMLNode* element, QString& text);
    // Fills the unchosen (0) scan channels of one band from the chosen ones.
    static void FillScanChannelSelections(int& p, int& q, int& r);

private:
    // The shared body of the plain setters. It is static and therefore cannot mark the object as
    // changed or notify anyone; it assigns even when the value is the same and always returns 0. A
    // setter that needs a check or a side effect must not go through it alone.
    template <typename T, typename U>
    static int Store(T& field, U&& value)
    {
        // Forwarding keeps the value category of the argument. The setters pass named parameters,
        // which are lvalues, so the text is copied and the caller's string stays intact; for
        // QString that copy shares its data until one side changes.
        field = std::forward<U>(value);
        return 0;
    }

    // The three readers follow the model's blocks: the LAN values apply to every unit, the
    // cellular and Wi-Fi values according to the model class. The class must therefore be known
    // before choosing between the latter two.
    void ReadLanIni(const QString& ini);
    void ReadCellularIni(const QString& ini);
    void ReadWifiIni(const QString& ini);

    // One table per element binds each attribute name to its field, for the writer (in this
    // order) and the reader alike.
    std::vector<NetworkAttrBinding> LanBindings();
    // The tables refer to fields of this object, so they are not const and must not be kept beyond
    // its lifetime. Adding an attribute takes one new entry, which covers writing and reading
    // together; moving an entry changes the attribute order in the saved XML.
    std::vector<NetworkAttrBinding> GeneralBindings();
    std::vector<NetworkAttrBinding> CellularHeadBindings();
    std::vector<NetworkAttrBinding> CellularTailBindings();
    std::vector<NetworkAttrBinding> SimBindings();
    std::vector<NetworkAttrBinding> VpnBindings();
    std::vector<NetworkAttrBinding> ReconnectionBindings();
    // Takes a text from the caller because the class holds the server only as a list position. The
    // text must stay alive as long as the table is used; when writing it has to be filled
    // beforehand, and after reading it has to be turned back into an index.
    std::vector<NetworkAttrBinding> DdnsBindings(QString& selectedServer);
    std::vector<NetworkAttrBinding> GatewayBindings();

    void SaveLanXml(CXMLNode* networkSetting);
    void LoadLanXml(CXMLNode* networkSetting);
    void SaveCellularXml(CXMLNode* networkSetting);
    // Given the cellular element itself, while SaveCellularXml starts from the network-setting
    // element above it. The caller has to find the element first.
    void LoadCellularXml(CXMLNode* cellular);
    void SavePortForwardingXml(CXMLNode* element);
    // A quantity read here must stay within the size the array got from the model file, because it
    // chooses among existing entries and does not create more.
    void LoadPortForwardingXml(CXMLNode* element);
    void SaveWlanXml(CXMLNode* networkSetting);
    // Covers sections 1 to 4. It works from the XML and not from the fields, so the elements have
    // to be complete before it is called.
    void DigestAllWlanSections(CXMLNode* wlanSettings);

    // The address "[4. Network Settings]" names for this slot.
    QString ExportIpAddress() const;
    // The slot drives outputs (DO, DIO or AO channels): the device text then has the second form.
    bool SlotHasOutputs() const;

    // First fields: the key lengths of the ESP modes (option index, characters).
    std::array<std::pair<int, int>, 5> m_espEncKeyLengths{{{0, 8}, {1, 24}, {2, 16}, {3, 24}, {4, 32}}};
    // Pairs of option index and length, so the index is looked up and not used as an array
    // position. The order must agree with the model's option texts: a list with the modes in
    // another order would give each mode the wrong length.
    std::array<std::pair<int, int>, 2> m_espAuthKeyLengths{{{0, 16}, {1, 20}}};

    // LAN and services.
    OptionList m_ipConfiguration;
    // Returned by GetModelName; no setter exists, so callers outside the class cannot change it
    // directly.
    QString m_modelName;
    QString m_ipAddress;
    QString m_netmask;
    QString m_gateway;
    QString m_dns0;
    QString m_dns1;
    QString m_privateIpFirstSlotSlaveModule;
    QString m_valueServerSocketIdleTimeout;
    // These initial values hold until a file supplies others: the idle timeout, web access,
    // m_enATSearch and m_enPlexaro start on, the remaining services off.
    int32_t m_enableServerSocketIdleTimeout = 1;
    int32_t m_enableWebAccess = 1;
    int32_t m_enableHTTPS = 0;
    int32_t m_enCGISvr = 0;
    int32_t m_enRestAPI = 0;
    int32_t m_enATSearch = 1;
    int32_t m_enPlexaro = 1;
    int32_t m_enRemoteAction = 0;
    int32_t m_enP2P = 0;

    // Model class, fixed by the model file.
    int32_t m_isWireless = 0;
    // Only meaningful together with m_isWireless, since its initial 0 lies in the cellular range.
    // Use IsCellularModel and IsWifiModel instead of comparing it directly.
    uint16_t m_cellularMode = 0;

    // Cellular general.
    int32_t m_cellularAsPrimary = 0;
    int32_t m_cellularAlwaysOn = 0;
    int32_t m_byTapflow = 0;
    int32_t m_wakeOnCall = 0;
    // Held through pointers so that a text keeps its address when the vector grows; with plain
    // QString elements, the pointers given out by GetCallerIdList would dangle after a
    // reallocation. The vector owns the texts, and callers must not delete them.
    std::vector<std::unique_ptr<QString>> m_callerIds;
    QString m_destURL;
    int32_t m_continuousCheckCount = 0;
    int32_t m_retryInterval = 0;
    int32_t m_maxCallerIDCount = 0;
    // SIM cards.
    QString m_priUserName;
    QString m_priPassword;
    QString m_priSimPin;
    QString m_priAPN;
    QString m_priDialATCmd;
    QString m_secUserName;
    QString m_secPassword;
    QString m_secSimPin;
    QString m_secAPN;
    QString m_secDialATCmd;
    OptionList m_priBandConfig;
    OptionList m_priPPPAuthConfig;
    OptionList m_secBandConfig;
    OptionList m_secPPPAuthConfig;
    // Reconnection.
    OptionList m_resetModeConfig{{}, 1};
    // The braces give an empty text list and the starting index 2. The index points past the list
    // until texts have been added, so check the length before looking one up.
    OptionList m_autoRetryConfig{{}, 2};
    int32_t m_reconnectionGSMTimeout = 0;
    int32_t m_reconnectionGPRSRetry = 0;
    // Starts on, as do the SIM redundancy check and the system reconnection below, while the
    // timeouts, retry counts and the hour start at 0.
    int32_t m_reconnectionByPing = 1;
    QString m_reconnectionDestIP;
    int32_t m_reconnectionRetryMode = 0;
    int32_t m_reconnectionRetryInterval = 0;
    int32_t m_reconnectionSimRedundantCheck = 1;
    int32_t m_reconnectionSystemReconnect = 1;
    int32_t m_reconnectionSystemReconnectHour = 0;
    // DDNS.
    OptionList m_ddnsServerAddressConfig;
    int32_t m_enableDDNS = 0;
    QString m_ddnsHostName;
    QString m_ddnsUserName;
    QString m_ddnsPassword;
    // VPN.
    OptionList m_vpnTunnelModeConfig;
    int32_t m_enableVPN = 0;
    QString m_vpnRemoteEndpointIP;
    QString m_vpnRemoteSubnetIP;
    // Both subnet masks start as a usable /24 mask while the matching addresses start empty, so a
    // filled mask does not show that a subnet has been entered.
    QString m_vpnRemoteSubnetNetmask = QStringLiteral("255.255.255.0");
    QString m_vpnLocalSubnetIP;
    QString m_vpnLocalSubnetNetmask = QStringLiteral("255.255.255.0");
    OptionList m_vpnESPIncomingEncModeConfig;
    OptionList m_vpnESPIncomingAuthModeConfig;
    OptionList m_vpnESPOutgoingEncModeConfig;
    OptionList m_vpnESPOutgoingAuthModeConfig;
    QString m_vpnESPIncomingSPI;
    QString m_vpnESPIncomingEncKey;
    // Held as the text typed for the page; its allowed length depends on the matching mode index
    // and is not enforced by the field.
    QString m_vpnESPIncomingAuthKey;
    QString m_vpnESPOutgoingSPI;
    QString m_vpnESPOutgoingEncKey;
    QString m_vpnESPOutgoingAuthKey;
    OptionList m_vpnISAKMPIdentityOptionConfig;
    OptionList m_vpnISAKMPP1OperationModeConfig;
    OptionList m_vpnISAKMPP1EncModeConfig;
    OptionList m_vpnISAKMPP1AuthModeConfig;
    OptionList m_vpnISAKMPP1DHGroupModeConfig;
    OptionList m_vpnISAKMPP2EncModeConfig;
    OptionList m_vpnISAKMPP2AuthModeConfig;
    OptionList m_vpnISAKMPP2DHGroupModeConfig;
    QString m_vpnISAKMPPSK;
    QString m_vpnISAKMPIdentityInput;
    int32_t m_isakmpP1SALifetime = 0;
    int32_t m_isakmpP2SALifetime = 0;
    int32_t m_vpnISAKMPPFSStatus = 0;
    int32_t m_vpnISAKMPNATStatus = 0;
    int32_t m_vpnISAKMPAntiReplayStatus = 0;
    int32_t m_vpnISAKMPDPDStatus = 0;
    // Port forwarding: the array is sized once from the model file; a loaded quantity only
    // chooses how many of its entries are in use.
    int32_t m_portForwardingEnable = 0;
    int32_t m_maxPortForwardingQuantity = 10;
    // GetPortForwardingEntry points into this vector, so resizing it after the model file has been
    // read would invalidate pointers callers still hold. Keep m_maxPortForwardingQuantity at or
    // below its size, or an index that passes the limit would reach past the end.
    std::vector<PortForwardingEntry> m_portForwardingEntries;
    // Gateway.
    int32_t m_enableGateway = 0;
    QString m_gatewayIPAddress = QStringLiteral("0.0.0.0");
    int32_t m_gatewayPort = 9401;
    int32_t m_gatewayUniqueID = 0;
    int32_t m_gatewayHeartbeat = 30;

    // Wi-Fi.
    int32_t m_wlanOperationMode = 1;
    // The Wi-Fi lists take two lists before the index, so the 2 here is the starting selection, in
    // the third place and not the second as with OptionList.
    WlanOptionList m_rfType{{}, {}, 2};
    WlanOptionList m_channelWidth;
    QString m_ssid;
    WlanOptionList m_securityMode;
    WlanOptionList m_wepAuthenticationType{{}, {}, 1};
    WlanOptionList m_wepKeyType;
    WlanOptionList m_wepKeyLength;
    WlanOptionList m_wepKeyIndex;
    // Four separate keys, all kept at once; m_wepKeyIndex holds the selection and does not affect
    // what is stored.
    std::array<QString, 4> m_wepKeys;
    WlanOptionList m_wpaType;
    WlanOptionList m_wpaEncryptionMethod{{}, {}, 1};
    WlanOptionList m_wpaEAPOLVrsion;
    QString m_passphrase;
    WlanOptionList m_wpaEAPProtocol;
    QString m_certificatePrivatePassword;
    QString m_certificateKeyFilePath;
    WlanOptionList m_wpaTTLSInnerAuthentication{{}, {}, 3};
    QString m_anonymousName;
    QString m_userName;
    QString m_eapPassword;
    WlanOptionList m_wpaPEAPInnerAuthentication;
    WlanOptionList m_advTransmissionRateA;
    WlanOptionList m_advTransmissionRateB;
    WlanOptionList m_advTransmissionRateG;
    WlanOptionList m_advTransmissionRateBG;
    // Starts at position 7, the eighth text. A model list with fewer texts needs another selection
    // before this one is used.
    WlanOptionList m_advTransmissionPower{{}, {}, 7};
    int32_t m_advFragmentationThreshold = 0;
    int32_t m_advRTSThreshold = 0;
    WlanOptionList m_advWMM;
    int32_t m_advTurboRoamingSelect = 0;
    WlanOptionList m_advTurboRoamingAPAliveCheck;
    int32_t m_advTurboRoamingAPCandidateThreshold = 0;
    int32_t m_advTurboRoamingRoamingThresholdA = 0;
    int32_t m_advTurboRoamingRoamingThresholdBG = 0;
    int32_t m_advTurboRoamingRoamingDifference = 0;
    WlanOptionList m_scanChannelsBG; // its own index is unused: the three selections below
    // Three positions in the shared list above, all starting at 0, which means that no channel has
    // been chosen yet.
    std::array<int32_t, 3> m_scanChannelsBGSelect{0, 0, 0};
    WlanOptionList m_scanChannelsA;
    std::array<int32_t, 3> m_scanChannelsASelect{0, 0, 0};

    // Release bookkeeping: dates "yyyyMMddHHmmss" (0 the whole block, then sections 1 to 4) and
    // the section digests, which live only in memory.
    std::array<QString, 5> m_wifiReleaseDates;
    // As large as the date array so that a section number serves as the index in both without an
    // offset: section 4 is entry 4. A new section number would need both arrays enlarged.
    std::array<QString, 5> m_wifiDigests; // entry 0 unused
};
