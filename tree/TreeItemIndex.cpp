#include "tree/TreeItemIndex.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/Cp1250.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"
#include "tree/RecipeTotals.h"

// Why the exactness flags of the composites can be kept without counting:
// after the first full recomputation, a composite the recomputation reaches
// keeps a flag only while every child has it at every recomputation (an
// Amount of 0 sets all three again each time). So a composite loses a flag
// for good the first time a child is inexact, and nothing else ever changes
// it; a part that turns inexact only has to tell the composites above it, once
// per flag.

namespace {

bool& FlagOf(ItemData& item, int k) {
  return k == 0 ? item.FibreExact : k == 1 ? item.CholesterolExact : item.TyrosineExact;
}
bool FlagOf(const ItemData& item, int k) {
  return k == 0 ? item.FibreExact : k == 1 ? item.CholesterolExact : item.TyrosineExact;
}

// TakeItemData without telling the tree of the item: the caller tells it once
// for a whole run of writes (NoteWrites), where each write would otherwise
// look its tree up, climbing to the root.
void TakeQuietly(ItemData& to, const ItemData& from) {
  NodeData* const node = to.Owner.node;
  to.Owner.node = nullptr;
  TakeItemData(to, from);
  to.Owner.node = node;
}

}  // namespace

TreeItemIndex::TreeItemIndex(TTreeAO& tree, bool deferParts) : tree_(tree), defer_(deferParts) {
  if (!tree.Root) return;
  const auto nodes = static_cast<size_t>(std::max(tree.GetCount() - 1, 0));
  slots_.reserve(nodes);
  // The keys every use needs are hashed in this walk, while each item is at
  // hand: a large tree does not fit in the caches, and a later walk would
  // read it again. Parts are looked up by value, and an index that follows
  // replacements finds copies by both keys.
  for (PNode n = tree.Root->FirstChild; n; n = tree.GetNext(n)) {
    const ItemData& item = *n->Item;
    Slot& slot = slots_.emplace_back();
    slot.node = n;
    slot.link = static_cast<uint32_t>(slots_.size() - 1);
    slot.isPart = !IsComposite(item);
    if (slot.isPart) {
      slot.valueKey = ValueHash(item);
      slot.keysKnown |= 2;
    }
    if (defer_) {
      slot.nameKey = NameHash(item.Name, item.Kind);
      slot.keysKnown |= 1;
    }
  }
}

TreeItemIndex::~TreeItemIndex() {
  Flush();
}

uint32_t TreeItemIndex::ClassOf(uint32_t p) const {
  while (slots_[p].link != p) {
    slots_[p].link = slots_[slots_[p].link].link;
    p = slots_[p].link;
  }
  return p;
}

TreeItemIndex::Class TreeItemIndex::OwnClass(uint32_t id) {
  Class c;
  c.head = c.tail = c.minPos = c.rep = id;
  c.pendingHead.fill(id);
  c.pendingTail.fill(id);
  return c;
}

TreeItemIndex::Class TreeItemIndex::RecordOrOwn(uint32_t id) const {
  return recordOf_[id] == kNone ? OwnClass(id) : records_[recordOf_[id]];
}

TreeItemIndex::Class& TreeItemIndex::MakeRecord(uint32_t id) {
  if (recordOf_[id] == kNone) {
    recordOf_[id] = static_cast<uint32_t>(records_.size());
    records_.push_back(OwnClass(id));
  }
  return records_[recordOf_[id]];
}

uint32_t TreeItemIndex::SizeOf(uint32_t id) const {
  return recordOf_[id] == kNone ? 1 : records_[recordOf_[id]].size;
}

const ItemData& TreeItemIndex::DataOf(uint32_t p) const {
  if (!classesBuilt_ || !slots_[p].isPart) return *slots_[p].node->Item;
  const uint32_t c = ClassOf(p);
  return *slots_[slots_[c].changed ? Record(c).rep : c].node->Item;
}

void TreeItemIndex::Materialize(uint32_t p) const {
  if (!defer_ || !classesBuilt_ || !slots_[p].isPart) return;
  const uint32_t id = ClassOf(p);
  if (!slots_[id].changed) return;
  const Class& c = Record(id);
  if (slots_[id].dirty && p != c.rep) {
    TakeQuietly(*slots_[p].node->Item, *slots_[c.rep].node->Item);
    NoteWrites();
  }
}

void TreeItemIndex::NoteWrites() const {
  tree_.NoteRecordsEdited();
}

// The keys of a node as the lookups are made: those of its class once that
// has changed, else those of its own item, hashed once for all lookups.
uint64_t TreeItemIndex::NameKeyOf(uint32_t p) const {
  if (classesBuilt_ && slots_[p].isPart) {
    const uint32_t c = ClassOf(p);
    if (slots_[c].changed) return Record(c).nameKey;
  }
  if (!(slots_[p].keysKnown & 1)) {
    const ItemData& item = *slots_[p].node->Item;
    slots_[p].nameKey = NameHash(item.Name, item.Kind);
    slots_[p].keysKnown |= 1;
  }
  return slots_[p].nameKey;
}

uint64_t TreeItemIndex::ValueKeyOf(uint32_t p) const {
  if (classesBuilt_ && slots_[p].isPart) {
    const uint32_t c = ClassOf(p);
    if (slots_[c].changed) return Record(c).valueKey;
  }
  if (!(slots_[p].keysKnown & 2)) {
    slots_[p].valueKey = ValueHash(*slots_[p].node->Item);
    slots_[p].keysKnown |= 2;
  }
  return slots_[p].valueKey;
}

void TreeItemIndex::EnsureValues() {
  if (valuesBuilt_) return;
  valuesBuilt_ = true;
  byValues_.Reserve(slots_.size());
  for (uint32_t p = 0; p < slots_.size(); ++p)
    if (slots_[p].isPart) byValues_.AddBulk(ValueKeyOf(p), p);
  byValues_.Seal();
}

void TreeItemIndex::EnsureNames() const {
  if (namesBuilt_) return;
  namesBuilt_ = true;
  byName_.Reserve(slots_.size());
  for (uint32_t p = 0; p < slots_.size(); ++p)
    byName_.AddBulk(NameKeyOf(p), p);
  byName_.Seal();
}

void TreeItemIndex::EnsureCopies() {
  if (copiesBuilt_) return;
  copiesBuilt_ = true;
  // Made before any class changes: a position stands for its own class.
  byCopy_.Reserve(slots_.size());
  for (uint32_t p = 0; p < slots_.size(); ++p)
    if (slots_[p].isPart) byCopy_.AddBulk(CopyHash(ValueKeyOf(p), NameKeyOf(p)), p);
  byCopy_.Seal();
}

void TreeItemIndex::EnsureClasses() {
  if (classesBuilt_) return;
  classesBuilt_ = true;
  const auto n = static_cast<uint32_t>(slots_.size());
  recordOf_.assign(n, kNone);
  records_.clear();
  nextMember_.assign(n, kNone);
  for (auto& next : pendingNext_)
    next.assign(n, kNone);
  for (uint32_t p = 0; p < n; ++p) {
    slots_[p].link = p;
    slots_[p].changed = 0;
    slots_[p].dirty = 0;
  }
  seenRun_.assign(n, 0);
  run_ = 0;

  // The nodes on the way from the root to the last one visited; in tree order
  // a node's parent is always among them.
  parent_.resize(n);
  reached_.assign(n, 0);
  std::vector<std::pair<PNode, uint32_t>> path{{tree_.Root, n}};
  for (uint32_t p = 0; p < n; ++p) {
    while (path.size() > 1 && path.back().first != slots_[p].node->Parent)
      path.pop_back();
    const uint32_t parent = path.back().second;
    parent_[p] = parent;
    reached_[p] = !slots_[p].isPart && (parent == n || reached_[parent]);
    path.emplace_back(slots_[p].node, p);
  }
}

template <typename KeyOf, typename Matches>
uint32_t TreeItemIndex::FirstOf(HashIndex& index, uint64_t key, KeyOf keyOf,
                                Matches matches) const {
  // A position counts while its class has the key: a class indexed when it
  // was made keeps its first key until it changes, one that changed has the
  // key it was added under last.
  auto live = [&](uint32_t p) {
    if (!classesBuilt_ || !slots_[p].isPart) return true;
    const uint32_t c = ClassOf(p);
    return !slots_[c].changed || keyOf(Record(c)) == key;
  };
  uint32_t best = kNone;
  index.VisitLive(key, live, [&](uint32_t p) {
    if (!matches(DataOf(p))) return false;
    best = p;
    return true;
  });
  return best;
}

PNode TreeItemIndex::FindEqual(const ItemData& item) {
  if (IsComposite(item)) {  // composites are not indexed: their values may be pending
    Flush();
    return ::FindEqual(tree_, item);
  }
  EnsureValues();
  const uint32_t p = FirstOf(
      byValues_, ValueHash(item), [](const Class& c) { return c.valueKey; },
      [&](const ItemData& d) { return ItemsMatch(d, item); });
  if (p == kNone) return nullptr;
  Materialize(p);
  return slots_[p].node;
}

PNode TreeItemIndex::FindByNameKind(std::string_view name, TItemKind kind) const {
  return FindByNameKey(name, kind, NameHash(name, kind));
}

uint32_t TreeItemIndex::NamedPosition(std::string_view name, TItemKind kind, uint64_t key) const {
  EnsureNames();
  const uint32_t p = FirstOf(
      byName_, key, [](const Class& c) { return c.nameKey; },
      [&](const ItemData& d) { return d.Kind == kind && SameName(d.Name, name); });
  if (p != kNone) Materialize(p);
  return p;
}

PNode TreeItemIndex::FindByNameKey(std::string_view name, TItemKind kind, uint64_t key) const {
  const uint32_t p = NamedPosition(name, kind, key);
  return p == kNone ? nullptr : slots_[p].node;
}

void TreeItemIndex::Prefetch(Lookahead& a, int stage) const {
  EnsureNames();
  if (stage < 2) {
    byName_.Prefetch(a.nameKey, stage);
    return;
  }
  // Each stage reads only what the one before brought in: a read that
  // misses here would stall the caller as the lookup itself would.
  if (stage == 2) {
    a.first = byName_.FirstBulkValue(a.nameKey);
    if (a.first != kNone) __builtin_prefetch(&slots_[a.first]);
    return;
  }
  if (a.first == kNone) return;
  // The first entry is most often the node a replacement takes, and its
  // copies are sought under its copy key: what that search reads comes next.
  const Slot& slot = slots_[a.first];
  if (stage == 3) {
    __builtin_prefetch(slot.node);
    a.copyKnown = copiesBuilt_ && slot.isPart && (slot.keysKnown & 2);
    if (a.copyKnown) {
      a.copyKey = CopyHash(slot.valueKey, a.nameKey);
      byCopy_.Prefetch(a.copyKey, 0);
    }
  } else if (stage == 4) {
    PrefetchRecord(slot.node->Item.get());
    if (classesBuilt_) {
      __builtin_prefetch(&recordOf_[a.first]);
      __builtin_prefetch(&seenRun_[a.first]);
    }
    if (a.copyKnown) byCopy_.Prefetch(a.copyKey, 1);
  } else {
    __builtin_prefetch(slot.node->Item->Name.data());
    if (a.copyKnown) byCopy_.FirstBulkValue(a.copyKey);
  }
}

void TreeItemIndex::Reset() {
  for (uint32_t p = 0; p < slots_.size(); ++p)  // a replacement may have changed kinds
    slots_[p].isPart = !IsComposite(*slots_[p].node->Item);
  byValues_.Clear();
  byName_.Clear();
  byCopy_.Clear();
  valuesBuilt_ = namesBuilt_ = copiesBuilt_ = classesBuilt_ = false;
  dirtyClasses_.clear();
  for (Slot& slot : slots_)
    slot.keysKnown = 0;
}

bool TreeItemIndex::SlowReplace(const ItemData& oldItem, const ItemData& newItem) {
  Flush();
  if (!::ReplaceItem(tree_, oldItem, newItem)) return false;
  recomputedOnce_ = true;
  Reset();
  return true;
}

void TreeItemIndex::Merge(uint32_t into, uint32_t from) {
  const Class b = RecordOrOwn(from);
  Class& a = MakeRecord(into);
  slots_[from].link = into;
  a.size += b.size;
  nextMember_[a.tail] = b.head;
  a.tail = b.tail;
  for (int k = 0; k < 3; ++k) {
    if (b.pendingHead[k] == kNone) continue;
    if (a.pendingHead[k] == kNone)
      a.pendingHead[k] = b.pendingHead[k];
    else
      pendingNext_[k][a.pendingTail[k]] = b.pendingHead[k];
    a.pendingTail[k] = b.pendingTail[k];
  }
  a.minPos = std::min(a.minPos, b.minPos);
  if (slots_[from].dirty && !slots_[into].dirty) {
    slots_[into].dirty = 1;
    dirtyClasses_.push_back(into);
  }
}

void TreeItemIndex::PropagateInexact(uint32_t p, int k) {
  const auto root = static_cast<uint32_t>(slots_.size());
  for (uint32_t pos = parent_[p];; pos = parent_[pos]) {
    if (pos != root && !reached_[pos]) return;
    ItemData& item = *(pos == root ? tree_.Root : slots_[pos].node)->Item;
    if (item.Amount == 0) return;  // it has all three flags after every recomputation
    bool& flag = FlagOf(item, k);
    if (!flag) return;  // and so has every composite above that counts
    flag = false;
    if (pos == root) return;
  }
}

bool TreeItemIndex::ReplaceItem(const ItemData& oldItem, const ItemData& newItem) {
  // Replacing a composite, or by one, changes the shape of what is indexed.
  if (IsComposite(oldItem) || IsComposite(newItem)) return SlowReplace(oldItem, newItem);
  ItemKeys newKeys;
  return ReplaceKeyed(oldItem, NameHash(oldItem.Name, oldItem.Kind), ValueHash(oldItem), newItem,
                      newKeys);
}

bool TreeItemIndex::ReplaceNamed(std::string_view name, TItemKind kind, uint64_t nameKey,
                                 const ItemData& newItem, ItemKeys& newKeys) {
  const uint32_t p = NamedPosition(name, kind, nameKey);
  if (p == kNone) return false;
  const ItemData& oldItem = *slots_[p].node->Item;
  if (IsComposite(oldItem) || IsComposite(newItem)) return SlowReplace(oldItem, newItem);
  // The node's name is name under name equality, and of its kind: its name
  // key is nameKey. Its value key is that of its class, or of its own item.
  return ReplaceKeyed(oldItem, nameKey, ValueKeyOf(p), newItem, newKeys);
}

bool TreeItemIndex::ReplaceKeyed(const ItemData& oldItem, uint64_t oldNameKey, uint64_t oldValueKey,
                                 const ItemData& newItem, ItemKeys& newKeys) {
  EnsureCopies();
  EnsureClasses();
  // Nothing changes while the copies are sought, so oldItem is read as it is;
  // most searches find none, and then nothing is copied.
  const uint64_t key = CopyHash(oldValueKey, oldNameKey);
  if (++run_ == 0) {  // the run numbers wrapped: forget every mark
    std::fill(seenRun_.begin(), seenRun_.end(), 0);
    run_ = 1;
  }
  found_.clear();
  auto take = [&](uint32_t c) {
    if (seenRun_[c] == run_) return;
    const ItemData& d = DataOf(c);  // IsCopyOf, the names compared the quick way
    if (!ItemsMatch(d, oldItem) || !SameName(d.Name, oldItem.Name)) return;
    seenRun_[c] = run_;
    found_.push_back(c);
  };
  // Many copies under one key (a line used in many recipes, one name in
  // many letter cases) lie far apart, and each check reads a slot, a node and
  // an item in turn: for more than a few, all of them are fetched together,
  // a step at a time, before the visit.
  constexpr size_t kPeek = 64;
  uint32_t peeked[kPeek];
  size_t count = 0;
  byCopy_.PeekLive(key, kPeek, [&](uint32_t c) { peeked[count++] = c; });
  if (count > 2) {
    for (size_t i = 0; i < count; ++i)
      __builtin_prefetch(&slots_[peeked[i]]);
    for (size_t i = 0; i < count; ++i)
      __builtin_prefetch(slots_[peeked[i]].node);
    for (size_t i = 0; i < count; ++i)
      PrefetchRecord(slots_[peeked[i]].node->Item.get());
  }
  // A class is indexed under its id while it lives and keeps the key.
  byCopy_.VisitLive(
      key,
      [&](uint32_t c) {
        return slots_[c].link == c &&
               (!slots_[c].changed || CopyHash(Record(c).valueKey, Record(c).nameKey) == key);
      },
      [&](uint32_t c) {
        take(c);
        return false;
      });
  if (found_.empty()) return false;

  // newItem is read as it is: it may be an item of this tree, but only parts
  // of the classes found are written (a part that is newItem takes its own
  // data again) and the composites above them.
  const ItemData& after = newItem;
  // Every class found has oldItem's keys: IsCopyOf implies equal hashes.
  uint32_t into = found_[0];
  for (uint32_t c : found_)
    if (SizeOf(c) > SizeOf(into)) into = c;
  for (uint32_t c : found_)
    if (c != into) Merge(into, c);
  Class& cls = MakeRecord(into);

  if (!defer_ || !recomputedOnce_) {
    for (uint32_t m = cls.head; m != kNone; m = nextMember_[m])
      TakeQuietly(*slots_[m].node->Item, after);
    slots_[into].dirty = 0;  // a stale entry in dirtyClasses_ is passed over
  } else {
    TakeQuietly(*slots_[cls.rep].node->Item, after);
    if (!slots_[into].dirty) {
      slots_[into].dirty = 1;
      dirtyClasses_.push_back(into);
    }
  }

  NoteWrites();
  slots_[into].changed = 1;
  if (!newKeys.known) {
    newKeys.name = NameHash(after.Name, after.Kind);
    newKeys.value = ValueHash(after);
    newKeys.known = true;
  }
  cls.nameKey = newKeys.name;
  cls.valueKey = newKeys.value;
  // Under a new key the class is found by its id, and by its first position.
  // Under the same key it is found as before: the first position of every
  // class merged into it was there already, and counts while the key holds.
  const uint64_t copyKey = CopyHash(cls.valueKey, cls.nameKey);
  if (copyKey != key) byCopy_.Add(copyKey, into);
  if (namesBuilt_ && cls.nameKey != oldNameKey) byName_.Add(cls.nameKey, cls.minPos);
  if (valuesBuilt_ && cls.valueKey != oldValueKey) byValues_.Add(cls.valueKey, cls.minPos);

  if (!recomputedOnce_) {
    RecomputeTotals(tree_.Root);
    recomputedOnce_ = true;
    return true;
  }
  for (int k = 0; k < 3; ++k) {
    if (FlagOf(after, k)) continue;
    for (uint32_t m = cls.pendingHead[k]; m != kNone; m = pendingNext_[k][m])
      PropagateInexact(m, k);
    cls.pendingHead[k] = cls.pendingTail[k] = kNone;
  }
  valuesPending_ = true;
  return true;
}

void TreeItemIndex::Flush() {
  if (classesBuilt_ && !dirtyClasses_.empty()) {
    NoteWrites();
    // The parts of a large cookbook lie far apart, and each write waits for
    // its part's slot, node and item in turn: the writes go through a short
    // queue, each part's reads started a few writes ahead. The order of the
    // writes does not matter, as each reads its class's rep, never written.
    constexpr uint32_t kQueue = 16, kStep = 4;
    std::array<std::pair<uint32_t, uint32_t>, kQueue> queue;  // part, rep
    uint32_t queued = 0;
    auto write = [&](uint32_t j) {
      const auto [m, rep] = queue[j % kQueue];
      TakeQuietly(*slots_[m].node->Item, *slots_[rep].node->Item);
    };
    for (uint32_t c : dirtyClasses_) {
      if (slots_[c].link != c || !slots_[c].dirty) continue;  // merged since, or written already
      const Class& cls = Record(c);
      for (uint32_t m = cls.head; m != kNone; m = nextMember_[m]) {
        if (m == cls.rep) continue;
        const uint32_t j = queued++;
        queue[j % kQueue] = {m, cls.rep};
        __builtin_prefetch(&slots_[m]);
        if (j >= kStep) __builtin_prefetch(slots_[queue[(j - kStep) % kQueue].first].node);
        if (j >= 2 * kStep)
          PrefetchRecord(slots_[queue[(j - 2 * kStep) % kQueue].first].node->Item.get());
        if (j >= 3 * kStep) write(j - 3 * kStep);
      }
      slots_[c].dirty = 0;
    }
    for (uint32_t j = queued < 3 * kStep ? 0 : queued - 3 * kStep; j < queued; ++j)
      write(j);
    dirtyClasses_.clear();
  }
  if (!valuesPending_) return;
  RecomputeValues(tree_.Root);
  valuesPending_ = false;
}
