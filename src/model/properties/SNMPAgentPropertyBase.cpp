#include "SNMPAgentPropertyBase.h"

int CSNMPAgentPropertyBase::SetModuleEnable(int enable)
{
    m_agent.moduleEnable = enable;
    return 0;
}

int CSNMPAgentPropertyBase::SetVersionEnable(int index)
{
    m_agent.version.index = index;
    return 0;
}

int CSNMPAgentPropertyBase::SetContact(const QString& contact)
{
    m_agent.contact = contact;
    return 0;
}

int CSNMPAgentPropertyBase::SetLocation(const QString& location)
{
    m_agent.location = location;
    return 0;
}

int CSNMPAgentPropertyBase::SetReadCommunity(const QString& community)
{
    m_agent.readCommunity = community;
    return 0;
}

int CSNMPAgentPropertyBase::SetWriteCommunity(const QString& community)
{
    m_agent.writeCommunity = community;
    return 0;
}
