#pragma once

#include "Chromafold/HugePages.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// The standard allocator, except that making an element with no value leaves it uninitialised:
// a vector of numbers about to be overwritten can then grow without first being filled with
// zeros, which would touch every fresh page on one thread before the parallel work that writes
// them anyway. A large block is asked for in huge pages, for the same reason.
template <typename T> struct UninitializedAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitializedAllocator<U>; };

    UninitializedAllocator() = default;
    template <typename U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        T* block = std::allocator<T>::allocate(count);
        adviseHugePages(block, count * sizeof(T));
        return block;
    }

    template <typename U> void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Arguments> void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};
