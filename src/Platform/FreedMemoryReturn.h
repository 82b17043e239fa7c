#pragma once

#include <memory>

// While one of these lives, blocks freed on any thread go back to the system as they come back:
// each thread's heap gives back its top once the free memory there passes a low bound, which the
// allocator otherwise keeps (it raises its bound to the largest block freed so far) and which
// malloc_trim leaves alone on heaps other than the main thread's. When the last one goes, free
// memory is handed back once more and the bound is set back to its resting value: the highest the
// allocator would set for itself, or what mapBlocksApartFrom chose. Hold one across freeing a lot
// of memory on other threads (an engine's many small blocks, a driver's textures); safe to make and
// drop on any thread.
class FreedMemoryReturn {
public:
    FreedMemoryReturn();
    ~FreedMemoryReturn();
    FreedMemoryReturn(const FreedMemoryReturn&) = delete;
    FreedMemoryReturn& operator=(const FreedMemoryReturn&) = delete;
};

// Blocks of `bytes` or more get pages of their own from the system, given back the moment they are
// freed, and a thread's heap keeps at most twice that free at its top (the pairing the allocator
// keeps for itself). Left alone the allocator raises the first bound to the largest block freed so
// far, and the first FreedMemoryReturn fixes it wherever it stood then: pictures and render buffers
// landed in the threads' heaps or not by how the process happened to start, and what they left
// there stayed resident (a worker's heap held up to 64 MiB free at its top). Call once at start.
void mapBlocksApartFrom(int bytes);

// Lets go of `returned` on a worker thread, so that when it is the last one the walk of every heap
// for its free pages happens there: on the GUI thread beside busy processes that walk took hundreds
// of milliseconds.
void endOnWorkerThread(std::shared_ptr<FreedMemoryReturn> returned);
