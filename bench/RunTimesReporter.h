#pragma once
// The console report of a benchmark, which also keeps each run's real and CPU time per
// iteration, so the benchmark can print its goal lines after the runs.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class CRunTimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_realNs[run.benchmark_name()] = run.GetAdjustedRealTime() * toNs;
            m_cpuNs[run.benchmark_name()] = run.GetAdjustedCPUTime() * toNs;
        }
    }

    // Nanoseconds per iteration of the named benchmark, real or CPU time: the median when it ran
    // with repetitions, else its single run. False when it did not run.
    bool Figure(std::string name, bool cpu, double* ns) const
    {
        const std::map<std::string, double>& times = cpu ? m_cpuNs : m_realNs;
        if (times.count(name + "_median"))
            name += "_median";
        const auto it = times.find(name);
        if (it == times.end() || it->second <= 0)
            return false;
        *ns = it->second;
        return true;
    }

private:
    std::map<std::string, double> m_realNs;
    std::map<std::string, double> m_cpuNs;
};
