// Helpers of the fuzz targets: a check that stops the run with a message (the
// fuzzer then keeps the input that broke it), and the file-level round trips
// the targets share.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/TTreeAO.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "invariant broken: %s%s%s\n", what, detail.empty() ? "" : ": ",
               detail.c_str());
  std::abort();
}

inline void Require(bool ok, const char* what, const std::string& detail = {}) {
  if (!ok) Fail(what, detail);
}

// The bytes the writer gives for the children of start, under header.
std::string Written(PNode start, uint16_t header);

// The header word at the start of bytes (which hold at least two).
uint16_t HeaderOf(std::string_view bytes);

// Empty when the nodes below a and below b have the same shape, kinds, names,
// texts and marks; else the first place where they differ. The marks of
// folders do not count: the file format writes every folder unmarked.
std::string ShapeDifference(PNode a, PNode b);

// The index of the first byte where a and b differ.
size_t FirstDifference(std::string_view a, std::string_view b);

}  // namespace fuzz
