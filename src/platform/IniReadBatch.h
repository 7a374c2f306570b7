#pragma once
// A stretch of profile reads that trusts each file as first checked: a model set-up reading
// hundreds of keys from one file pays one stat() for it instead of one per key. It holds for
// the thread that made it, until the outermost batch on that thread ends; a read after that
// checks the file on disk again, and a write drops what was read, in a batch or not.

#include <cstdint>

class CIniReadBatch {
public:
    CIniReadBatch();
    ~CIniReadBatch();
    CIniReadBatch(const CIniReadBatch&) = delete;
    CIniReadBatch& operator=(const CIniReadBatch&) = delete;

    // The batch open on this thread (nested batches share the outermost), or 0 for none. Each
    // outermost batch in the process gets a number of its own.
    static uint64_t Current();
};
