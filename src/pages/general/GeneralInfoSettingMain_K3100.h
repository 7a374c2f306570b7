#pragma once
// The identity of a K3100 main unit: its server name and location, checked and stored at every
// keystroke. K3100 units keep no clock settings here, and their names are not compared with the
// other configurations of the group.

#include "ConfigPage.h"

class QLineEdit;

class CGeneralInfoSettingMain_K3100 : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5036;
    static constexpr int kTextLimit = 60;

    explicit CGeneralInfoSettingMain_K3100(QWidget* parent = nullptr);

    QLineEdit* ServerNameEdit() const { return m_serverName; }
    QLineEdit* ServerLocationEdit() const { return m_serverLocation; }

protected:
    bool BuildPage() override;

private:
    QLineEdit* m_serverName = nullptr;
    QLineEdit* m_serverLocation = nullptr;
};
