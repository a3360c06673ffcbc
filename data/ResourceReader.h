// Reads a data file into nodes below a start node of a TTreeAO. The reader
// takes any bytes: it either reads them to the end or stops with -1 and says
// what and where the damage is; items read before the damage stay in the tree.
// Nothing outside the start node's subtree is ever touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/ByteCursor.h"
#include "data/Progress.h"
#include "data/ResourceState.h"
#include "data/TTreeAO.h"
#include "platform/Env.h"

struct ReadOutcome {
  int count = -1;  // -1 on failure, else the count the reader returns
  ReadStatus status =
      ReadStatus::Damaged;  // Whole, Refused, Damaged (Missing is the loaders' business)
  std::string message;      // empty when Whole; else what went wrong, in English
  int64_t offset = -1;      // byte offset of the problem
};

// Reads a whole file's bytes, header included, below start. Sets
// state.LastFileVersion and tree.Version from the header before judging it.
// The count is the number of groups placed directly below a folder or the
// start node. progress may be null.
ReadOutcome ReadResourceBytes(ResourceState& state, std::string_view bytes, TTreeAO& tree,
                              PNode start, Progress* progress);
// The same for a file, opened for reading only through state.env.
ReadOutcome ReadResourceFileOutcome(ResourceState& state, const platform::Path& path, TTreeAO& tree,
                                    PNode start, Progress* progress);
// -1 on failure, else the count.
int ReadResourceFile(ResourceState& state, const platform::Path& path, TTreeAO& tree, PNode start,
                     Progress* progress);

// The divisor that keeps a progress maximum of size / scale at or below 1000:
// the smallest power of ten s with size / (s * 1000) == 0 in whole numbers.
int ProgressScale(int64_t size);

// Reads an item record and the name after it into item, a fresh record: the
// kind given, the name cut at a zero byte and trimmed, the values decoded.
// False when the record format is not 3 or the bytes end too soon; `error`
// then says why, and item is left partly filled.
bool ReadItemRecord(uint16_t format, TItemKind kind, ByteCursor& in, ItemData& item,
                    platform::Status* error = nullptr);
