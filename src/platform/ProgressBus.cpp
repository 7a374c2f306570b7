#include "ProgressBus.h"

#include <QMetaObject>

CProgressBus& CProgressBus::Instance()
{
    static CProgressBus bus;
    return bus;
}

void CProgressBus::Register(QObject* receiver, std::function<void(uint16_t)> handler)
{
    std::lock_guard lock(m_lock);
    m_receiver = receiver;
    m_handler = std::make_shared<std::function<void(uint16_t)>>(std::move(handler));
}

void CProgressBus::Unregister(QObject* receiver)
{
    std::lock_guard lock(m_lock);
    if (m_receiver == receiver) {
        m_receiver = nullptr;
        m_handler.reset();
    }
}

bool CProgressBus::HasReceiver() const
{
    std::lock_guard lock(m_lock);
    return m_receiver && m_handler;
}

void CProgressBus::Post(uint16_t value)
{
    QPointer<QObject> receiver;
    std::shared_ptr<std::function<void(uint16_t)>> handler;
    {
        std::lock_guard lock(m_lock);
        receiver = m_receiver;
        handler = m_handler;
    }
    if (!receiver || !handler)
        return;
    // Queued even on the receiver's own thread, so every value keeps its place in the order.
    QMetaObject::invokeMethod(receiver, [this, receiver, handler, value] {
        {
            std::lock_guard lock(m_lock);
            if (m_handler != handler)
                return; // the window closed, or another took its place, since the post
        }
        (*handler)(value);
    }, Qt::QueuedConnection);
}
