// The resource tree: walking order, searches, adding, moving and deleting
// nodes, ownership of items, and trees far too deep for recursion.
#include "data/TTreeAO.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/Cp1250.h"

namespace {

std::unique_ptr<TTreeAO> NewTree() {
  return std::make_unique<TTreeAO>(NewItem("", ikGroup));
}

PNode Add(TTreeAO& tree, PNode parent, const std::string& name, TItemKind kind = ikGroup) {
  return tree.AddChild(parent, *NewItem(name, kind));
}

// Checks every link of the tree without recursion: siblings doubly linked,
// one parent for all of them, FirstChild and LastChild at the two ends, and a
// Count that matches the nodes.
void ExpectSound(const TTreeAO& tree) {
  PNode root = tree.GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Parent, nullptr);
  EXPECT_EQ(root->Next, nullptr);
  EXPECT_EQ(root->Prev, nullptr);
  int64_t nodes = 0;
  std::vector<PNode> pending{root};
  while (!pending.empty()) {
    PNode n = pending.back();
    pending.pop_back();
    ++nodes;
    ASSERT_NE(n->Item, nullptr);
    PNode prev = nullptr;
    for (PNode c = n->FirstChild; c; c = c->Next) {
      ASSERT_EQ(c->Parent, n);
      ASSERT_EQ(c->Prev, prev);
      prev = c;
      pending.push_back(c);
    }
    ASSERT_EQ(n->LastChild, prev);
  }
  EXPECT_EQ(tree.GetCount(), nodes);
}

std::vector<std::string> ChildNames(PNode parent) {
  std::vector<std::string> names;
  for (PNode c = parent->FirstChild; c; c = c->Next)
    names.push_back(c->Item->Name);
  return names;
}

// A small cookbook:
//   root
//     Obiady (folder)
//       Placki (recipe)
//         Ziemniaki, Jaja
//       Zupa
//     Desery (folder)
//       Kisiel
struct Cookbook {
  std::unique_ptr<TTreeAO> tree = NewTree();
  PNode obiady = Add(*tree, tree->GetRoot(), "Obiady", ikFolder);
  PNode placki = Add(*tree, obiady, "Placki");
  PNode ziemniaki = Add(*tree, placki, "Ziemniaki", ikIngredient);
  PNode jaja = Add(*tree, placki, "Jaja", ikIngredient);
  PNode zupa = Add(*tree, obiady, "Zupa");
  PNode desery = Add(*tree, tree->GetRoot(), "Desery", ikFolder);
  PNode kisiel = Add(*tree, desery, "Kisiel");
};

TEST(TTreeAO, CreateTakesTheRootItem) {
  ItemPtr rootItem = NewItem("", ikFolder);
  ItemData* address = rootItem.get();
  TTreeAO tree(std::move(rootItem));
  EXPECT_EQ(tree.GetRoot()->Item.get(), address);
  EXPECT_EQ(tree.GetCount(), 1);
  EXPECT_EQ(tree.GetVersion(), TFileVersion{});
  EXPECT_EQ(tree.GetFirstChild(nullptr), tree.GetRoot());
  EXPECT_EQ(tree.GetSkladniki(), nullptr);
  EXPECT_EQ(tree.GetSkladnikiFirst(), nullptr);
}

TEST(TTreeAO, SetVersionDecodesTheHeaderWord) {
  TTreeAO tree(NewItem("", ikGroup));
  tree.SetVersion(0b10110'011'0101'1001);
  EXPECT_EQ(tree.GetVersion().Revision, 0b10110);
  EXPECT_EQ(tree.GetVersion().Format, 3);
  EXPECT_EQ(tree.GetVersion().HighNibble, 5);
  EXPECT_EQ(tree.GetVersion().LowNibble, 9);
}

TEST(TTreeAO, PantrySections) {
  auto tree = NewTree();
  PNode root = tree->GetRoot();
  PNode sections[3] = {Add(*tree, root, ""), Add(*tree, root, ""), nullptr};
  EXPECT_EQ(tree->GetSkladniki(), sections[0]);
  EXPECT_EQ(tree->GetZapasy(), sections[1]);
  EXPECT_EQ(tree->GetEtykiety(), nullptr);  // only two sections so far
  sections[2] = Add(*tree, root, "");
  EXPECT_EQ(tree->GetEtykiety(), sections[2]);
  PNode cheese = Add(*tree, sections[1], "Ser");
  EXPECT_EQ(tree->GetSkladnikiFirst(), nullptr);
  EXPECT_EQ(tree->GetZapasyFirst(), cheese);
  EXPECT_EQ(tree->GetEtykietyFirst(), nullptr);
}

TEST(TTreeAO, GetNextWalksInFileOrderAndNeverYieldsTheRoot) {
  Cookbook b;
  std::vector<PNode> walk;
  for (PNode n = b.tree->GetFirstChild(b.tree->GetRoot()); n; n = b.tree->GetNext(n))
    walk.push_back(n);
  EXPECT_EQ(walk, (std::vector<PNode>{b.obiady, b.placki, b.ziemniaki, b.jaja, b.zupa, b.desery,
                                      b.kisiel}));
  // Leaving a subtree goes on with the rest of the tree.
  EXPECT_EQ(b.tree->GetNext(b.jaja), b.zupa);
  EXPECT_EQ(b.tree->GetNext(b.zupa), b.desery);
  EXPECT_EQ(b.tree->GetNext(b.kisiel), nullptr);  // the last node
  EXPECT_EQ(b.tree->GetNext(nullptr), nullptr);
  EXPECT_EQ(b.tree->GetNext(b.tree->GetRoot()), b.obiady);

  auto single = NewTree();
  PNode leaf = Add(*single, single->GetRoot(), "Jedyny", ikIngredient);
  EXPECT_EQ(single->GetNext(leaf), nullptr);
  EXPECT_EQ(single->GetNext(single->GetRoot()), leaf);
  auto empty = NewTree();
  EXPECT_EQ(empty->GetNext(empty->GetRoot()), nullptr);
}

TEST(TTreeAO, FindByNameNeverReturnsTheRoot) {
  auto tree = NewTree();
  EXPECT_EQ(tree->FindByName(""), nullptr);
  PNode section = Add(*tree, tree->GetRoot(), "");
  EXPECT_EQ(tree->FindByName(""), section);
}

TEST(TTreeAO, FindByNameFoldsCaseButKeepsDiacritics) {
  auto tree = NewTree();
  PNode cat = Add(*tree, tree->GetRoot(), "Produkty zbo\xBFowe");  // zbożowe
  PNode flour = Add(*tree, cat,
                    "m\xB9ka pszenna \xB3\xF3"
                    "d\x9F",
                    ikIngredient);  // mąka ... łódź
  PNode plain = Add(*tree, cat, "maka", ikIngredient);
  const struct {
    const char* name;
    PNode found;
  } cases[] = {
      {"M\xA5KA PSZENNA \xA3\xD3"
       "D\x8F",
       flour},  // MĄKA PSZENNA ŁÓDŹ
      {"m\xB9ka pszenna \xB3\xF3"
       "d\x9F",
       flour},
      {"maka pszenna lodz", nullptr},  // without diacritics
      {"m\xB9ka pszenna \xB3\xF3"
       "d\xBF",
       nullptr},  // ż is not ź
      {"MAKA", plain},
      {"m\xB9ka", nullptr},
      {"PRODUKTY ZBO\xAFOWE", cat},
      {"Produkty zbo\xBFowe ", nullptr},  // no trimming
  };
  for (const auto& c : cases)
    EXPECT_EQ(tree->FindByName(c.name), c.found) << c.name;
}

TEST(TTreeAO, FindByNameKindFiltersByKind) {
  auto tree = NewTree();
  PNode recipe = Add(*tree, tree->GetRoot(), "Zupa", ikGroup);
  PNode line = Add(*tree, recipe, "ZUPA", ikIngredient);
  EXPECT_EQ(tree->FindByNameKind("zupa", 0), recipe);
  EXPECT_EQ(tree->FindByNameKind("zupa", ikGroup), recipe);
  EXPECT_EQ(tree->FindByNameKind("zupa", ikIngredient), line);
  EXPECT_EQ(tree->FindByNameKind("zupa", ikStock), nullptr);
}

TEST(TTreeAO, AddChildStoresACopyAndNullParentAddsNothing) {
  auto tree = NewTree();
  ItemPtr mine = NewItem("Mleko", ikIngredient);
  mine->Phe = 153;
  mine->Text = "opis";
  EXPECT_EQ(tree->AddChild(nullptr, *mine), nullptr);
  EXPECT_EQ(tree->GetCount(), 1);
  EXPECT_EQ(tree->GetRoot()->FirstChild, nullptr);

  PNode node = tree->AddChild(tree->GetRoot(), *mine);
  ASSERT_NE(node, nullptr);
  EXPECT_NE(node->Item.get(), mine.get());
  EXPECT_EQ(node->Item->Name, "Mleko");
  EXPECT_EQ(node->Item->Phe, 153);
  EXPECT_EQ(node->Item->Text, "opis");
  EXPECT_EQ(node->Mark, 0u);
  mine->Name = "Kefir";  // the caller's item is its own
  EXPECT_EQ(node->Item->Name, "Mleko");
  EXPECT_EQ(tree->GetCount(), 2);
  ExpectSound(*tree);
}

TEST(TTreeAO, MoveNodeWithinATree) {
  {  // Onto a target without children: the node becomes its only child.
    Cookbook b;
    b.tree->MoveNode(b.placki, b.kisiel);
    EXPECT_EQ(ChildNames(b.kisiel), std::vector<std::string>{"Placki"});
    EXPECT_EQ(b.kisiel->LastChild, b.placki);
    EXPECT_EQ(b.placki->Parent, b.kisiel);
    EXPECT_EQ(ChildNames(b.placki), (std::vector<std::string>{"Ziemniaki", "Jaja"}));
    // Moving a first child makes its next sibling the first child.
    EXPECT_EQ(b.obiady->FirstChild, b.zupa);
    EXPECT_EQ(b.zupa->Prev, nullptr);
    EXPECT_EQ(b.tree->GetCount(), 8);
    ExpectSound(*b.tree);
  }
  {  // Moving a last child leaves the one before it last; appends go after it.
    Cookbook b;
    b.tree->MoveNode(b.jaja, b.desery);
    EXPECT_EQ(ChildNames(b.desery), (std::vector<std::string>{"Kisiel", "Jaja"}));
    EXPECT_EQ(b.placki->LastChild, b.ziemniaki);
    Add(*b.tree, b.placki, "S\xF3l", ikIngredient);
    EXPECT_EQ(ChildNames(b.placki), (std::vector<std::string>{"Ziemniaki", "S\xF3l"}));
    ExpectSound(*b.tree);
  }
  {  // Moving under its own parent puts the node at the end.
    Cookbook b;
    b.tree->MoveNode(b.obiady, b.tree->GetRoot());
    EXPECT_EQ(ChildNames(b.tree->GetRoot()), (std::vector<std::string>{"Desery", "Obiady"}));
    ExpectSound(*b.tree);
  }
  {  // Null arguments and the node itself as target change nothing.
    Cookbook b;
    b.tree->MoveNode(nullptr, b.desery);
    b.tree->MoveNode(b.zupa, nullptr);
    b.tree->MoveNode(b.zupa, b.zupa);
    EXPECT_EQ(ChildNames(b.obiady), (std::vector<std::string>{"Placki", "Zupa"}));
    EXPECT_EQ(ChildNames(b.desery), std::vector<std::string>{"Kisiel"});
    ExpectSound(*b.tree);
  }
}

TEST(TTreeAO, MoveNodeAcrossTreesKeepsBothCounts) {
  Cookbook from;
  auto to = NewTree();
  PNode folder = Add(*to, to->GetRoot(), "Moje potrawy", ikFolder);
  ItemData* itemAddress = from.placki->Item.get();
  from.placki->Mark = 1;

  to->MoveNode(from.placki, folder);
  EXPECT_EQ(from.tree->GetCount(), 8);
  EXPECT_EQ(to->GetCount(), 2);
  EXPECT_EQ(to->FindByName("jaja"), from.jaja);
  EXPECT_EQ(from.tree->FindByName("jaja"), nullptr);
  EXPECT_EQ(to->FindByItem(itemAddress), from.placki);
  EXPECT_EQ(from.tree->FindByItem(itemAddress), nullptr);
  EXPECT_EQ(from.placki->Item.get(), itemAddress);
  EXPECT_EQ(from.placki->Mark, 1u);
  EXPECT_EQ(ChildNames(from.obiady), std::vector<std::string>{"Zupa"});

  // The receiving tree owns the nodes now: deleting there frees them.
  to->DeleteNode(folder);
  EXPECT_EQ(from.tree->GetCount(), 8);
  EXPECT_EQ(to->GetRoot()->FirstChild, nullptr);
}

TEST(TTreeAO, DeleteNodeCases) {
  {  // A first child: its next sibling becomes the first child.
    Cookbook b;
    b.tree->DeleteNode(b.placki);  // with its two lines
    EXPECT_EQ(b.obiady->FirstChild, b.zupa);
    EXPECT_EQ(b.zupa->Prev, nullptr);
    EXPECT_EQ(b.tree->GetCount(), 5);
    ExpectSound(*b.tree);
  }
  {  // An only child leaves its parent a leaf that can take children again.
    Cookbook b;
    b.tree->DeleteNode(b.kisiel);
    EXPECT_EQ(b.desery->FirstChild, nullptr);
    EXPECT_EQ(b.desery->LastChild, nullptr);
    Add(*b.tree, b.desery, "Galaretka");
    EXPECT_EQ(ChildNames(b.desery), std::vector<std::string>{"Galaretka"});
    ExpectSound(*b.tree);
  }
  {  // A last child: appends go after the one before it.
    Cookbook b;
    b.tree->DeleteNode(b.zupa);
    Add(*b.tree, b.obiady, "Pierogi");
    EXPECT_EQ(ChildNames(b.obiady), (std::vector<std::string>{"Placki", "Pierogi"}));
    ExpectSound(*b.tree);
  }
  {  // A middle child.
    Cookbook b;
    PNode sol = Add(*b.tree, b.placki, "S\xF3l", ikIngredient);
    b.tree->DeleteNode(b.jaja);
    EXPECT_EQ(ChildNames(b.placki), (std::vector<std::string>{"Ziemniaki", "S\xF3l"}));
    EXPECT_EQ(sol->Prev, b.ziemniaki);
    ExpectSound(*b.tree);
  }
  {  // Null deletes nothing.
    Cookbook b;
    b.tree->DeleteNode(nullptr);
    EXPECT_EQ(b.tree->GetCount(), 8);
  }
  {  // The root takes everything with it; the tree is then only destroyed.
    Cookbook b;
    b.tree->DeleteNode(b.tree->GetRoot());
    EXPECT_EQ(b.tree->GetCount(), 0);
    EXPECT_EQ(b.tree->GetRoot(), nullptr);
    EXPECT_EQ(b.tree->FindByName("Zupa"), nullptr);
  }
}

TEST(TTreeAO, ItemAddressesStayWhileTheirNodesLive) {
  auto tree = NewTree();
  PNode cat = Add(*tree, tree->GetRoot(), "Owoce");
  PNode apple = Add(*tree, cat, "Jab\xB3ko", ikIngredient);
  ItemData* address = apple->Item.get();
  for (int i = 0; i < 5000; ++i)
    Add(*tree, cat, "Owoc " + std::to_string(i), ikIngredient);
  PNode other = Add(*tree, tree->GetRoot(), "Inne");
  tree->MoveNode(apple, other);
  tree->DeleteNode(cat);
  EXPECT_EQ(apple->Item.get(), address);
  EXPECT_EQ(tree->FindByItem(address), apple);
  EXPECT_EQ(tree->FindByItem(nullptr), nullptr);
  ItemData equal = *address;  // equal content is not the same item
  EXPECT_EQ(tree->FindByItem(&equal), nullptr);
  EXPECT_EQ(tree->GetCount(), 3);
}

constexpr int kDepth = 1'000'000;

// A chain of kDepth nodes under the root; returns the deepest.
PNode BuildChain(TTreeAO& tree) {
  PNode n = tree.GetRoot();
  const ItemPtr item = NewItem("ogniwo", ikGroup);
  for (int i = 0; i < kDepth; ++i)
    n = tree.AddChild(n, *item);
  n->Item->Name = "dno";
  return n;
}

TEST(TTreeAO, AMillionLevelsDeepWithoutRecursion) {
  auto tree = NewTree();
  PNode bottom = BuildChain(*tree);
  EXPECT_EQ(tree->GetCount(), kDepth + 1);
  EXPECT_EQ(SubtreeSize(tree->GetRoot()), kDepth + 1);
  EXPECT_EQ(tree->FindByName("DNO"), bottom);
  EXPECT_EQ(tree->GetNext(bottom), nullptr);

  tree->DeleteNode(tree->GetRoot()->FirstChild);
  EXPECT_EQ(tree->GetCount(), 1);
  EXPECT_EQ(tree->GetRoot()->FirstChild, nullptr);

  BuildChain(*tree);
  tree.reset();  // destroying a tree that deep
}

}  // namespace

namespace {

// Name searches answer from a table once a search is repeated with no edit
// between; every kind of edit must show in the next answer all the same.
struct NameSearchCase {
  const char* edit;
  std::function<void(TTreeAO& tree, TTreeAO& other, PNode fruit, PNode apple)> apply;
  const char* sought;
  bool found;  // in tree, and then as the first node of that name
};

TEST(TTreeAO, NameSearchesSeeEveryKindOfEdit) {
  const std::vector<NameSearchCase> cases = {
      {"added", [](TTreeAO& t, TTreeAO&, PNode fruit, PNode) { Add(t, fruit, "Gruszka"); },
       "GRUSZKA", true},
      {"deleted", [](TTreeAO& t, TTreeAO&, PNode, PNode apple) { t.DeleteNode(apple); }, "jablko",
       false},
      {"deleted with its folder",
       [](TTreeAO& t, TTreeAO&, PNode fruit, PNode) { t.DeleteNode(fruit); }, "SLIWKA", false},
      {"added, then deleted",
       [](TTreeAO& t, TTreeAO&, PNode fruit, PNode) { t.DeleteNode(Add(t, fruit, "Figa")); },
       "figa", false},
      {"moved out", [](TTreeAO& t, TTreeAO& o, PNode, PNode apple) { t.MoveNode(apple, o.Root); },
       "Jablko", false},
      {"record assigned",
       [](TTreeAO&, TTreeAO&, PNode, PNode apple) { *apple->Item = *NewItem("Pigwa", ikGroup); },
       "pigwa", true},
      {"name assigned and noted",
       [](TTreeAO&, TTreeAO&, PNode, PNode apple) {
         apple->Item->Name = "Wisnia";
         NoteTreeEdit();
       },
       "WISNIA", true},
  };
  for (const NameSearchCase& c : cases) {
    SCOPED_TRACE(c.edit);
    auto tree = NewTree();
    auto other = NewTree();
    PNode fruit = Add(*tree, tree->Root, "Owoce");
    PNode apple = Add(*tree, fruit, "Jablko");
    Add(*tree, fruit, "Sliwka");
    for (int k = 0; k < 3; ++k) {  // past the walk, into the table
      ASSERT_EQ(tree->FindByName("JABLKO"), apple);
      ASSERT_EQ(tree->FindByName("Brak"), nullptr);
    }
    c.apply(*tree, *other, fruit, apple);
    for (int k = 0; k < 3; ++k) {
      const PNode n = tree->FindByName(c.sought);
      EXPECT_EQ(n != nullptr, c.found) << k;
      if (n != nullptr) {
        EXPECT_EQ(tree->FindByItem(n->Item.get()), n);
      }
    }
  }
}

// The table keeps tree order among names equal but for letter case, and the
// kind filter.
TEST(TTreeAO, NameTableKeepsTreeOrderAndKind) {
  auto tree = NewTree();
  PNode a = Add(*tree, tree->Root, "sol", ikGroup);
  PNode b = Add(*tree, a, "SOL", ikIngredient);
  PNode c = Add(*tree, tree->Root, "Sol", ikIngredient);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(tree->FindByName("Sol"), a);
    EXPECT_EQ(tree->FindByNameKind("sol", ikIngredient), b);
    EXPECT_EQ(tree->FindByNameKind("sol", ikStock), nullptr);
  }
  tree->MoveNode(b, c);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(tree->FindByNameKind("sol", ikIngredient), c);
}

// An item moved to another tree is found there and no longer in the first.
TEST(TTreeAO, FindByItemFollowsTheNodeToAnotherTree) {
  auto tree = NewTree();
  auto other = NewTree();
  PNode apple = Add(*tree, tree->Root, "Jablko");
  ItemData* item = apple->Item.get();
  other->MoveNode(apple, other->Root);
  EXPECT_EQ(tree->FindByItem(item), nullptr);
  EXPECT_EQ(other->FindByItem(item), apple);
  EXPECT_EQ(other->FindByItem(other->Root->Item.get()), nullptr);  // never the root
  auto copy = CopyTree(*other);
  EXPECT_EQ(copy->FindByItem(item), nullptr);
  EXPECT_EQ(copy->FindByItem(copy->Root->FirstChild->Item.get()), copy->Root->FirstChild);
}

// The first node of that name and kind in tree order, by a plain walk.
PNode WalkFind(const TTreeAO& tree, const std::string& name, TItemKind kind) {
  for (PNode n = tree.GetNext(tree.Root); n; n = tree.GetNext(n))
    if ((kind == 0 || n->Item->Kind == kind) && cp1250::NamesEqual(n->Item->Name, name)) return n;
  return nullptr;
}

// Random adds, frees and moves, within a tree and between trees and made
// through any tree's operations, and records assigned, with name searches
// (of any kind, of ingredients, of recipes, of folders) warmed into their tables between
// them: every search answers as a walk does, and ShapeEdits() moves on for exactly the trees whose
// nodes changed.
TEST(TTreeAO, NameTablesAndShapeEditsFollowEditsAcrossTrees) {
  std::mt19937 rng(11);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto anyKind = [&] {
    const TItemKind made[] = {ikIngredient, ikGroup, ikFolder};
    return made[pick(3)];
  };
  const std::vector<std::string> names = {"Sol",  "SOL", "Cukier", "cukier", "Mąka",   "MĄKA",
                                          "Maka", "Ryż", "Owoce",  "Jabłko", "Pieprz", "Kasza"};
  std::vector<std::unique_ptr<TTreeAO>> trees;
  for (int t = 0; t < 3; ++t)
    trees.push_back(NewTree());
  auto nodesOf = [](const TTreeAO& tree) {
    std::vector<PNode> nodes{tree.Root};
    for (PNode n = tree.GetNext(tree.Root); n; n = tree.GetNext(n))
      nodes.push_back(n);
    return nodes;
  };
  auto inSubtree = [](PNode n, PNode of) {
    for (; n; n = n->Parent)
      if (n == of) return true;
    return false;
  };
  for (int step = 0; step < 1500; ++step) {
    SCOPED_TRACE(step);
    for (int k = 0; k < 2; ++k) {  // past the walk, into the tables
      for (const auto& tree : trees) {
        const std::string& name = names[size_t(pick(int(names.size())))];
        const TItemKind kinds[] = {0, ikIngredient, ikGroup, ikFolder};
        const TItemKind kind = kinds[pick(4)];
        ASSERT_EQ(tree->FindByNameKind(name, kind), WalkFind(*tree, name, kind)) << name;
      }
    }
    uint64_t before[3];
    for (int t = 0; t < 3; ++t)
      before[t] = trees[size_t(t)]->ShapeEdits();
    TTreeAO& by = *trees[size_t(pick(3))];  // whose operation it is
    const int a = pick(3);
    const int b = pick(3);
    const std::vector<PNode> inA = nodesOf(*trees[size_t(a)]);
    const std::vector<PNode> inB = nodesOf(*trees[size_t(b)]);
    bool touched[3] = {false, false, false};
    const int op = pick(10);
    if (op < 5 || inA.size() < 2) {
      by.AddChild(inA[size_t(pick(int(inA.size())))],
                  *NewItem(names[size_t(pick(int(names.size())))], anyKind()));
      touched[a] = true;
    } else if (op < 7) {
      by.DeleteNode(inA[size_t(1 + pick(int(inA.size()) - 1))]);
      touched[a] = true;
    } else if (op < 9) {
      const PNode node = inA[size_t(1 + pick(int(inA.size()) - 1))];
      const PNode target = inB[size_t(pick(int(inB.size())))];
      if (inSubtree(target, node)) continue;
      by.MoveNode(node, target);
      touched[a] = touched[b] = true;
    } else {  // a record assigned: a name changes, the shape does not
      *inA[size_t(1 + pick(int(inA.size()) - 1))]->Item =
          *NewItem(names[size_t(pick(int(names.size())))], anyKind());
    }
    for (int t = 0; t < 3; ++t)
      EXPECT_EQ(trees[size_t(t)]->ShapeEdits() != before[t], touched[t]) << t;
  }
}

}  // namespace
