/*
 * Counts nesting per thread and draws a number from the shared counter only at the outermost
 * level, starting at 1.
 */
#include "IniReadBatch.h"

#include <atomic>

namespace {

std::atomic<uint64_t> g_lastBatch{0};
thread_local uint64_t t_batch = 0;
thread_local int t_depth = 0;

} // namespace

CIniReadBatch::CIniReadBatch()
{
    if (t_depth++ == 0)
        t_batch = ++g_lastBatch;
}

CIniReadBatch::~CIniReadBatch()
{
    if (--t_depth == 0)
        t_batch = 0;
}

uint64_t CIniReadBatch::Current()
{
    return t_batch;
}
