#include "data/NodeSlab.h"

#include <atomic>
#include <new>

// Under AddressSanitizer a released block, and the part of a chunk not carved
// yet, stay poisoned, so that a node used after it was freed is caught as it
// would be in memory of its own.
#if defined(__SANITIZE_ADDRESS__)
#define ZUVO_SLAB_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUVO_SLAB_ASAN 1
#endif
#endif
#ifdef ZUVO_SLAB_ASAN
#include <sanitizer/asan_interface.h>
#define SLAB_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define SLAB_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define SLAB_POISON(at, size) ((void)(at), (void)(size))
#define SLAB_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace nodeslab {

#if defined(_WIN32)

Block Carve(size_t size) {
  if (size > kMaxBlock) throw std::bad_alloc();
  return Block{::operator new(size), 0};
}

void Release(void* at, uint32_t, size_t) {
  ::operator delete(at);
}

int64_t LiveChunks() {
  return 0;
}

#else

namespace {

// Large enough that a walk meets a new chunk only every few hundred nodes,
// small enough that a chunk held by a few surviving nodes costs little.
constexpr size_t kChunkSize = 64 * 1024;
constexpr size_t kAlign = alignof(std::max_align_t);

// While a thread fills a chunk, its count starts at kFilling and each block
// released takes one off; carving adds nothing, so the filling thread needs
// no atomic operation per block. Giving the chunk up takes off kFilling less
// the blocks carved: what remains is the blocks still live.
constexpr uint32_t kFilling = 1u << 30;
static_assert(kChunkSize / kAlign < kFilling);

struct Chunk {
  std::atomic<uint32_t> count{kFilling};
  uint32_t used = 0;    // bytes carved, the header included; the filler's alone
  uint32_t carved = 0;  // blocks carved; the filler's alone
};
constexpr uint32_t kHeader = (sizeof(Chunk) + kAlign - 1) / kAlign * kAlign;
static_assert(kHeader + kMaxBlock <= kChunkSize);

std::atomic<int64_t> gLiveChunks{0};

Chunk* NewChunk() {
  Chunk* chunk = new (::operator new(kChunkSize)) Chunk;
  chunk->used = kHeader;
  SLAB_POISON(reinterpret_cast<char*>(chunk) + kHeader, kChunkSize - kHeader);
  gLiveChunks.fetch_add(1, std::memory_order_relaxed);
  return chunk;
}

void FreeChunk(Chunk* chunk) {
  SLAB_UNPOISON(chunk, kChunkSize);
  chunk->~Chunk();
  ::operator delete(chunk);
  gLiveChunks.fetch_sub(1, std::memory_order_relaxed);
}

// Stops filling chunk; frees it when none of its blocks lives.
void GiveUp(Chunk* chunk) {
  const uint32_t filling = kFilling - chunk->carved;
  if (chunk->count.fetch_sub(filling, std::memory_order_acq_rel) == filling) FreeChunk(chunk);
}

// The chunk this thread fills. Trivially destroyed, so it can be read at
// any time, during the thread's exit too.
thread_local Chunk* tFilling = nullptr;
thread_local bool tExited = false;

// Gives up the thread's chunk when the thread ends.
struct Filler {
  bool armed = false;
  ~Filler() {
    tExited = true;
    if (tFilling != nullptr) GiveUp(tFilling);
    tFilling = nullptr;
  }
};
thread_local Filler tFiller;

// A chunk with room for size bytes, for this thread to carve from.
Chunk* Room(uint32_t size) {
  Chunk* chunk = tFilling;
  if (chunk != nullptr) {
    if (chunk->used + size <= kChunkSize) return chunk;
    // Every block released: the chunk starts over rather than going back
    // to the heap, and stays warm in the cache. No other thread can touch
    // a chunk without live blocks.
    if (chunk->count.load(std::memory_order_acquire) == kFilling - chunk->carved) {
      chunk->count.store(kFilling, std::memory_order_relaxed);
      chunk->used = kHeader;
      chunk->carved = 0;
      return chunk;
    }
    tFilling = nullptr;
    GiveUp(chunk);
  }
  chunk = NewChunk();
  if (tExited) return chunk;  // no filler left to give it up: the caller does
  tFiller.armed = true;       // made on first use, so that its exit runs
  tFilling = chunk;
  return chunk;
}

}  // namespace

Block Carve(size_t size) {
  if (size > kMaxBlock) throw std::bad_alloc();
  const uint32_t rounded = static_cast<uint32_t>((size + kAlign - 1) / kAlign * kAlign);
  Chunk* chunk = Room(rounded);
  const Block block{reinterpret_cast<char*>(chunk) + chunk->used, chunk->used};
  chunk->used += rounded;
  ++chunk->carved;
  SLAB_UNPOISON(block.at, rounded);
  // A block carved after the thread's exit has a chunk of its own.
  if (chunk != tFilling) GiveUp(chunk);
  return block;
}

void Release(void* at, uint32_t offset, size_t size) {
  SLAB_POISON(at, size);
  Chunk* chunk = reinterpret_cast<Chunk*>(static_cast<char*>(at) - offset);
  if (chunk->count.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeChunk(chunk);
}

int64_t LiveChunks() {
  return gLiveChunks.load(std::memory_order_relaxed);
}

#endif

}  // namespace nodeslab
