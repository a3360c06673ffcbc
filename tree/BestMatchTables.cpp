// Building the tables of BestMatchIndex: the candidates by name and by values
// as the tree gives them, and, when a search first needs them, the words of
// their names with where they occur, the suffixes of the words, and the runs
// of candidates that share values. Also the candidates that leave the tree.
#include "tree/BestMatchIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "data/Cp1250.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"

namespace {

// Numbers by 64-bit key in a flat open-addressing table that starts small and
// grows by doubling: for the words of the names. A key and its number share a
// slot, so that a probe reads one place of memory.
class KeyTable {
 public:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  // The number under key. A new key gets a slot holding kEmpty, which the
  // caller fills; the reference holds until the next call.
  uint32_t& At(uint64_t key) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = slots_[Find(key)];
    if (slot.value == kEmpty) {
      slot.key = key;
      ++used_;
    }
    return slot.value;
  }

 private:
  struct Slot {
    uint64_t key = 0;
    uint32_t value = kEmpty;
  };
  size_t Find(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9e3779b97f4a7c15ULL) >> 32) & mask;
    while (slots_[i].value != kEmpty && slots_[i].key != key)
      i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<Slot> slots = std::move(slots_);
    slots_.assign(std::max<size_t>(256, slots.size() * 2), Slot{});
    for (const Slot& s : slots)
      if (s.value != kEmpty) slots_[Find(s.key)] = s;
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;
};

// A hash of the n bytes at p, eight at a time; the seven bytes after them
// must be readable (their values do not count).
uint64_t WordHash(const char* p, size_t n) {
  static_assert(std::endian::native == std::endian::little, "the mask keeps the first bytes");
  uint64_t h = n * 0x9e3779b97f4a7c15ULL;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 31;
  }
  if (i < n) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    w &= ~uint64_t{0} >> (64 - 8 * (n - i));
    h = (h ^ w) * 0x94d049bb133111ebULL;
  }
  return h ^ (h >> 29);
}

}  // namespace

BestMatchIndex::BestMatchIndex(const TTreeAO& tree, size_t shortList) : shortList_(shortList) {
  const auto nodes = static_cast<size_t>(std::max(tree.GetCount() - 1, 0));
  candidates_.reserve(nodes);
  valueKeys_.reserve(nodes);
  byName_.Reserve(nodes);
  byValues_.Reserve(nodes);
  // One walk: each item is hashed while the walk has it at hand; a large
  // pantry does not fit in the caches, and a second walk would read it again.
  // The walk runs ahead of the node hashed, bringing items and names toward
  // the cache: each name is three reads away (node, item, bytes), and a
  // walk that waits for each read in turn waits for memory most of the time.
  constexpr int kAhead = 8;
  std::array<PNode, kAhead> ahead{};
  PNode lead = tree.Root ? tree.Root->FirstChild : nullptr;
  for (int i = 0; i < kAhead && lead; ++i, lead = tree.GetNext(lead))
    ahead[i] = lead;
  for (int at = 0;; at = (at + 1) % kAhead) {
    const PNode node = ahead[at];
    if (!node) break;
    ahead[at] = lead;
    if (lead) {
      PrefetchRecord(lead->Item.get());
      lead = tree.GetNext(lead);
    }
    if (const PNode soon = ahead[(at + kAhead / 2) % kAhead])
      __builtin_prefetch(soon->Item->Name.data());
    const ItemData& item = *node->Item;
    if (!IsMatchCandidate(item.Kind)) continue;
    const auto k = static_cast<uint32_t>(candidates_.size());
    candidates_.push_back(node);
    byName_.AddBulk(NameHash(item.Name, 0), k);
    valueKeys_.push_back(KindlessValueHash(item));
    byValues_.AddBulk(valueKeys_.back(), k);
  }
  alive_.assign(candidates_.size(), 1);
  byName_.Seal();
  firstOfName_.assign(candidates_.size(), 0);
  byName_.ForEachFirstOfKey([this](uint32_t k) { firstOfName_[k] = 1; });
  byValues_.Seal();
}

void BestMatchIndex::EnsureWords() {
  if (wordsBuilt_) return;
  wordsBuilt_ = true;
  // Each name is upper-cased whole, eight bytes at a time, and its words are
  // looked up by the hash of their upper-cased bytes, each checked against
  // the one buffer of words, which stays small and near however many the
  // names: nothing is allocated per word or per name. Words whose hashes
  // collide are chained.
  KeyTable byText;
  std::vector<uint32_t> sameKey;  // per word: the next word of its key
  // The word whose upper-cased form is text; a new one is added, j being
  // its place in its name.
  auto wordOf = [&](std::string_view text, size_t j) {
    uint32_t& slot = byText.At(WordHash(text.data(), text.size()));
    uint32_t last = KeyTable::kEmpty;
    for (uint32_t w = slot; w != KeyTable::kEmpty; last = w, w = sameKey[w])
      if (Word(w) == text) return w;
    const uint32_t added = WordCount();
    (last == KeyTable::kEmpty ? slot : sameKey[last]) = added;
    sameKey.push_back(KeyTable::kEmpty);
    wordText_.append(text);
    wordAt_.push_back(static_cast<uint32_t>(wordText_.size()));
    firstPosition_.push_back(static_cast<uint32_t>(j));
    return added;
  };
  // The names that hold a word more than once, by word; laid out per word
  // once every name is read.
  std::vector<std::pair<uint32_t, Holder>> repeated;
  std::vector<std::string_view> views;
  wordStart_.reserve(candidates_.size() + 1);
  wordIds_.reserve(candidates_.size() * 4);
  signature_.reserve(candidates_.size());
  repeats_.reserve(candidates_.size());
  wordStart_.push_back(0);
  // The names are read ahead, as in the constructor: the node some
  // candidates on, its item nearer, the bytes of the name nearer still.
  // Only a candidate still in the tree is read.
  const auto count = static_cast<uint32_t>(candidates_.size());
  for (uint32_t k = 0; k < count; ++k) {
    if (k + 12 < count && alive_[k + 12]) __builtin_prefetch(candidates_[k + 12]);
    if (k + 8 < count && alive_[k + 8]) __builtin_prefetch(candidates_[k + 8]->Item.get());
    if (k + 4 < count && alive_[k + 4]) __builtin_prefetch(candidates_[k + 4]->Item->Name.data());
    // A candidate gone has left the tree with its name: it gets no words.
    views.clear();
    std::string_view name;
    if (alive_[k]) {
      name = candidates_[k]->Item->Name;
      SplitWordViews(name, views);
      upper_.clear();
      AppendUpperCase(upper_, name);
      upper_.append(8, '\0');  // for WordHash
    }
    for (size_t j = 0; j < views.size(); ++j) {
      const std::string_view text(upper_.data() + (views[j].data() - name.data()), views[j].size());
      const uint32_t w = wordOf(text, j);
      firstPosition_[w] = std::min(firstPosition_[w], static_cast<uint32_t>(j));
      wordIds_.push_back(w);
    }
    wordStart_.push_back(static_cast<uint32_t>(wordIds_.size()));
    maxWords_ = std::max(maxWords_, static_cast<int>(views.size()));
    uint64_t signature = 0;
    uint32_t repeats = 1;
    const auto words = wordIds_.begin() + wordStart_[k];
    // How often the a-th word of the name came before it.
    auto before = [&](uint32_t a) {
      return static_cast<uint32_t>(std::count(words, wordIds_.begin() + a, wordIds_[a]));
    };
    for (uint32_t a = wordStart_[k]; a < wordStart_[k + 1]; ++a) {
      signature |= WordBit(wordIds_[a]);
      repeats = std::max(repeats, before(a) + 1);
    }
    signature_.push_back(signature);
    repeats_.push_back(static_cast<uint8_t>(repeats));
    // The first repeat of a word in this name lists the name once.
    if (repeats > 1)
      for (uint32_t a = wordStart_[k]; a < wordStart_[k + 1]; ++a)
        if (before(a) == 1) repeated.push_back({wordIds_[a], {k, repeats_.back(), signature}});
  }
  const uint32_t wordCount = WordCount();
  repeatedStart_.assign(wordCount + 1, 0);
  for (const auto& r : repeated)
    ++repeatedStart_[r.first + 1];
  for (uint32_t w = 0; w < wordCount; ++w)
    repeatedStart_[w + 1] += repeatedStart_[w];
  repeated_.resize(repeated.size());
  {
    std::vector<uint32_t> fill(repeatedStart_.begin(), repeatedStart_.end() - 1);
    for (const auto& r : repeated)
      repeated_[fill[r.first]++] = r.second;
  }
  // Every word's occurrences in one array, word after word, each word's in
  // the order of the candidates and of the places in their names.
  occurrenceStart_.assign(wordCount + 1, 0);
  for (uint32_t w : wordIds_)
    ++occurrenceStart_[w + 1];
  for (uint32_t w = 0; w < wordCount; ++w)
    occurrenceStart_[w + 1] += occurrenceStart_[w];
  // The occurrences by place, each word's by place and then by candidate: all
  // occurrences are first ordered by place, keeping the candidates' order,
  // then dealt out to their words in that order. Two linear passes, whatever
  // the words' lengths of lists.
  byPlace_.resize(wordIds_.size());
  {
    struct At {
      uint32_t a;  // the occurrence's index in wordIds_
      uint32_t k;
    };
    std::vector<uint32_t> placeStart(maxWords_ + 1, 0);
    for (uint32_t k = 0; k < count; ++k)
      for (uint32_t j = 0; j < wordStart_[k + 1] - wordStart_[k]; ++j)
        ++placeStart[j + 1];
    for (int j = 0; j < maxWords_; ++j)
      placeStart[j + 1] += placeStart[j];
    std::vector<At> byPlace(wordIds_.size());
    for (uint32_t k = 0; k < count; ++k)
      for (uint32_t a = wordStart_[k]; a < wordStart_[k + 1]; ++a)
        byPlace[placeStart[a - wordStart_[k]]++] = {a, k};
    std::vector<uint32_t> fill(occurrenceStart_.begin(), occurrenceStart_.end() - 1);
    for (const At& at : byPlace)
      byPlace_[fill[wordIds_[at.a]]++] = {static_cast<uint16_t>(at.a - wordStart_[at.k]), at.k};
  }
  // Every suffix of every word, sorted; the words lie in one buffer, so the
  // comparisons read nearby memory.
  suffixes_.reserve(wordText_.size());
  for (uint32_t w = 0; w < wordCount; ++w)
    for (uint32_t off = 0; off < wordAt_[w + 1] - wordAt_[w]; ++off)
      suffixes_.push_back({w, off});
  std::sort(suffixes_.begin(), suffixes_.end(),
            [this](const Suffix& a, const Suffix& b) { return SuffixText(a) < SuffixText(b); });
  // The groups of equal value keys: a group number per candidate with
  // words, then each group's run laid out after the one before.
  {
    const size_t slots = std::bit_ceil(std::max<size_t>(16, 2 * candidates_.size()));
    groupOf_.keys.assign(slots, 0);
    groupOf_.groups.assign(slots, UINT32_MAX);
    std::vector<uint32_t> group(candidates_.size(), UINT32_MAX);
    for (uint32_t k = 0; k < candidates_.size(); ++k) {
      if (!alive_[k]) continue;
      const uint64_t key = valueKeys_[k];
      size_t i = static_cast<size_t>((key * 0x9e3779b97f4a7c15ULL) >> 32) & (slots - 1);
      while (groupOf_.groups[i] != UINT32_MAX && groupOf_.keys[i] != key)
        i = (i + 1) & (slots - 1);
      if (groupOf_.groups[i] == UINT32_MAX) {
        groupOf_.keys[i] = key;
        groupOf_.groups[i] = static_cast<uint32_t>(groupStart_.size());
        groupStart_.push_back(0);
      }
      group[k] = groupOf_.groups[i];
      groupStart_[group[k]] += 2 + (wordStart_[k + 1] - wordStart_[k]);
    }
    uint32_t total = 0;
    for (uint32_t& start : groupStart_) {
      const uint32_t size = start;
      start = total;
      total += size;
    }
    groupEnd_ = groupStart_;
    groupStream_.resize(total);
    for (uint32_t k = 0; k < candidates_.size(); ++k) {
      if (group[k] == UINT32_MAX) continue;
      uint32_t& end = groupEnd_[group[k]];
      groupStream_[end++] = k;
      groupStream_[end++] = wordStart_[k + 1] - wordStart_[k];
      for (uint32_t a = wordStart_[k]; a < wordStart_[k + 1]; ++a)
        groupStream_[end++] = wordIds_[a];
    }
  }
  placesGone_.assign(wordCount, 0);
  seen_.assign(candidates_.size(), 0);
  score_.assign(candidates_.size(), 0);
  leftOutStamp_.assign(wordCount, 0);
  wordStamp_.assign(wordCount, 0);
  wordFirstHit_.assign(wordCount, kNoHit);
}

void BestMatchIndex::EnsureOccurrences() {
  if (!occurrences_.empty() || wordIds_.empty()) return;
  occurrences_.resize(wordIds_.size());
  std::vector<uint32_t> fill(occurrenceStart_.begin(), occurrenceStart_.end() - 1);
  for (uint32_t k = 0; k < candidates_.size(); ++k)
    for (uint32_t a = wordStart_[k]; a < wordStart_[k + 1]; ++a)
      occurrences_[fill[wordIds_[a]]++] = {k, static_cast<uint16_t>(a - wordStart_[k]), repeats_[k],
                                           signature_[k]};
}

void BestMatchIndex::Forget(PNode top) {
  if (!top) return;
  // The pantry migration forgets the answer it was just given, and a
  // candidate seldom has anything below it.
  if (lastAnswer_ < candidates_.size() && candidates_[lastAnswer_] == top && !top->FirstChild) {
    alive_[lastAnswer_] = 0;
    return;
  }
  if (byNode_.size() != candidates_.size()) {
    byNode_.clear();
    for (uint32_t k = 0; k < candidates_.size(); ++k)
      byNode_.emplace_back(candidates_[k], k);
    std::sort(byNode_.begin(), byNode_.end());
  }
  ForSubtree(top, [&](PNode n) {
    auto it = std::lower_bound(byNode_.begin(), byNode_.end(), std::make_pair(n, uint32_t{0}));
    if (it != byNode_.end() && it->first == n) alive_[it->second] = 0;
  });
}
