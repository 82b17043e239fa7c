#pragma once

// While one of these lives, blocks freed on any thread go back to the system as they come back:
// each thread's heap gives back its top once the free memory there passes a low bound, which the
// allocator otherwise keeps (it raises its bound to the largest block freed so far) and which
// malloc_trim leaves alone on heaps other than the main thread's. When the last one goes, free
// memory is handed back once more and the bound is set back to the highest the allocator would
// set for itself. Hold one across freeing a lot of memory on other threads (an engine's many small
// blocks, a driver's textures); safe to make and drop on any thread.
class FreedMemoryReturn {
public:
    FreedMemoryReturn();
    ~FreedMemoryReturn();
    FreedMemoryReturn(const FreedMemoryReturn&) = delete;
    FreedMemoryReturn& operator=(const FreedMemoryReturn&) = delete;
};
