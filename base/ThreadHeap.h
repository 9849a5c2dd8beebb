#pragma once

#include <cstddef>

// Gives the calling thread's own malloc heap room for about `bytes` up front, its pages in place.
// A thread's first allocation opens a heap of its own, which glibc then widens by just the pages
// each allocation lacks, one system call and one page fault for each: a thread that builds a few
// hundred kilobytes of small objects (a company file's schema) makes hundreds of both. Here the
// heap is widened in a few large steps and the room's pages are taken in one call; the room is
// kept for the thread until it ends. Size it to what the thread builds: pages taken and not used
// are memory and time lost. Call first thing in a new thread; does nothing where the C library
// is not glibc.
void prepareThreadHeap(std::size_t bytes);
