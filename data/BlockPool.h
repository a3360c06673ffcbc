// Fixed-size blocks for the nodes and records of the trees. A large tree is
// hundreds of thousands of small blocks made in file order and freed all at
// once; from a pool they lie in big chunks in the order they were made, so
// that a walk over a tree reads memory in sequence, and freeing one is a link
// added to a list instead of the general allocator's merging of neighbours.
//
// Thread-safe. Freed blocks are kept for reuse, in the order they were freed,
// for as long as the pool lives: the same files are read again and again at
// the same sizes, and chunks given back to the system when a pool empties
// would cost fresh pages on every read. Under AddressSanitizer free blocks
// are poisoned, so a node used after it was freed is still reported (until
// its block is handed out again).
#pragma once

#include <cstddef>
#include <mutex>

class BlockPool {
 public:
  // blockSize: bytes per block; rounded up to a multiple of 16.
  explicit BlockPool(size_t blockSize);
  // Gives every chunk back: only for a pool whose blocks are all freed (the
  // pools of the trees are never destroyed).
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // A block of blockSize bytes, aligned to 16; throws std::bad_alloc.
  void* Allocate();
  // Gives back a block of this pool.
  void Free(void* block);

  size_t Live() const;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Chunk {
    Chunk* next;
    size_t bytes;
  };
  static constexpr size_t kHeader = 16;  // a Chunk, padded to the blocks' alignment

  void Grow();

  const size_t size_;
  mutable std::mutex lock_;
  FreeBlock* free_ = nullptr;  // handed out first
  FreeBlock* freeTail_ = nullptr;
  char* next_ = nullptr;  // not yet handed out in the newest chunk
  char* end_ = nullptr;
  Chunk* chunks_ = nullptr;  // newest first
  size_t chunkBytes_ = 0;    // of the next chunk: doubles up to a limit
  size_t live_ = 0;
};
