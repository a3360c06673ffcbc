#include "manage/Stage3Support.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "data/Cp1250.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"
#include "ui/ItemRows.h"

namespace stage3 {

ui::ListItem* FindRowByName(const ui::ListView& list, std::string_view name) {
  for (int i = 0; i < list.Count(); ++i) {
    const ItemData* item = ui::RowItem(list.Row(i));
    if (item != nullptr && cp1250::NamesEqual(item->Name, name)) return &list.Row(i);
  }
  return nullptr;
}

ui::ListItem* CurrentRow(const ui::ListView& list) {
  ui::ListItem* focused = list.FocusedRow();
  if (focused != nullptr && focused->Selected()) return focused;
  return list.Selected();
}

ui::ListItem* LeaveMultiSelect(ui::ListView& list) {
  ui::ListItem* keep = CurrentRow(list);
  list.SetMultiSelect(false);
  if (keep != nullptr) list.SetSelected(*keep, true);
  return keep;
}

PNode StillMissingRecipe(const TTreeAO* missing, std::string_view name, PNode except) {
  if (missing == nullptr) return nullptr;
  for (PNode e = missing->Root->FirstChild; e != nullptr; e = e->Next) {
    if (e == except || e->Mark == 2) continue;
    for (PNode c = e->FirstChild; c != nullptr; c = c->Next) {
      if (cp1250::NamesEqual(c->Item->Name, name)) return c;
    }
  }
  return nullptr;
}

RecipeLinks LinkRecipeCopies(const TTreeAO* missing, const TTreeAO* book) {
  RecipeLinks links;
  if (missing == nullptr || book == nullptr) return links;
  // The book's recipes by name, each list in tree order, so that a copy finds
  // the first recipe it is a copy of without a walk over all of them. Only
  // the names the copies bear get a list: the copies are few, the recipes
  // many, and a recipe no copy names costs a look-up rather than an entry.
  std::unordered_map<uint64_t, std::vector<PNode>> byName;
  for (PNode e = missing->Root->FirstChild; e != nullptr; e = e->Next) {
    for (PNode c = e->FirstChild; c != nullptr; c = c->Next)
      byName.try_emplace(NameHash(c->Item->Name, 0));
  }
  if (byName.empty()) return links;
  for (PNode folder = book->Root->FirstChild; folder != nullptr; folder = folder->Next) {
    for (PNode recipe = folder->FirstChild; recipe != nullptr; recipe = recipe->Next) {
      auto named = byName.find(NameHash(recipe->Item->Name, 0));
      if (named != byName.end()) named->second.push_back(recipe);
    }
  }
  for (PNode e = missing->Root->FirstChild; e != nullptr; e = e->Next) {
    for (PNode c = e->FirstChild; c != nullptr; c = c->Next) {
      auto named = byName.find(NameHash(c->Item->Name, 0));
      if (named == byName.end()) continue;
      for (PNode recipe : named->second) {
        if (IsCopyOf(*recipe->Item, *c->Item)) {
          links.emplace_back(c, recipe);
          break;
        }
      }
    }
  }
  return links;
}

void RefreshRecipeCopies(const RecipeLinks& links) {
  for (const auto& [copy, recipe] : links)
    *copy->Item = *recipe->Item;
}

}  // namespace stage3
