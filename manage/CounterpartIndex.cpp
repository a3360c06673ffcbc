#include "manage/CounterpartIndex.h"

#include <algorithm>

#include "data/Cp1250.h"
#include "tree/BestMatchIndex.h"

bool ComesBefore(PNode a, PNode b) {
  if (a == b) return false;
  int da = NodeDepth(a), db = NodeDepth(b);
  PNode x = a, y = b;
  for (; db > da; --db)
    y = y->Parent;
  if (x == y) return true;  // a is an ancestor of b
  for (; da > db; --da)
    x = x->Parent;
  if (x == y) return false;  // b is an ancestor of a
  while (x->Parent != y->Parent) {
    x = x->Parent;
    y = y->Parent;
  }
  for (PNode s = x->Next; s != nullptr; s = s->Next) {
    if (s == y) return true;
  }
  return false;
}

CounterpartIndex::CounterpartIndex() = default;
CounterpartIndex::~CounterpartIndex() = default;

bool CounterpartIndex::Current(const TTreeAO* pantry) const {
  return index_ != nullptr && !stale_ && tree_ == pantry && pantry != nullptr &&
         at_ == pantry->ShapeEdits();
}

void CounterpartIndex::Ready(const TTreeAO& pantry) {
  if (Current(&pantry)) return;
  index_ = std::make_unique<BestMatchIndex>(pantry);
  tree_ = &pantry;
  at_ = pantry.ShapeEdits();
  stale_ = false;
  ++builds_;
  added_.clear();
}

void CounterpartIndex::PrepareWords() {
  if (index_) index_->PrepareWords();
}

void CounterpartIndex::Reset() {
  index_.reset();
  tree_ = nullptr;
  added_.clear();
}

BestMatch CounterpartIndex::Find(std::string_view name) {
  if (!index_) return {};
  BestMatch best = index_->Find(name);
  if (added_.empty() || !HasWords(name)) return best;
  // As FindBestMatch over the whole pantry: the first equal name in tree
  // order, else the highest score above 0, the earlier node on a tie.
  int64_t bestScore =
      best.node != nullptr && !best.exact ? NameScore(name, best.node->Item->Name) : 0;
  for (PNode n : added_) {
    const std::string& candidate = n->Item->Name;
    if (cp1250::NamesEqual(candidate, name)) {
      if (!best.exact || ComesBefore(n, best.node)) best = {n, true};
      continue;
    }
    if (best.exact) continue;
    const int64_t score = NameScore(name, candidate);
    if (score <= 0) continue;
    if (score > bestScore || (score == bestScore && ComesBefore(n, best.node))) {
      best = {n, false};
      bestScore = score;
    }
  }
  return best;
}

CounterpartIndex::Edit::Edit(CounterpartIndex& owner, const TTreeAO* pantry)
    : owner_(owner), pantry_(pantry), tracking_(owner.Current(pantry)), build_(owner.builds_) {}

CounterpartIndex::Edit::~Edit() {
  if (Tracking() && !owner_.stale_) owner_.at_ = pantry_->ShapeEdits();
}

bool CounterpartIndex::Edit::Tracking() {
  if (tracking_ && (owner_.builds_ != build_ || owner_.tree_ != pantry_ || !owner_.index_)) {
    owner_.stale_ = true;
    tracking_ = false;
  }
  return tracking_;
}

void CounterpartIndex::Edit::Added(PNode node) {
  if (!Tracking() || node == nullptr) return;
  ForSubtree(node, [&](PNode n) {
    if (IsMatchCandidate(n->Item->Kind)) owner_.added_.push_back(n);
  });
  if (owner_.added_.size() > kMaxAdded) owner_.stale_ = true;
}

void CounterpartIndex::Edit::Leaving(PNode node) {
  if (!Tracking() || node == nullptr) return;
  // Nodes that entered since the index was made leave the side list; only a
  // candidate the index holds makes it forget (its first forgetting sorts
  // the candidates by node).
  auto& added = owner_.added_;
  bool indexed = false;
  ForSubtree(node, [&](PNode n) {
    if (!IsMatchCandidate(n->Item->Kind)) return;
    auto it = std::find(added.begin(), added.end(), n);
    if (it != added.end())
      added.erase(it);
    else
      indexed = true;
  });
  if (indexed) owner_.index_->Forget(node);
}
