#pragma once

#include <cstddef>

// Gives the calling thread's own malloc heap room for about `bytes` up front. A thread's first
// allocation opens a heap of its own, which glibc then widens by just the pages each allocation
// lacks, one system call for each: a thread that builds a few hundred kilobytes of small objects
// (a company file's schema) makes hundreds of them. Widened here in a few large steps and handed
// back at once, the room stays open to the thread (its pages are still only touched when used).
// Call first thing in a new thread; does nothing where the C library is not glibc.
void prepareThreadHeap(std::size_t bytes);
