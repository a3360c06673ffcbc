#include "manage/BookIndex.h"

#include <algorithm>
#include <unordered_set>

#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"
#include "tree/RecipeTotals.h"

namespace {

// Whether a full recomputation from root reaches node: root always, below
// it a composite with only composites between it and root.
bool Reached(PNode node, PNode root) {
  for (PNode n = node; n != root; n = n->Parent) {
    if (n == nullptr || !IsComposite(*n->Item)) return false;
  }
  return true;
}

}  // namespace

bool BookIndex::Current(const TTreeAO* book) const {
  return book != nullptr && book == book_ && book->ShapeEdits() == at_;
}

void BookIndex::Reset() {
  book_ = nullptr;
  nodes_.clear();
  reached_.clear();
  unsettled_.clear();
  byName_.Clear();
}

void BookIndex::Ready(TTreeAO& book) {
  if (Current(&book)) return;
  Reset();
  if (book.Root == nullptr) return;
  nodes_.reserve(static_cast<size_t>(std::max(book.GetCount() - 1, 0)));
  byName_.Reserve(nodes_.capacity());
  // The nodes on the way from the root to the one visited, each with whether
  // a full recomputation reaches it; in tree order a node's parent is there.
  std::vector<std::pair<PNode, bool>> path;
  for (PNode n = book.Root->FirstChild; n != nullptr; n = book.GetNext(n)) {
    const auto p = static_cast<uint32_t>(nodes_.size());
    byName_.AddBulk(NameHash(n->Item->Name, 0), p);
    nodes_.push_back(n);
    while (!path.empty() && path.back().first != n->Parent)
      path.pop_back();
    const bool reached = IsComposite(*n->Item) && (path.empty() || path.back().second);
    if (reached) reached_.push_back(p);
    path.emplace_back(n, reached);
  }
  byName_.Seal();
  for (uint32_t p : reached_) {
    if (!NodeSettled(nodes_[p])) unsettled_.push_back(nodes_[p]);
  }
  // The root needs no check: it lies above every changed line.
  book_ = &book;
  at_ = book.ShapeEdits();
}

std::vector<uint32_t> BookIndex::CopiesOf(const ItemData& item) const {
  std::vector<uint32_t> found;
  byName_.Visit(NameHash(item.Name, 0), [&](uint32_t p) {
    if (IsCopyOf(*nodes_[p]->Item, item)) found.push_back(p);
    return false;
  });
  // A node renamed away and back is listed twice.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

BookIndex::RecipeLinks BookIndex::LinkRecipeCopies(const TTreeAO* missing) const {
  RecipeLinks links;
  if (missing == nullptr || book_ == nullptr) return links;
  for (PNode e = missing->Root->FirstChild; e != nullptr; e = e->Next) {
    for (PNode c = e->FirstChild; c != nullptr; c = c->Next) {
      const ItemData& copy = *c->Item;
      // The first recipe in tree order that the copy is a copy of.
      uint32_t first = UINT32_MAX;
      byName_.Visit(NameHash(copy.Name, 0), [&](uint32_t p) {
        const PNode r = nodes_[p];
        if (p < first && r->Parent != book_->Root && r->Parent->Parent == book_->Root &&
            IsCopyOf(*r->Item, copy))
          first = p;
        return false;
      });
      if (first != UINT32_MAX) links.emplace_back(c, nodes_[first]);
    }
  }
  return links;
}

std::vector<PNode> BookIndex::RecipesNamedInMissing(const TTreeAO* missing) const {
  std::vector<uint32_t> found;
  if (missing != nullptr && book_ != nullptr) {
    for (PNode e = missing->Root->FirstChild; e != nullptr; e = e->Next) {
      if (e->Mark == 2) continue;
      for (PNode c = e->FirstChild; c != nullptr; c = c->Next) {
        byName_.Visit(NameHash(c->Item->Name, 0), [&](uint32_t p) {
          const PNode r = nodes_[p];
          if (r->Parent != book_->Root && r->Parent->Parent == book_->Root &&
              SameName(r->Item->Name, c->Item->Name))
            found.push_back(p);
          return false;
        });
      }
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<PNode> recipes;
  recipes.reserve(found.size());
  for (uint32_t p : found)
    recipes.push_back(nodes_[p]);
  return recipes;
}

bool BookIndex::Replace(const ItemData& oldItem, const ItemData& newItem) {
  if (book_ == nullptr) return false;
  // oldItem or newItem may be items of the book and change on the way.
  const ItemData before = oldItem;
  const ItemData after = newItem;
  if (IsComposite(before) || IsComposite(after)) {
    // Composites change what the totals are made of: the plain way, and the
    // index made again.
    TTreeAO& book = *book_;
    const bool changed = ::ReplaceItem(book, before, after);
    Reset();
    Ready(book);
    return changed;
  }
  const std::vector<uint32_t> found = CopiesOf(before);
  if (found.empty()) return false;
  for (uint32_t p : found)
    TakeItemData(*nodes_[p]->Item, after);

  // The composites a full recomputation reaches above the changed lines and
  // above (and at) the unsettled ones, deepest first: the others would come
  // out as they are. A set of the composites met, so that a line whose
  // recipe is already listed costs no search through the list.
  std::vector<std::pair<int, PNode>> above;
  std::unordered_set<PNode> met;
  auto climb = [&](PNode from) {
    int depth = NodeDepth(from);
    for (PNode n = from; n != nullptr; n = n->Parent, --depth) {
      if (!met.insert(n).second) break;
      above.emplace_back(depth, n);
    }
  };
  for (PNode n : unsettled_)
    climb(n);
  unsettled_.clear();
  for (uint32_t p : found)
    climb(nodes_[p]->Parent);
  std::sort(above.begin(), above.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, n] : above) {
    if (Reached(n, book_->Root)) RecomputeNode(n);
  }

  const uint64_t key = NameHash(after.Name, 0);
  if (key != NameHash(before.Name, 0)) {
    for (uint32_t p : found)
      byName_.Add(key, p);
  }
  return true;
}
