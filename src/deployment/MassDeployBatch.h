#pragma once
// The jobs of a run, split into the batch that runs now and the jobs held back for a later one:
// a batch never holds two jobs for one IP address text, so the jobs of one address run one after
// the other, in row order. Owns its jobs and frees each once.

#include "MassDeployJob.h"

#include <memory>
#include <vector>

class CMassDeployBatch {
public:
    using JobList = std::vector<std::unique_ptr<MassDeployJob>>;

    // Into the running batch, or the waiting list when a job of the batch has the same address.
    void QueueJob(std::unique_ptr<MassDeployJob> job);
    // Frees the running batch, then moves each waiting job whose address the new batch does not
    // hold yet into it; the others keep their order.
    void NextBatch();
    // Frees the running batch; every waiting job is cancelled and becomes the running batch.
    void CancelWaitingJobs();
    // Frees every job.
    void Clear();

    const JobList& Running() const { return m_running; }
    const JobList& Waiting() const { return m_waiting; }
    bool Empty() const { return m_running.empty(); }

private:
    static bool HoldsAddress(const JobList& list, const MassDeployJob& job);

    JobList m_running;
    JobList m_waiting;
};
