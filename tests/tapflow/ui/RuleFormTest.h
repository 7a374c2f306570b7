#pragma once
// The settings form of a main window as the rule tests drive it: configurations added to the
// device panel, selected, and shown under a tab. The derived fixture shows the window once its
// models are in place (ShowFrame).

#include "DeviceForm.h"
#include "MainFrame.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "GroupMgr.h"
#include "TFproperty.h"

#include <QTabBar>
#include <QTreeWidget>

class RuleFormTest : public ShellTest {
protected:
    void ShowFrame()
    {
        m_frame.resize(1400, 900);
        m_frame.InitPanels();
        m_frame.show();
        m_prompter.Clear();
    }
    CDeviceForm* Panel() { return m_frame.GetDeviceForm(); }
    CSettingForm* Form() { return m_frame.GetSettingForm(); }
    CDeviceConfig* AddConfig(const QString& model)
    {
        CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(model);
        Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
        return config;
    }
    void Select(CDeviceConfig* config)
    {
        for (int i = 0; i < Panel()->ConfigRoot()->childCount(); ++i) {
            if (CDeviceForm::ObjectOf(Panel()->ConfigRoot()->child(i)).Config() == config)
                Panel()->ConfigTree()->setCurrentItem(Panel()->ConfigRoot()->child(i));
        }
    }
    void SelectTab(int kind)
    {
        QTabBar* tabs = Form()->TabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabData(i).toInt() == kind)
                tabs->setCurrentIndex(i);
        }
    }
    static CTFproperty* RulesOf(CDeviceConfig* config)
    {
        return dynamic_cast<CTFproperty*>(config->GetSlot(0)->GetPropertyByType(kPropTapflow));
    }

    CMainFrame m_frame;
};
