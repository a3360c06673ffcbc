// The memory of tree nodes: blocks carved one after another out of large
// chunks, so that nodes made one after another (a file read, a tree copied)
// lie next to each other in memory, in the order a walk visits them, rather
// than wherever the general heap finds room.
//
// Each thread fills a chunk of its own; a block may be released from any
// thread. A chunk goes back to the heap when its last block is released and
// no thread fills it any more. A block finds its chunk through the offset
// Carve gives with it, so a block needs no table and no tree to be released.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nodeslab {

// The largest block Carve gives.
inline constexpr size_t kMaxBlock = 1024;

// Whether blocks come from chunks. Windows builds take each block from the
// heap instead: there a thread's thread_local objects are not reliably
// destroyed when it ends (the MinGW runtime under Wine did not), so the chunk
// an ended thread was filling would never go back.
#if defined(_WIN32)
inline constexpr bool kChunks = false;
#else
inline constexpr bool kChunks = true;
#endif

struct Block {
  void* at;
  uint32_t offset;  // where the block lies in its chunk: give it to Release
};

// A block of size bytes (at most kMaxBlock), aligned for any type. Throws
// std::bad_alloc as operator new does.
Block Carve(size_t size);
// Gives back a block of Carve, of the size asked for; its object is
// destroyed already.
void Release(void* at, uint32_t offset, size_t size);

// Chunks held now, by every thread: for tests and measurements.
int64_t LiveChunks();

}  // namespace nodeslab
