#include "SingleInstance.h"

#include "Folders.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {

const QByteArray kRaiseRequest = "raise\n";

} // namespace

CSingleInstance::CSingleInstance(const QString& folder)
    : m_folder(folder.isEmpty() ? UserTempFolder() : folder)
{
}

CSingleInstance::~CSingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

bool CSingleInstance::IsHeld() const
{
    return m_lock && m_lock->isLocked();
}

bool CSingleInstance::Acquire()
{
    if (IsHeld())
        return true;
    // Without a private folder there is nowhere safe to meet another copy: run as the only one.
    if (m_folder.isEmpty())
        return true;
    m_lock = std::make_unique<QLockFile>(LockPath());
    // A lock whose process is gone counts as stale and is removed by tryLock; a live one is never
    // taken, however old.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        // A socket file left by a crashed copy would refuse the listen.
        QLocalServer::removeServer(SocketPath());
        m_server = std::make_unique<QLocalServer>();
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server.get(), &QLocalServer::newConnection, this, [this] { OnConnection(); });
        m_server->listen(SocketPath());
        return true;
    }
    m_lock.reset();

    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (socket.waitForConnected(kAnswerWaitMs)) {
        socket.write(kRaiseRequest);
        socket.waitForBytesWritten(kAnswerWaitMs);
        socket.disconnectFromServer();
    }
    return false;
}

void CSingleInstance::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QByteArray request = socket->readAll();
            // Anything but the one request is ignored.
            if (request.startsWith(kRaiseRequest.trimmed()) && m_raise)
                m_raise();
            socket->disconnectFromServer();
        });
    }
}
