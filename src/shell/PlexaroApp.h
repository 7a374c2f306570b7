#pragma once
// The program's application object: one copy per user, the start-up in its order (texts, shared
// resources and the model table, the main window with its panes and trees, shown maximised, then
// the Device Library), the program-wide Ctrl-key shortcuts, and the shutdown in its order.

#include <QObject>
#include <QString>

#include <memory>

class CMainFrame;
class CMessageBoxPrompter;
class CSingleInstance;
class IConfigDirectory;

class CPlexaroApp : public QObject {
    Q_OBJECT
public:
    // folder: where the single-instance lock and socket live (the user's private temporary
    // folder when empty).
    explicit CPlexaroApp(const QString& instanceFolder = QString());
    ~CPlexaroApp() override;

    // The start-up; false when another copy runs (it was asked to come forward), when the
    // program's resource folder is missing (one message names the folders looked in) or the
    // window could not be made: the caller then ends, after ExitInstance.
    bool InitInstance();
    // True after a start-up that ended for want of the resource folder.
    bool ResourcesMissing() const { return m_resourcesMissing; }
    // The shutdown; harmless for whatever start-up did not make. 0.
    int ExitInstance();

    CMainFrame* MainFrame() const { return m_frame.get(); }
    // Installs the message-box prompter for the program's questions (not in tests).
    void UseMessageBoxPrompter();
    // The refused [Korvu] keys of the start, for the log pane.
    QStringList RefusedKorvuKeys() const { return m_refusedKorvuKeys; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RaiseMainWindow();

    QString m_instanceFolder;
    std::unique_ptr<CSingleInstance> m_instance;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CMessageBoxPrompter> m_prompter;
    std::unique_ptr<IConfigDirectory> m_configDirectory;
    QStringList m_refusedKorvuKeys;
    bool m_resourcesUp = false;
    bool m_resourcesMissing = false;
    bool m_filterInstalled = false;
};
