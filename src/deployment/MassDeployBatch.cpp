/*
 * Splits jobs between a running and a waiting list that own them: QueueJob fills both, NextBatch
 * replaces the finished batch from the waiting list, and an empty running list then means that no
 * job is left.
 */
#include "MassDeployBatch.h"

#include <cstring>

bool CMassDeployBatch::HoldsAddress(const JobList& list, const MassDeployJob& job)
{
    for (const std::unique_ptr<MassDeployJob>& held : list)
        if (std::strncmp(held->address, job.address, MassDeployJob::kAddressBytes) == 0)
            return true;
    return false;
}

void CMassDeployBatch::QueueJob(std::unique_ptr<MassDeployJob> job)
{
    if (HoldsAddress(m_running, *job))
        m_waiting.push_back(std::move(job));
    else
        m_running.push_back(std::move(job));
}

void CMassDeployBatch::NextBatch()
{
    m_running.clear();
    JobList kept;
    // With A and B as addresses, waiting A2, A3, B2 gives a batch of A2 and B2 and keeps A3. The
    // first waiting job always fits.
    for (std::unique_ptr<MassDeployJob>& job : m_waiting) {
        if (HoldsAddress(m_running, *job))
            kept.push_back(std::move(job));
        else
            m_running.push_back(std::move(job));
    }
    m_waiting = std::move(kept);
}

void CMassDeployBatch::CancelWaitingJobs()
{
    m_running.clear();
    // No address check is made here, so cancelled jobs in this batch may share an address.
    for (std::unique_ptr<MassDeployJob>& job : m_waiting) {
        job->SetState(MassDeployJob::kCancelled);
        m_running.push_back(std::move(job));
    }
    m_waiting.clear();
}

void CMassDeployBatch::Clear()
{
    m_running.clear();
    m_waiting.clear();
}
