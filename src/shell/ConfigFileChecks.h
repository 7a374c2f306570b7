#pragma once
// What stops a configuration from being written to a file, read from the configuration XML it
// writes: the device login, the account passwords, an overlapped Modbus address table and
// incomplete rules. Each check gives the report's text, empty when nothing stops the write.

#include <QString>

class CXMLNode;

class CConfigFileChecks {
public:
    static QString CheckConfigXml(CXMLNode* root);
    static QString CheckAccountPasswords(CXMLNode* deviceGeneralSetting);
};
