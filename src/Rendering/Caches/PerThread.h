#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

// One `T` for each thread that asks for one, all of them reachable from any thread. For caches
// handing out paths: copies of a QPainterPath share what a paint engine builds from it on first
// use, without a lock, so two threads must never paint copies of the same path at once.
template <typename T> class PerThread {
public:
    // The calling thread's own, made on its first call and gone with the thread.
    static T& local() {
        thread_local Holder holder;
        return holder.value;
    }

    // Calls `visit` with each thread's `T` in turn, while none of those threads can end.
    template <typename Visit> static void forEach(const Visit& visit) {
        Registry& all = registry();
        const std::lock_guard lock(all.mutex);
        for (T* value : all.values) {
            visit(*value);
        }
    }

private:
    struct Registry {
        std::mutex mutex;
        std::vector<T*> values;
    };
    // Never destroyed: threads may end after the program's statics are gone.
    static Registry& registry() {
        static Registry* all = new Registry;
        return *all;
    }
    struct Holder {
        T value;
        Holder() {
            Registry& all = registry();
            const std::lock_guard lock(all.mutex);
            all.values.push_back(&value);
        }
        ~Holder() {
            Registry& all = registry();
            const std::lock_guard lock(all.mutex);
            all.values.erase(std::find(all.values.begin(), all.values.end(), &value));
        }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
    };
};
