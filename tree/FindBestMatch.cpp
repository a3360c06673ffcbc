#include "tree/FindBestMatch.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "data/Cp1250.h"

namespace {

// What a byte is to the splitter: part of a word, a separator, or a comma or
// full stop, which separates unless it stands between two digits.
enum ByteClass : uint8_t { kWordByte, kSeparator, kPoint };
constexpr std::array<uint8_t, 256> kClass = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned char s : std::string_view("\".,-/\\?:; ()"))
    table[s] = kSeparator;
  table[static_cast<unsigned char>(',')] = kPoint;
  table[static_cast<unsigned char>('.')] = kPoint;
  return table;
}();

uint8_t ClassOf(char c) {
  return kClass[static_cast<unsigned char>(c)];
}

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void SplitWordViews(std::string_view text, std::vector<std::string_view>& words) {
  words.clear();
  const char* const p = text.data();
  const size_t n = text.size();
  // Whether the byte at k, which is not a word byte, ends a word: a comma or
  // full stop between two digits does not.
  auto separates = [&](size_t k) {
    return ClassOf(p[k]) == kSeparator || k == 0 || k + 1 == n || !IsAsciiDigit(p[k - 1]) ||
           !IsAsciiDigit(p[k + 1]);
  };
  size_t k = 0;
  while (true) {
    // Between words: a comma or full stop here has no digit before it, since
    // a digit would belong to a word.
    while (k < n && ClassOf(p[k]) != kWordByte)
      ++k;
    if (k == n) return;
    if (words.size() == static_cast<size_t>(kMaxWords)) return;
    const size_t start = k;
    while (true) {
      while (k < n && ClassOf(p[k]) == kWordByte)
        ++k;
      if (k == n || separates(k)) break;
      ++k;  // a comma or full stop between digits stays in the word
    }
    words.push_back(std::string_view(p + start, k - start));
  }
}

bool HasWords(std::string_view text) {
  // A comma or full stop kept between digits has a digit beside it, and a
  // digit is no separator, so a text holds a word exactly when it holds
  // anything else than separators.
  for (char c : text)
    if (ClassOf(c) == kWordByte) return true;
  return false;
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string_view> views;
  SplitWordViews(text, views);
  return std::vector<std::string>(views.begin(), views.end());
}

MatchWeights WeightsFor(int n) {
  MatchWeights w;
  w.n = n;
  const int k = n < kWeightWords ? n : kWeightWords;
  int64_t p7 = 1, p3 = 1;
  for (int i = 0; i < k; ++i) {
    p7 *= 7;
    p3 *= 3;
  }
  w.w7 = k * p7;
  w.w3 = p3;
  return w;
}

int64_t MatchTerm(const MatchWeights& w, int i, int j, WordHit hit, bool oneChar) {
  if (hit == WordHit::None) return 0;
  if (oneChar) return 1;
  const int64_t front = w.n - i;
  switch (hit) {
    case WordHit::Whole:
      return front * (w.w7 - i) * (j + 6) / (j + 1);
    case WordHit::Start:
      return front * w.w3 * (j + 6) / (j + 1);
    default:
      return front * (j + 6) / (j + 1);
  }
}

WordHit ClassifyWord(std::string_view a, std::string_view aUpper, std::string_view b,
                     std::string_view bUpper) {
  if (cp1250::NamesEqual(a, b)) return WordHit::Whole;
  if (bUpper.starts_with(aUpper)) return WordHit::Start;
  if (bUpper.find(aUpper, 1) != std::string_view::npos) return WordHit::Inner;
  return WordHit::None;
}

namespace {

// A search name split and upper-cased once, with its weights.
struct SearchName {
  explicit SearchName(std::string_view name) : words(SplitWords(name)) {
    upper.reserve(words.size());
    for (const std::string& a : words)
      upper.push_back(cp1250::UpperCase(a));
    weights = WeightsFor(static_cast<int>(words.size()));
  }

  int64_t Score(std::string_view candidate) const {
    SplitWordViews(candidate, theirs);
    int64_t score = 0;
    for (size_t j = 0; j < theirs.size(); ++j) {
      // Upper-cased into one buffer that keeps its capacity: a search over a
      // whole pantry allocates nothing per word.
      theirsUpper.resize(theirs[j].size());
      for (size_t k = 0; k < theirs[j].size(); ++k)
        theirsUpper[k] =
            static_cast<char>(cp1250::ToUpper(static_cast<unsigned char>(theirs[j][k])));
      for (size_t i = 0; i < words.size(); ++i) {
        const WordHit hit = ClassifyWord(words[i], upper[i], theirs[j], theirsUpper);
        score +=
            MatchTerm(weights, static_cast<int>(i), static_cast<int>(j), hit, words[i].size() == 1);
      }
    }
    return score;
  }

  std::vector<std::string> words;
  std::vector<std::string> upper;
  MatchWeights weights;
  mutable std::vector<std::string_view> theirs;  // scratch
  mutable std::string theirsUpper;               // scratch
};

}  // namespace

int64_t NameScore(std::string_view search, std::string_view candidate) {
  return SearchName(search).Score(candidate);
}

BestMatch FindBestMatch(const TTreeAO& tree, std::string_view name) {
  const SearchName search(name);
  if (search.words.empty() || !tree.Root) return {};
  BestMatch best;
  int64_t bestScore = 0;
  for (PNode node = tree.Root->FirstChild; node; node = tree.GetNext(node)) {
    const ItemData& item = *node->Item;
    if (!IsMatchCandidate(item.Kind)) continue;
    if (cp1250::NamesEqual(item.Name, name)) return {node, true};
    const int64_t score = search.Score(item.Name);
    if (score > bestScore) {
      bestScore = score;
      best.node = node;
    }
  }
  return best;
}
