#pragma once
// The service records of the rule settings in "LogisticsCenter": one "Cargo" per setting for the
// device, the servers and books under "MetaData", and the reader that rebuilds the settings from
// the editor's forms. Writers append to the parent they are given and return 0.

class CDeviceConfig;
class CTFproperty;
class CXMLNode;
struct TFCgiCommandItem;
struct TFCgiServerItem;
struct TFEmailItem;
struct TFEmailServer;
struct TFMailListItem;
struct TFPhoneItem;
struct TFRemoteActionItem;
struct TFSmsItem;
struct TFSnmpTrapItem;
struct VantroMessageTarget;

int WriteVantroMessageCargo(const VantroMessageTarget& head, CXMLNode* logisticsCenter);
int WriteSnmpTrapCargo(const TFSnmpTrapItem& head, CXMLNode* logisticsCenter);
int WriteSmtpCargo(const TFEmailItem& head, const TFEmailServer& server, CXMLNode* logisticsCenter);
int WriteRemoteActionCargo(const TFRemoteActionItem& head, CXMLNode* logisticsCenter);
int WriteHttpReqCargo(const TFCgiCommandItem& head, CXMLNode* logisticsCenter);
int WriteSmsCargo(const TFSmsItem& head, CXMLNode* logisticsCenter);
int WriteEmailServerXml(const TFEmailServer& server, CXMLNode* emailServer);
int WriteMailListCenterXml(const TFMailListItem& head, CXMLNode* mailListCenter);
int WritePhoneListCenterXml(const TFPhoneItem& head, CXMLNode* phoneListCenter);
// IPList and GatewayIDList from the head's sources, then the server records.
int WriteRemoteActionServerCargo(const TFRemoteActionItem& head, CXMLNode* remoteActionServer);
int WriteServerCommandCargo(const TFCgiServerItem& head, CXMLNode* server);
int WriteSmsClientCargo(const TFSmsItem& head, CXMLNode* smsClient);

// Appends the settings of the section to the property's lists; SNMP variables are resolved in
// config (may be null). 0.
int ReadLogisticsCenter(CTFproperty& property, CXMLNode* logisticsCenter, CDeviceConfig* config);
