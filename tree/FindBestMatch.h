// Word-by-word name matching: which pantry item most likely stands for a name.
// A whole-word hit outranks a hit at a word's start, which outranks a hit
// inside a word; earlier words of either name weigh more. This file holds the
// word splitter, the scoring and the plain search over a tree; BestMatchIndex
// answers the same question faster when one tree is searched many times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/TTreeAO.h"

inline constexpr int kMaxWords = 50;

// The words of a text: runs of characters other than the separators
// " . , - / \ ? : ; ( ) and space, except that a comma or full stop between two
// digits stays in its word ("2,5"). At most kMaxWords words; the rest of the
// text is ignored.
std::vector<std::string> SplitWords(std::string_view text);
// The same words as views into text (every word is a run of text), in words.
void SplitWordViews(std::string_view text, std::vector<std::string_view>& words);
// Whether text holds a word at all, without splitting it.
bool HasWords(std::string_view text);

struct BestMatch {
  PNode node = nullptr;
  // Set when node's whole name equals the searched name (name equality).
  bool exact = false;
};

// Only ingredients, stock items and labels are candidates.
inline bool IsMatchCandidate(TItemKind kind) {
  return kind == ikIngredient || kind == ikStock || kind == ikLabel;
}

// The first candidate in tree order whose name equals name, with exact set;
// otherwise the candidate with the highest score above 0 (the earlier one on a
// tie), or none.
BestMatch FindBestMatch(const TTreeAO& tree, std::string_view name);

// The score of a candidate name for a search name, as FindBestMatch counts it.
int64_t NameScore(std::string_view search, std::string_view candidate);

// How a search word Ai relates to a candidate word Bj.
enum class WordHit : uint8_t { None, Inner, Start, Whole };

// Weights fixed for one search of n words. Scores are 64-bit: names of up to
// seven words score exactly by the rule, which overflows 32 bits. Names longer
// than kWeightWords take the weights of kWeightWords words, so even 50 words by
// 50 words of whole-word hits stay far inside 64 bits.
inline constexpr int kWeightWords = 12;
struct MatchWeights {
  int64_t n = 0;
  int64_t w7 = 0;  // n * 7^n
  int64_t w3 = 0;  // 3^n
};
MatchWeights WeightsFor(int n);

// The term that search word i (oneChar when it is one character long) adds
// for a hit on candidate word j.
int64_t MatchTerm(const MatchWeights& w, int i, int j, WordHit hit, bool oneChar);

// Classifies search word a against candidate word b, both given also in upper
// case (aUpper, bUpper).
WordHit ClassifyWord(std::string_view a, std::string_view aUpper, std::string_view b,
                     std::string_view bUpper);
