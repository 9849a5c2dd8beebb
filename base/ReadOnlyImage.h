#pragma once

#include <cstddef>

// Whether the bytes at p lie wholly in a read-only part of a program image loaded when this was
// first asked (the program's or a library's code and constants): a string literal does, and
// what lies there never changes while the program runs. Images loaded later are not known and
// answer false, as does anything on the heap or the stack. The programs never unload a
// library, so no image known here is replaced by another.
bool liesInReadOnlyImage(const void* p, std::size_t bytes);
