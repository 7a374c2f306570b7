#pragma once
// Carries progress values (progress type in the high byte, percent in the low byte) from any
// thread to the progress window. The window registers while it is shown; values arrive on the
// receiver's thread in the order they were posted, and are dropped while nobody is registered.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <mutex>

class CProgressBus {
public:
    static CProgressBus& Instance();

    // The receiver's handler runs on the receiver's thread; registering replaces any earlier one.
    void Register(QObject* receiver, std::function<void(uint16_t)> handler);
    // Only the registered receiver unregisters; an older one's call does nothing.
    void Unregister(QObject* receiver);
    bool HasReceiver() const;

    void Post(uint16_t value);
    static uint16_t MakeValue(uint8_t type, uint8_t percent) { return static_cast<uint16_t>(type << 8 | percent); }

private:
    mutable std::mutex m_lock;
    QPointer<QObject> m_receiver;
    std::shared_ptr<std::function<void(uint16_t)>> m_handler;
};
