#pragma once
// One running copy per user: the first copy holds a lock file and listens on a local socket,
// both in the user's private temporary folder. A later copy finds the lock held, asks the first
// through the socket to bring its window forward, and ends without showing anything. A lock
// left by a copy that crashed is taken over.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLockFile;
class QLocalServer;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnswerWaitMs = 2000;

    // The lock and the socket are made in the folder (the user's private temporary folder when
    // empty).
    explicit CSingleInstance(const QString& folder = QString());
    ~CSingleInstance() override;

    // True when this is the only copy (the lock is now held and the socket listens). False
    // when another copy holds the lock: that copy has been asked to come forward, as far as it
    // answers within kAnswerWaitMs.
    bool Acquire();
    bool IsHeld() const;
    // Called on this copy's thread when a later copy asks to come forward.
    void SetRaiseHandler(std::function<void()> handler) { m_raise = std::move(handler); }

    QString LockPath() const { return m_folder + QStringLiteral("/plexaro.lock"); }
    QString SocketPath() const { return m_folder + QStringLiteral("/plexaro.sock"); }

private:
    void OnConnection();

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_raise;
};
