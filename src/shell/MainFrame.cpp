#include "MainFrame.h"

#include "DeviceForm.h"
#include "LogForm.h"
#include "PaneAccessors.h"
#include "ProgramSettings.h"
#include "SettingForm.h"

#include <QSplitter>

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(kWindowClassName);
    setWindowTitle(kWindowClassName);
    auto* rows = new QSplitter(Qt::Vertical, this);
    auto* panes = new QSplitter(Qt::Horizontal, rows);
    m_deviceForm = new CDeviceForm(panes);
    m_settingForm = new CSettingForm(panes);
    m_logForm = new CLogForm(rows);
    rows->setStretchFactor(0, 4);
    rows->setStretchFactor(1, 1);
    setCentralWidget(rows);
    m_logForm->InitColumns();
    RegisterMainFrame(this);
}

CMainFrame::~CMainFrame()
{
    UnregisterMainFrame(this);
}

void CMainFrame::ApplyLogFolderSetting(const QString& previousValue, const QString& newValue)
{
    if (newValue != previousValue)
        m_logForm->SetLogFolder(GetLogFolder());
}
