// SPDX-License-Identifier: MIT
// Replaces the array allocator with one that always fails, as an exhausted
// heap would.
#include <cstddef>
#include <new>

void* operator new[](std::size_t /*size*/)
{
    throw std::bad_alloc();
}

void operator delete[](void* /*pointer*/) noexcept {}

void operator delete[](void* /*pointer*/, std::size_t /*size*/) noexcept {}
