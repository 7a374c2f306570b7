#pragma once
// Common base of the setting pages that edit one configuration: a white page whose labels, check
// boxes and edits draw on that white, which takes its configuration through its constructor or
// through SetDeviceConfig before or after its window is made, and fills its controls from the
// configuration once it has both. Enter and Escape never close it (CSettingPage).

#include "SettingPage.h"

#include <QBrush>

class CDeviceConfig;
class ILogSink;

class CConfigPage : public CSettingPage {
    Q_OBJECT
public:
    // The configuration may be null here and handed over later with SetDeviceConfig.
    explicit CConfigPage(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    // Builds the controls once (BuildPage), then fills them when the configuration is known.
    bool Create(int templateId, QWidget* parent) override;
    // Before Create the configuration is only kept; after it the controls are filled again.
    virtual void SetDeviceConfig(CDeviceConfig* config);
    CDeviceConfig* DeviceConfig() const { return m_config; }
    bool IsCreated() const { return m_created; }
    // Where the page's log rows go: the log pane of the main window unless a sink is given
    // (null restores the pane).
    void SetLogSink(ILogSink* log) { m_log = log; }

    // The brush the page and its controls paint their background with: the program's shared
    // white brush, or plain white before the program has made it.
    static QBrush PageBrush();

protected:
    // The page's own controls, made once as the window is created; false when the page cannot be
    // built (Create then fails). Nothing in the base.
    virtual bool BuildPage() { return true; }
    // Fills the controls from the configuration, which is set. The base shows the stored value
    // in every bound control of the page (FieldBinder.h).
    virtual void LoadPage();

    // A control that keeps the standard colours instead of the page's white (the in-cell editors
    // of the list pages, which stand over a list's own colours).
    static void KeepStandardColours(QWidget* control);
    // One row of the user's log.
    void AddLog(const QString& text);

    void paintEvent(QPaintEvent* event) override;

private:
    CDeviceConfig* m_config = nullptr;
    ILogSink* m_log = nullptr;
    bool m_created = false;
};
