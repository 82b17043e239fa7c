#pragma once

// While one of these lives, blocks freed on any thread go back to the system as they come back:
// each thread's heap gives back its top once the free memory there passes a low bound, which the
// allocator otherwise keeps (it raises its bound to the largest block freed so far) and which
// malloc_trim leaves alone on heaps other than the main thread's. When the last one goes, the bound
// is set back to its resting value (the highest the allocator would set for itself, or what
// mapBlocksApartFrom chose) and free memory is handed back once more, as returnFreedMemorySoon
// does. Hold one across freeing a lot of memory on other threads (an engine's many small blocks, a
// driver's textures); safe to make and drop on any thread.
class FreedMemoryReturn {
public:
    FreedMemoryReturn();
    ~FreedMemoryReturn();
    FreedMemoryReturn(const FreedMemoryReturn&) = delete;
    FreedMemoryReturn& operator=(const FreedMemoryReturn&) = delete;
};

// Hands the free memory of every thread's heap back to the system, on a thread of its own within
// moments: the caller never waits for another thread's heap. Unless handed back at once (below).
void returnFreedMemorySoon();

// Makes returnFreedMemorySoon hand the memory back on the caller's thread before it returns. For a
// command: it has no thread of the lowest priority that could hold a heap's lock for long, and
// what it does next (encoding a picture after rendering it) would otherwise grow the process
// beside the memory still waiting to go back.
void returnFreedMemoryAtOnce(bool atOnce);

// Blocks of `bytes` or more get pages of their own from the system, given back the moment they are
// freed, and a thread's heap keeps at most twice that free at its top (the pairing the allocator
// keeps for itself). Left alone the allocator raises the first bound to the largest block freed so
// far, and the first FreedMemoryReturn fixes it wherever it stood then: pictures and render buffers
// landed in the threads' heaps or not by how the process happened to start, and what they left
// there stayed resident (a worker's heap held up to 64 MiB free at its top). Call once at start.
void mapBlocksApartFrom(int bytes);
