#include "data/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZUVO_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUVO_POOL_POISON 1
#endif
#endif

#ifdef ZUVO_POOL_POISON
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// The first chunk is small, for the many small trees of a session; later
// ones double, so a large tree costs a few dozen chunks.
constexpr size_t kFirstChunk = 16 * 1024;
constexpr size_t kLargestChunk = 1024 * 1024;

}  // namespace

BlockPool::BlockPool(size_t blockSize)
    : size_((std::max(blockSize, sizeof(FreeBlock)) + 15) / 16 * 16) {}

BlockPool::~BlockPool() {
  while (chunks_) {
    Chunk* c = chunks_;
    chunks_ = c->next;
    POOL_UNPOISON(reinterpret_cast<char*>(c) + kHeader, c->bytes);
    std::free(c);
  }
}

size_t BlockPool::Live() const {
  std::lock_guard guard(lock_);
  return live_;
}

void BlockPool::Grow() {
  if (chunkBytes_ == 0) chunkBytes_ = kFirstChunk;
  const size_t blocks = std::max<size_t>(chunkBytes_ / size_, 1);
  const size_t bytes = blocks * size_;
  auto* chunk = static_cast<Chunk*>(std::malloc(kHeader + bytes));
  if (!chunk) throw std::bad_alloc();
  chunk->next = chunks_;
  chunk->bytes = bytes;
  chunks_ = chunk;
  next_ = reinterpret_cast<char*>(chunk) + kHeader;
  end_ = next_ + bytes;
  POOL_POISON(next_, bytes);
  chunkBytes_ = std::min(chunkBytes_ * 2, kLargestChunk);
}

void* BlockPool::Allocate() {
  std::lock_guard guard(lock_);
  void* block;
  if (free_) {
    block = free_;
    POOL_UNPOISON(block, size_);
    free_ = free_->next;
    if (!free_) freeTail_ = nullptr;
  } else {
    if (next_ == end_) Grow();
    block = next_;
    next_ += size_;
    POOL_UNPOISON(block, size_);
  }
  ++live_;
  return block;
}

void BlockPool::Free(void* block) {
  if (!block) return;
  std::lock_guard guard(lock_);
  // Appended: a tree freed whole is made again in the order it was freed,
  // which is close to its tree order, so its walks still read memory in
  // sequence.
  auto* f = static_cast<FreeBlock*>(block);
  f->next = nullptr;
  POOL_POISON(block, size_);
  if (freeTail_) {
    POOL_UNPOISON(freeTail_, sizeof(FreeBlock));
    freeTail_->next = f;
    POOL_POISON(freeTail_, size_);
  } else {
    free_ = f;
  }
  freeTail_ = f;
  --live_;
}
