// The searches of BestMatchIndex: by equal name, by equal values, and word by
// word; its tables are built in BestMatchTables.cpp.
#include "tree/BestMatchIndex.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "data/Cp1250.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"

// Whole-word equality is read off the upper-cased words: two words are equal
// under name equality exactly when their upper-case forms are equal, because
// case folding is a one-to-one pairing of letters.

namespace {

int64_t SaturatingAdd(int64_t a, int64_t b) {
  return a > std::numeric_limits<int64_t>::max() - b ? std::numeric_limits<int64_t>::max() : a + b;
}

int64_t SaturatingTimes(int64_t a, uint8_t times) {
  int64_t product;
  return __builtin_mul_overflow(a, int64_t{times}, &product) ? std::numeric_limits<int64_t>::max()
                                                             : product;
}

// The most a name can gain from lists whose bounds are summed per signature
// bit in byBit, bits being the bits of its signature that may meet one: each
// word of the name meets a list at most once per time it occurs, and no
// occurrence gains more from a list than its bound.
int64_t SignatureBound(uint64_t bits, const std::array<int64_t, 64>& byBit, uint8_t repeats) {
  int64_t gain = 0;
  for (; bits; bits &= bits - 1)
    gain = SaturatingAdd(gain, byBit[std::countr_zero(bits)]);
  return SaturatingTimes(gain, repeats);
}

}  // namespace

int64_t BestMatchIndex::ScoreOfWords(const uint32_t* words, uint32_t count) const {
  int64_t score = 0;
  for (uint32_t j = 0; j < count; ++j) {
    const uint32_t w = words[j];
    if (wordStamp_[w] != stamp_) continue;
    for (uint32_t h = wordFirstHit_[w]; h != kNoHit; h = hitPool_[h].next)
      score += terms_[hitPool_[h].search * 4 + static_cast<int>(hitPool_[h].hit)][j];
  }
  return score;
}

uint32_t BestMatchIndex::GroupOf(uint64_t key) const {
  const size_t mask = groupOf_.keys.size() - 1;
  size_t i = static_cast<size_t>((key * 0x9e3779b97f4a7c15ULL) >> 32) & mask;
  while (groupOf_.groups[i] != UINT32_MAX && groupOf_.keys[i] != key)
    i = (i + 1) & mask;
  return groupOf_.groups[i];
}

PNode BestMatchIndex::FindExact(std::string_view name, uint64_t nameKey) {
  // An upgrade keeps the order of the pantry, so the name sought is most often
  // that of the candidate after the last answer, which then is the answer when
  // no earlier candidate has its name.
  const uint32_t next = lastAnswer_ + 1;
  if (next < candidates_.size() && firstOfName_[next] && alive_[next] &&
      SameName(candidates_[next]->Item->Name, name)) {
    lastAnswer_ = next;
    return candidates_[next];
  }
  PNode exact = nullptr;
  byName_.VisitLive(
      nameKey, [&](uint32_t k) { return alive_[k] != 0; },
      [&](uint32_t k) {
        if (!SameName(candidates_[k]->Item->Name, name)) return false;
        exact = candidates_[k];
        lastAnswer_ = k;
        return true;
      });
  return exact;
}

PNode BestMatchIndex::FirstNamed(std::string_view name, TItemKind kind) {
  PNode found = nullptr;
  byName_.VisitLive(
      NameHash(name, 0), [&](uint32_t k) { return alive_[k] != 0; },
      [&](uint32_t k) {
        const ItemData& item = *candidates_[k]->Item;
        if (item.Kind != kind || !SameName(item.Name, name)) return false;
        found = candidates_[k];
        return true;
      });
  return found;
}

PNode BestMatchIndex::FirstEqual(const ItemData& item, uint64_t valuesKey) {
  PNode found = nullptr;
  byValues_.VisitLive(
      valuesKey, [&](uint32_t k) { return alive_[k] != 0; },
      [&](uint32_t k) {
        if (!ItemsMatch(*candidates_[k]->Item, item)) return false;
        found = candidates_[k];
        return true;
      });
  return found;
}

void BestMatchIndex::PrefetchEqual(uint64_t valuesKey, int stage) const {
  if (stage < 2) {
    byValues_.Prefetch(valuesKey, stage);
    return;
  }
  const uint32_t k = byValues_.FirstBulkValue(valuesKey);
  if (k == UINT32_MAX) return;
  // A candidate gone may have left the tree: its node is not read.
  if (stage == 2)
    __builtin_prefetch(&candidates_[k]);
  else if (stage == 3)
    __builtin_prefetch(candidates_[k]);
  else if (alive_[k])
    PrefetchRecord(candidates_[k]->Item.get());
}

void BestMatchIndex::PrefetchNamed(NamedAhead& ahead, int stage) const {
  const uint64_t key = ahead.nameKey;
  if (stage < 2) {
    byName_.Prefetch(key, stage);
  } else if (stage == 2) {
    byName_.FirstBulkValue(key);  // starts the skips toward the cache
  } else if (stage == 3) {
    ahead.candidate = UINT32_MAX;
    byName_.PeekLive(key, 1, [&](uint32_t c) { ahead.candidate = c; });
    if (ahead.candidate == UINT32_MAX) return;
    __builtin_prefetch(&candidates_[ahead.candidate]);
    __builtin_prefetch(&alive_[ahead.candidate]);
  } else if (stage == 4) {
    // A candidate gone may have left the tree: its node is not read.
    const uint32_t k = ahead.candidate;
    ahead.node = k != UINT32_MAX && alive_[k] ? candidates_[k] : nullptr;
    if (ahead.node) __builtin_prefetch(ahead.node);
  } else if (ahead.node) {
    if (stage == 5)
      PrefetchRecord(ahead.node->Item.get());
    else
      __builtin_prefetch(ahead.node->Item->Name.data());
  }
}

BestMatch BestMatchIndex::Find(std::string_view name) {
  if (!HasWords(name)) return {};
  if (PNode exact = FindExact(name, NameHash(name, 0))) return {exact, true};
  return FindByWords(name);
}

BestMatch BestMatchIndex::Find(std::string_view name, const ItemData& valuesOf) {
  if (!HasWords(name)) return {};
  if (PNode exact = FindExact(name, NameHash(name, 0))) return {exact, true};
  const bool someEqual = byValues_.VisitLive(
      KindlessValueHash(valuesOf), [&](uint32_t k) { return alive_[k] != 0; },
      [&](uint32_t k) { return ValuesEqual(*candidates_[k]->Item, valuesOf); });
  if (!someEqual) return {};
  return FindByWords(name);
}

uint32_t BestMatchIndex::FirstLivePlace(uint32_t w) {
  const std::span<const Place> places = PlacesOf(w);
  uint32_t& gone = placesGone_[w];
  while (gone < places.size() && !alive_[places[gone].second])
    ++gone;
  return gone < places.size() ? gone : kNoHit;
}

BestMatch BestMatchIndex::FindTaken(std::string_view name, const ItemData& valuesOf) {
  return FindTaken(name, valuesOf, NameHash(name, 0));
}

BestMatch BestMatchIndex::FindTaken(std::string_view name, const ItemData& valuesOf,
                                    uint64_t nameKey) {
  if (!HasWords(name)) return {};
  if (PNode exact = FindExact(name, nameKey)) return {exact, true};
  const uint64_t key = KindlessValueHash(valuesOf);
  auto equal = [&](uint32_t k) { return ValuesEqual(*candidates_[k]->Item, valuesOf); };
  // Before the word tables exist, a candidate of equal values must be seen
  // before they are made. Once they exist, the group of the values' key
  // answers: with no candidate left in it there is no match, and the walk
  // below finds none either when none of it has equal values, without
  // reading the candidates' items first.
  if (!wordsBuilt_) {
    if (!byValues_.VisitLive(
            key, [&](uint32_t k) { return alive_[k] != 0; }, equal))
      return {};
    EnsureWords();
  }
  const uint32_t g = GroupOf(key);
  if (g == UINT32_MAX || groupStart_[g] == groupEnd_[g]) return {};
  PrepareSearch(name);
  // The group's best name: the highest score, the earliest on a tie. Its
  // values are compared only once no name outside beats it: when they are
  // not equal (the key's hash met other values), that name beats every name
  // of equal values in the group, so none is taken.
  uint32_t best = kNoHit;
  int64_t bestScore = 0;
  {
    // The group's run, in the candidates' order; the candidates found gone
    // are dropped on the way, the others moved up in their place.
    uint32_t* at = groupStream_.data() + groupStart_[g];
    uint32_t* const end = groupStream_.data() + groupEnd_[g];
    uint32_t* kept = at;
    while (at < end) {
      const uint32_t k = at[0], count = at[1];
      if (!alive_[k]) {
        at += 2 + count;
        continue;
      }
      if (kept != at) std::copy(at, at + 2 + count, kept);
      at += 2 + count;
      const int64_t score = ScoreOfWords(kept + 2, count);
      kept += 2 + count;
      if (score > bestScore) {
        bestScore = score;
        best = k;
      }
    }
    groupEnd_[g] = static_cast<uint32_t>(kept - groupStream_.data());
  }
  // None scores: whatever is best, it is not one of them.
  if (best == kNoHit || Beaten(bestScore, best) || !equal(best)) return {};
  lastAnswer_ = best;
  return {candidates_[best], false};
}

bool BestMatchIndex::Beaten(int64_t score, uint32_t k) {
  auto beats = [&](int64_t s, uint32_t c) { return s > score || (s == score && c < k); };
  if (++seenStamp_ == 0) {  // wrapped: forget every old stamp
    std::fill(seen_.begin(), seen_.end(), 0);
    seenStamp_ = 1;
  }
  auto beatenBy = [&](uint32_t c) {
    if (seen_[c] == seenStamp_ || !alive_[c]) return false;
    seen_[c] = seenStamp_;
    return beats(ScoreOf(c), c);
  };
  // The strongest hit of every list first: most names that win are there.
  for (const HitList& l : lists_) {
    const uint32_t at = FirstLivePlace(l.word);
    if (at == kNoHit) continue;
    const auto [j, c] = PlacesOf(l.word)[at];
    if (beats(terms_[l.search * 4 + static_cast<int>(l.hit)][j], c) || beatenBy(c)) return true;
  }
  // A list's bound counts one occurrence of its word: the names that hold a
  // listed word more than once are weighed apart. Common short words are
  // held twice by many names, so a name is scored only when the bounds of
  // the lists its signature may meet, times its repeats, could reach score.
  std::array<int64_t, 64> boundByBit{};
  for (const HitList& l : lists_)
    boundByBit[l.word % 64] = SaturatingAdd(boundByBit[l.word % 64], l.bound);
  for (const HitList& l : lists_)
    for (const Holder& h : RepeatedIn(l.word))
      if (beats(SignatureBound(h.signature, boundByBit, h.repeats), h.candidate) &&
          beatenBy(h.candidate))
        return true;
  // Every other name gains at most a list's bound from each list it is in.
  // Heaviest lists first: a name in none of the lists from p on, whose bounds
  // add up to less than the score, cannot beat it, so the names of lists 0
  // to p-1 are scored, each list only as far as its places could still lift
  // a name to the score.
  std::sort(lists_.begin(), lists_.end(),
            [](const HitList& a, const HitList& b) { return a.bound > b.bound; });
  longAfter_.assign(lists_.size() + 1, 0);
  for (size_t i = lists_.size(); i-- > 0;)
    longAfter_[i] = SaturatingAdd(longAfter_[i + 1], lists_[i].bound);
  const int64_t all = longAfter_[0];
  for (size_t i = 0; i < lists_.size() && longAfter_[i] >= score; ++i) {
    const HitList& l = lists_[i];
    const int64_t* term = terms_[l.search * 4 + static_cast<int>(l.hit)].data();
    // What the other lists can add at most (all is never too low).
    const int64_t others = all == std::numeric_limits<int64_t>::max() ? all : all - l.bound;
    const std::span<const Place> places = PlacesOf(l.word);
    for (uint32_t at = FirstLivePlace(l.word); at != kNoHit && at < places.size(); ++at) {
      const auto [j, c] = places[at];
      if (SaturatingAdd(term[j], others) < score) break;
      if (beatenBy(c)) return true;
    }
  }
  return false;
}

BestMatch BestMatchIndex::FindByWords(std::string_view name) {
  EnsureWords();
  PrepareSearch(name);
  return Rank();
}

void BestMatchIndex::PrepareSearch(std::string_view name) {
  // Most searches end at the exact lookup, so the words are split only now.
  std::vector<std::string_view>& words = queryWords_;
  SplitWordViews(name, words);

  // Every (search word, candidate word) pair that scores, with the most one
  // candidate can gain from it.
  const MatchWeights weights = WeightsFor(static_cast<int>(words.size()));
  const size_t n = words.size();
  lists_.clear();
  hitPool_.clear();
  if (terms_.size() < 4 * n) terms_.resize(4 * n);
  if (++stamp_ == 0) {  // wrapped: forget every old stamp
    std::fill(wordStamp_.begin(), wordStamp_.end(), 0);
    std::fill(leftOutStamp_.begin(), leftOutStamp_.end(), 0);
    stamp_ = 1;
  }
  for (size_t i = 0; i < n; ++i) {
    const bool oneChar = words[i].size() == 1;
    for (int h = 1; h < 4; ++h)
      for (int j = 0; j < maxWords_; ++j)
        terms_[i * 4 + h][j] =
            MatchTerm(weights, static_cast<int>(i), j, static_cast<WordHit>(h), oneChar);

    upper_.assign(words[i]);
    for (char& c : upper_)
      c = static_cast<char>(cp1250::ToUpper(static_cast<unsigned char>(c)));
    const std::string_view key = upper_;
    // The suffixes that start with the search word: every place where it
    // occurs in a candidate word.
    auto prefix = [this, &key](const Suffix& s) { return SuffixText(s).substr(0, key.size()); };
    const auto first = std::partition_point(suffixes_.begin(), suffixes_.end(),
                                            [&](const Suffix& s) { return prefix(s) < key; });
    const auto last = std::partition_point(first, suffixes_.end(),
                                           [&](const Suffix& s) { return prefix(s) == key; });
    // Each word hit gets one entry for this search word, with its best hit;
    // a word's entries are chained, latest search word first.
    hitWords_.clear();
    for (auto s = first; s != last; ++s) {
      const uint32_t w = s->word;
      WordHit hit = WordHit::Inner;
      if (s->offset == 0)
        hit = wordAt_[w + 1] - wordAt_[w] == key.size() ? WordHit::Whole : WordHit::Start;
      if (wordStamp_[w] != stamp_) {
        wordStamp_[w] = stamp_;
        wordFirstHit_[w] = kNoHit;
      }
      const uint32_t head = wordFirstHit_[w];
      if (head != kNoHit && hitPool_[head].search == i) {
        hitPool_[head].hit = std::max(hitPool_[head].hit, hit);
        continue;
      }
      wordFirstHit_[w] = static_cast<uint32_t>(hitPool_.size());
      hitPool_.push_back({static_cast<uint16_t>(i), hit, head});
      hitWords_.push_back(w);
    }
    for (uint32_t w : hitWords_) {
      const WordHit hit = hitPool_[wordFirstHit_[w]].hit;
      // One occurrence; the names holding w more than once are dealt with
      // apart when this list is left out.
      const int64_t bound = terms_[i * 4 + static_cast<int>(hit)][firstPosition_[w]];
      lists_.push_back({w, static_cast<uint16_t>(i), hit, bound});
    }
  }
}

BestMatch BestMatchIndex::Rank() {
  // Heaviest lists first. Short lists are always added: they cost little and
  // leave less unknown. A long list is left out once the long lists left add
  // up to less than the best score so far: a candidate met in none of the
  // lists added then cannot win or tie.
  std::sort(lists_.begin(), lists_.end(),
            [](const HitList& a, const HitList& b) { return a.bound > b.bound; });
  // longAfter_[k]: the bounds of the long lists from k on, added up
  // (saturating, so never too low).
  EnsureOccurrences();
  auto isLong = [this](const HitList& l) { return OccurrencesOf(l.word).size() > shortList_; };
  longAfter_.assign(lists_.size() + 1, 0);
  for (size_t k = lists_.size(); k-- > 0;)
    longAfter_[k] =
        isLong(lists_[k]) ? SaturatingAdd(longAfter_[k + 1], lists_[k].bound) : longAfter_[k + 1];
  touched_.clear();
  leftOutWords_.clear();
  firstHits_.clear();
  bool merged = false;      // whether firstHits_ went into score_
  int64_t leader = 0;       // the best score so far: a floor under the final best
  int64_t remaining = -1;   // the bounds of the long lists left out; -1 while none is
  uint64_t leftOut = 0;     // the signature bits of their words
  remainingByBit_.fill(0);  // the bounds of the lists left out, per signature bit
  for (size_t k = 0; k < lists_.size(); ++k) {
    const HitList& l = lists_[k];
    if (isLong(l)) {
      if (remaining < 0 && longAfter_[k] < leader) remaining = longAfter_[k];
      if (remaining >= 0) {
        leftOut |= WordBit(l.word);
        int64_t& byBit = remainingByBit_[l.word % 64];
        byBit = SaturatingAdd(byBit, l.bound);
        if (leftOutStamp_[l.word] != stamp_) {
          leftOutStamp_[l.word] = stamp_;
          leftOutWords_.push_back(l.word);
        }
        continue;
      }
    }
    const int64_t* term = terms_[l.search * 4 + static_cast<int>(l.hit)].data();
    const std::span<const Occurrence> list = OccurrencesOf(l.word);
    if (k == 0) {
      // The heaviest list is kept in its own order; the score table is
      // needed only if a second list is walked, which on a large pantry is
      // seldom. A name holding the word twice has adjacent entries.
      for (const Occurrence& o : list) {
        if (!alive_[o.candidate]) continue;
        if (!firstHits_.empty() && firstHits_.back().candidate == o.candidate)
          firstHits_.back().score += term[o.position];
        else
          firstHits_.push_back({o.candidate, o.repeats, term[o.position], o.signature});
        leader = std::max(leader, firstHits_.back().score);
      }
      continue;
    }
    if (!merged) {
      merged = true;
      for (const Hit& h : firstHits_) {
        score_[h.candidate] = h.score;
        touched_.push_back(h.candidate);
      }
    }
    for (const Occurrence& o : list) {
      if (!alive_[o.candidate]) continue;
      int64_t& sc = score_[o.candidate];
      if (sc == 0) touched_.push_back(o.candidate);
      sc += term[o.position];
      leader = std::max(leader, sc);
    }
  }
  const bool partial = remaining >= 0;

  BestMatch best;
  int64_t bestScore = 0;
  uint32_t bestIndex = 0;
  auto offer = [&](uint32_t k, int64_t s) {
    if (s > bestScore || (s == bestScore && s > 0 && k < bestIndex)) {
      bestScore = s;
      bestIndex = k;
      best.node = candidates_[k];
      lastAnswer_ = k;
    }
  };
  // The most the lists left out can add to name k.
  auto gainBound = [&](uint64_t signature, uint8_t repeats) {
    return SignatureBound(signature & leftOut, remainingByBit_, repeats);
  };
  // Names that may hold a word of a list left out wait, with the most they
  // could reach, until every name whose score is already known is offered.
  maybe_.clear();
  auto consider = [&](uint32_t k, int64_t s, uint64_t signature, uint8_t repeats) {
    if (partial) {
      if (SaturatingAdd(s, SaturatingTimes(remaining, repeats)) < leader) return;
      if (signature & leftOut) {
        maybe_.push_back({SaturatingAdd(s, gainBound(signature, repeats)), k});
        return;
      }
    }
    offer(k, s);
  };
  if (merged) {
    for (uint32_t k : touched_) {
      const int64_t s = score_[k];
      score_[k] = 0;
      consider(k, s, signature_[k], repeats_[k]);
    }
  } else if (!partial) {
    for (const Hit& h : firstHits_)
      offer(h.candidate, h.score);
  } else {
    // One list walked: most names tie on it, and which of them wait is as
    // good as random, so no branch chooses: every name is written to maybe_
    // and kept there only if a list left out may lift it, and a name kept is
    // offered with no score, which never wins.
    size_t m = maybe_.size();
    maybe_.resize(m + firstHits_.size());
    for (const Hit& h : firstHits_) {
      if (SaturatingAdd(h.score, SaturatingTimes(remaining, h.repeats)) < leader) continue;
      const bool waits = (h.signature & leftOut) != 0;
      maybe_[m] = {SaturatingAdd(h.score, gainBound(h.signature, h.repeats)), h.candidate};
      m += waits;
      offer(h.candidate, waits ? 0 : h.score);
    }
    maybe_.resize(m);
  }
  // Holders of a left-out word more than once, whether a walked list
  // reached them or not: the bound a name gets here counts no walked list, so
  // it is too low for a name met above, but that name was weighed above with
  // a true bound, and scoring it again changes nothing.
  for (uint32_t w : leftOutWords_)
    for (const Holder& h : RepeatedIn(w))
      if (alive_[h.candidate]) maybe_.push_back({gainBound(h.signature, h.repeats), h.candidate});
  // A name that can no longer beat the best is not scored in full.
  for (const Hope& h : maybe_) {
    if (h.most < bestScore || (h.most == bestScore && h.candidate > bestIndex)) continue;
    offer(h.candidate, ScoreOf(h.candidate));
  }
  return best;
}
