// The same answers as FindBestMatch, for a tree that is searched many times
// while its candidates' names stay as they are (the found pantry during the
// pantry migration, the new pantry during the recipe verification). Candidate
// words are split and upper-cased once; a sorted table of word suffixes finds
// the words that hold a search word; and the hits are added heaviest first,
// stopping once no candidate left out could still reach the leader, so that
// common words and single letters do not cost a walk over every candidate.
// A candidate reached by the lists added is scored again only when its word
// signature says it may hold a word of a list left out, and then only while
// the bounds of those lists, times the most often one word occurs in its
// name, could still lift it to the best so far. Names that hold a word of a
// list left out more than once are weighed the same way even when no list
// added reached them, since a bound counts one occurrence.
//
// The word tables are made by the first search that needs them: most
// searches end at an equal name, or find no candidate of equal values.
//
// The index keeps node addresses: nodes may leave the tree only after Forget;
// nodes added to the tree after construction are not seen.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/TTreeAO.h"
#include "tree/FindBestMatch.h"
#include "tree/HashIndex.h"

class BestMatchIndex {
 public:
  // Lists of at most shortList hits are always added in full; small trees in
  // tests use 0 so that every list can be left out.
  explicit BestMatchIndex(const TTreeAO& tree, size_t shortList = 32);
  BestMatchIndex(const BestMatchIndex&) = delete;
  BestMatchIndex& operator=(const BestMatchIndex&) = delete;

  BestMatch Find(std::string_view name);
  // The same, except that with no exact match a best match is sought only
  // when some candidate's values equal those of valuesOf (ValuesEqual); when
  // none does, no match is given. For callers that take a match that is not
  // exact only on equal values: they take the same matches, and the word by
  // word search is spared whenever it could not give one.
  BestMatch Find(std::string_view name, const ItemData& valuesOf);
  // What such a caller takes: the exact match as Find gives it; otherwise the
  // best match when its values equal those of valuesOf (ValuesEqual), and
  // none when they do not. Only the candidates whose values hash alike are
  // scored in full, and the values of one of them at most are compared; the
  // word by word search runs only when no quick look at the strongest hits
  // finds a name that beats the best of them, so that many names sharing a
  // common word do not cost a walk over all of them.
  BestMatch FindTaken(std::string_view name, const ItemData& valuesOf);
  // The same, nameKey being NameHash(name, 0), for a caller that has hashed
  // the name already (to fetch ahead with PrefetchNamed).
  BestMatch FindTaken(std::string_view name, const ItemData& valuesOf, uint64_t nameKey);
  // Starts bringing what the exact lookup of a name reads toward the cache,
  // for a caller that knows its next searches: ahead starts as
  // {NameHash(name, 0)} and goes through stages 0 to kNamedStages - 1, each
  // some searches after the one before: the bucket, its first entry, the
  // skips, the first live entry's place, its node, item and name. A hint
  // only: the lookup itself reads everything again.
  struct NamedAhead {
    uint64_t nameKey = 0;
    uint32_t candidate = UINT32_MAX;  // the first live one of the key, from stage 3
    PNode node = nullptr;             // its node, from stage 4
  };
  static constexpr int kNamedStages = 7;
  void PrefetchNamed(NamedAhead& ahead, int stage) const;
  // The first candidate still in the tree, in tree order, of that kind whose
  // name equals name; null when there is none.
  PNode FirstNamed(std::string_view name, TItemKind kind);
  // The first candidate still in the tree, in tree order, whose item
  // ItemsMatch item (FindEqual over the tree, for an item of a candidate's
  // kind); valuesKey is KindlessValueHash(item).
  PNode FirstEqual(const ItemData& item, uint64_t valuesKey);
  // Starts bringing what FirstEqual of valuesKey reads toward the cache, for
  // a caller that knows its next searches; in stages 0 to 4, each some
  // searches after the one before: the bucket, its first entry, that
  // entry's place, its node, the node's item. A hint only.
  void PrefetchEqual(uint64_t valuesKey, int stage) const;
  // node and everything below it are about to leave the tree.
  void Forget(PNode node);
  // Builds now the word tables that the word by word search would build at
  // its first use, for a caller that would rather pay for them while it
  // prepares than at a user's first click.
  void PrepareWords() { EnsureWords(); }

 private:
  // The candidate's signature and repeat count are copied in, so that a
  // walk along the list does not look them up name by name.
  struct Occurrence {
    uint32_t candidate;
    uint16_t position;  // word index j in the candidate's name
    uint8_t repeats;
    uint64_t signature;
  };
  struct Suffix {
    uint32_t word;
    uint32_t offset;
  };
  // The occurrences of one candidate word hit by one search word.
  struct HitList {
    uint32_t word;
    uint16_t search;  // i
    WordHit hit;
    int64_t bound;  // no candidate gains more from this list
  };

  std::string_view SuffixText(const Suffix& s) const { return Word(s.word).substr(s.offset); }
  // A word's bit in a signature.
  static uint64_t WordBit(uint32_t word) { return uint64_t{1} << (word % 64); }
  // One search word's hit on one candidate word, chained per word.
  struct PoolHit {
    uint16_t search;
    WordHit hit;
    uint32_t next;
  };
  static constexpr uint32_t kNoHit = UINT32_MAX;

  PNode FindExact(std::string_view name, uint64_t nameKey);
  BestMatch FindByWords(std::string_view name);
  void EnsureWords();
  void EnsureOccurrences();
  // Splits name and lists the hits of its words (lists_), ready for ScoreOf
  // and Rank.
  void PrepareSearch(std::string_view name);
  // The best match over the lists of the search prepared.
  BestMatch Rank();
  // Whether a candidate still in the tree outscores score, or ties with it
  // and comes before candidate k, in the search prepared.
  bool Beaten(int64_t score, uint32_t k);
  // The first occurrence of word w, by place in the name and then by
  // candidate, whose candidate is still in the tree; kNoHit when none is.
  uint32_t FirstLivePlace(uint32_t w);
  // The exact score of candidate k from its own words and this search's hits.
  int64_t ScoreOf(uint32_t k) const {
    return ScoreOfWords(wordIds_.data() + wordStart_[k], wordStart_[k + 1] - wordStart_[k]);
  }
  // The same from a name's words, count of them, in their order.
  int64_t ScoreOfWords(const uint32_t* words, uint32_t count) const;

  size_t shortList_;
  std::vector<PNode> candidates_;  // tree order
  std::vector<uint8_t> alive_;
  std::vector<std::pair<PNode, uint32_t>> byNode_;  // sorted by node; made when first needed
  uint32_t lastAnswer_ = UINT32_MAX;                // the candidate Find gave last
  // Per candidate: no earlier candidate has its name hash, so none has its name.
  std::vector<uint8_t> firstOfName_;
  HashIndex byName_;                 // NameHash -> candidates
  HashIndex byValues_;               // KindlessValueHash -> candidates
  std::vector<uint64_t> valueKeys_;  // per candidate: its KindlessValueHash
  std::vector<uint32_t> wordStart_;  // candidate k's words: wordIds_[wordStart_[k]..[k+1])
  std::vector<uint32_t> wordIds_;
  int maxWords_ = 0;  // the most words of one candidate name
  // The distinct candidate words, upper-cased, one after the other in one
  // buffer: word w is wordText_[wordAt_[w]..wordAt_[w + 1]).
  std::string wordText_;
  std::vector<uint32_t> wordAt_ = std::vector<uint32_t>(1, 0);
  uint32_t WordCount() const { return static_cast<uint32_t>(wordAt_.size()) - 1; }
  std::string_view Word(uint32_t w) const {
    return {wordText_.data() + wordAt_[w], wordAt_[w + 1] - wordAt_[w]};
  }
  // Per word: its occurrences, in the order of the candidates; word w's are
  // occurrences_[occurrenceStart_[w]..[w+1]), one array for all words. Only
  // the word by word search walks them, and makes them when first needed.
  std::vector<uint32_t> occurrenceStart_;
  std::vector<Occurrence> occurrences_;
  std::span<const Occurrence> OccurrencesOf(uint32_t w) const {
    return {occurrences_.data() + occurrenceStart_[w],
            occurrences_.data() + occurrenceStart_[w + 1]};
  }
  std::vector<uint32_t> firstPosition_;  // per word: the smallest j it occurs at
  bool wordsBuilt_ = false;
  // Per word: its occurrences by place j, then by candidate, as j and
  // candidate, where OccurrencesOf has them; and how many at the front
  // belong to candidates gone.
  using Place = std::pair<uint16_t, uint32_t>;
  std::vector<Place> byPlace_;
  std::span<const Place> PlacesOf(uint32_t w) const {
    return {byPlace_.data() + occurrenceStart_[w], byPlace_.data() + occurrenceStart_[w + 1]};
  }
  std::vector<uint32_t> placesGone_;
  std::vector<uint32_t> seen_;  // per candidate: the search of Beaten that scored it
  uint32_t seenStamp_ = 0;
  // Per word: the candidates that hold it more than once. A list's bound
  // counts one occurrence; these are weighed apart when it is left out.
  struct Holder {
    uint32_t candidate;
    uint8_t repeats;
    uint64_t signature;
  };
  // Word w's are repeated_[repeatedStart_[w]..[w + 1]), in the candidates'
  // order.
  std::vector<uint32_t> repeatedStart_;
  std::vector<Holder> repeated_;
  std::span<const Holder> RepeatedIn(uint32_t w) const {
    return {repeated_.data() + repeatedStart_[w], repeated_.data() + repeatedStart_[w + 1]};
  }
  std::vector<uint64_t> signature_;  // per candidate: one bit per word, modulo 64
  // The candidates by KindlessValueHash, each key's together in one run of
  // groupStream_ (from groupStart_[g] to groupEnd_[g]), in the candidates'
  // order: each as its number, its count of words and those words. Many
  // items share values, and scoring them all is then a walk along one run
  // of memory. A candidate found gone is dropped from its run.
  std::vector<uint32_t> groupStream_;
  std::vector<uint32_t> groupStart_, groupEnd_;
  // Per key, its group; made with the word tables.
  struct GroupTable {
    std::vector<uint64_t> keys;
    std::vector<uint32_t> groups;  // UINT32_MAX: the slot is free
  } groupOf_;
  uint32_t GroupOf(uint64_t key) const;
  std::vector<uint8_t> repeats_;  // per candidate: the most times one word occurs
  std::vector<Suffix> suffixes_;  // every suffix of every word, sorted

  // Scratch space of Find, kept to avoid allocations.
  std::vector<std::string_view> queryWords_;
  std::string upper_;
  std::vector<int64_t> score_;
  std::vector<uint32_t> touched_;
  struct Hit {
    uint32_t candidate;
    uint8_t repeats;
    int64_t score;
    uint64_t signature;
  };
  std::vector<Hit> firstHits_;  // the heaviest list's names, with what it gives them
  std::vector<HitList> lists_;
  std::vector<int64_t> longAfter_;
  std::vector<PoolHit> hitPool_;
  std::vector<uint32_t> wordStamp_;     // per word: the search that last hit it
  std::vector<uint32_t> wordFirstHit_;  // per word: its latest entry in hitPool_
  std::vector<uint32_t> hitWords_;
  std::vector<uint32_t> leftOutWords_;  // the words of the lists left out, once each
  std::vector<uint32_t> leftOutStamp_;  // per word: the search that left it out
  uint32_t stamp_ = 0;
  std::vector<std::array<int64_t, kMaxWords>> terms_;  // per (i, hit): the term at each j
  std::array<int64_t, 64> remainingByBit_{};
  struct Hope {
    int64_t most;  // the highest score the name can have
    uint32_t candidate;
  };
  std::vector<Hope> maybe_;  // names to score in full, if still needed
};
