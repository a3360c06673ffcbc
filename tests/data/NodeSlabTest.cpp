// Node memory: nodes freed in any order, from any tree and any thread, and the
// chunks they live in going back to the heap with their last node; records
// moved into a node's block; the reader's nodes built with their records.
#include "data/NodeSlab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/FileFormat.h"
#include "data/ResourceReader.h"
#include "data/ResourceWriter.h"
#include "data/TTreeAO.h"
#include "support/MemEnv.h"
#include "support/ResourceFixtures.h"

namespace {

std::unique_ptr<TTreeAO> NewTree() {
  return std::make_unique<TTreeAO>(NewItem("", ikGroup));
}

// Runs f on a thread of its own, so that the chunks it makes are its own and
// the one it fills is given up when it ends.
template <class F>
void OnThread(F f) {
  std::thread thread(f);
  thread.join();
}

std::string Name(int i) {
  return "Sk\xB3"
         "adnik numer " +
         std::to_string(i);  // longer than a short string
}

TEST(NodeSlab, NodesFreedInAnyOrderFromAnyTreeAndThread) {
  if (!nodeslab::kChunks) GTEST_SKIP() << "blocks come from the heap in this build";
  const int64_t before = nodeslab::LiveChunks();
  // Every node is made on threads that end, which give up their chunks.
  std::unique_ptr<TTreeAO> kept;
  OnThread([&] { kept = NewTree(); });
  std::vector<PNode> moved;
  OnThread([&] {
    // Several chunks of nodes, made with a copied, a moved and an owned
    // record in turn; every third group goes to the tree that stays.
    auto from = NewTree();
    for (int g = 0; g < 300; ++g) {
      PNode group =
          from->AddChild(from->GetRoot(), *NewItem("Grupa " + std::to_string(g), ikGroup));
      for (int i = 0; i < 4; ++i) {
        const int k = g * 4 + i;
        if (i % 3 == 0)
          from->AddChild(group, *NewItem(Name(k), ikIngredient));
        else if (i % 3 == 1)
          from->AddChild(group, ItemData(*NewItem(Name(k), ikIngredient)));
        else
          from->AddChildOwned(group, NewItem(Name(k), ikIngredient));
      }
      if (g % 3 == 0) moved.push_back(group);
    }
    EXPECT_GE(nodeslab::LiveChunks() - before, 3);
    for (PNode group : moved)
      kept->MoveNode(group, kept->GetRoot());
    // The tree that made them goes first, on this thread; the moved nodes
    // live on in chunks it shared with them.
  });
  EXPECT_GT(nodeslab::LiveChunks(), before);
  ASSERT_EQ(SubtreeSize(kept->GetRoot()), 1 + 100 * 5);
  for (size_t m = 0; m < moved.size(); ++m) {
    const int g = static_cast<int>(m) * 3;
    ASSERT_EQ(moved[m]->Item->Name, "Grupa " + std::to_string(g));
    ASSERT_EQ(moved[m]->LastChild->Item->Name, Name(g * 4 + 3));
  }
  // Free the rest one leaf at a time in a shuffled order, on this thread.
  std::vector<PNode> leaves;
  for (PNode group : moved)
    for (PNode n = group->FirstChild; n; n = n->Next)
      leaves.push_back(n);
  std::shuffle(leaves.begin(), leaves.end(), std::mt19937(7));
  for (PNode leaf : leaves)
    kept->DeleteNode(leaf);
  EXPECT_EQ(SubtreeSize(kept->GetRoot()), 1 + 100);
  kept.reset();
  EXPECT_EQ(nodeslab::LiveChunks(), before);
}

TEST(NodeSlab, ThreadsFreeEachOthersNodesAtTheSameTime) {
  if (!nodeslab::kChunks) GTEST_SKIP() << "blocks come from the heap in this build";
  const int64_t before = nodeslab::LiveChunks();
  constexpr int kThreads = 4;
  std::vector<std::unique_ptr<TTreeAO>> trees(kThreads);
  std::vector<std::thread> threads;
  std::atomic<int> built{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&trees, &built, t] {
      trees[t] = NewTree();
      for (int i = 0; i < 2000; ++i)
        trees[t]->AddChild(trees[t]->GetRoot(), *NewItem(Name(i), ikIngredient));
      // Each thread then frees its neighbour's tree, all at once, and
      // goes on making nodes while the others free its own.
      built.fetch_add(1);
      while (built.load() < kThreads)
        std::this_thread::yield();
      trees[(t + 1) % kThreads].reset();
      auto more = NewTree();
      for (int i = 0; i < 500; ++i)
        more->AddChild(more->GetRoot(), *NewItem(Name(i), ikStock));
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(nodeslab::LiveChunks(), before);
}

TEST(NodeSlab, AChunkGoesBackWithItsLastNodeUnlessItIsBeingFilled) {
  if (!nodeslab::kChunks) GTEST_SKIP() << "blocks come from the heap in this build";
  const int64_t before = nodeslab::LiveChunks();
  OnThread([&] {
    auto tree = NewTree();
    const ItemPtr item = NewItem(Name(0), ikIngredient);
    // Adds nodes until one lands in a chunk of its own: the nodes of the
    // chunk before it are then known.
    auto fillChunk = [&] {
      std::vector<PNode> nodes;
      const int64_t chunks = nodeslab::LiveChunks();
      while (nodeslab::LiveChunks() == chunks)
        nodes.push_back(tree->AddChild(tree->GetRoot(), *item));
      return nodes;
    };
    // The root's chunk; its last node opened the second.
    const PNode opener = fillChunk().back();
    std::vector<PNode> second = fillChunk();
    second.back() = opener;  // the last one made opened the third chunk
    ASSERT_GT(second.size(), 100u);
    ASSERT_EQ(nodeslab::LiveChunks(), before + 3);

    // The second chunk is held while any of its nodes lives, whatever order
    // they go in.
    std::shuffle(second.begin(), second.end(), std::mt19937(3));
    for (size_t i = 0; i + 1 < second.size(); ++i)
      tree->DeleteNode(second[i]);
    EXPECT_EQ(nodeslab::LiveChunks(), before + 3);
    tree->DeleteNode(second.back());
    EXPECT_EQ(nodeslab::LiveChunks(), before + 2);

    // The chunk being filled stays when its nodes go; the next nodes use it.
    PNode last = tree->GetRoot()->LastChild;
    tree->DeleteNode(last);
    EXPECT_EQ(nodeslab::LiveChunks(), before + 2);
    tree->AddChild(tree->GetRoot(), *item);
    EXPECT_EQ(nodeslab::LiveChunks(), before + 2);
    tree.reset();
    EXPECT_EQ(nodeslab::LiveChunks(), before + 1);
  });
  // The thread gave up its chunk as it ended.
  EXPECT_EQ(nodeslab::LiveChunks(), before);
}

TEST(NodeSlab, AddChildMovesTheRecordIntoTheNode) {
  auto tree = NewTree();
  ItemData record = *NewItem(Name(1), ikStock);
  record.Text = std::string(40, 'x') + " opis";
  record.Marked = true;
  record.Reserved2[3] = 9;
  record.Phe = 153.5;
  record.Date = 45000.25;
  record.Fibre = 0;
  record.FibreExact = false;
  record.ShelfDays = 14;
  const ItemData expected = record;
  PNode node = tree->AddChild(tree->GetRoot(), std::move(record));
  ASSERT_NE(node, nullptr);
  const ItemData& got = *node->Item;
  EXPECT_EQ(got.Kind, ikStock);
  EXPECT_EQ(got.Name, expected.Name);
  EXPECT_EQ(got.Text, expected.Text);
  EXPECT_TRUE(got.Marked);
  EXPECT_EQ(got.Reserved2[3], 9);
  EXPECT_EQ(EncodeRecord(got), EncodeRecord(expected));
  EXPECT_EQ(got.Owner.node, node);
  EXPECT_TRUE(node->Item.get_deleter().inNode);
  EXPECT_EQ(tree->FindByItem(&got), node);
  EXPECT_EQ(tree->FindByName(expected.Name), node);
  EXPECT_EQ(tree->AddChild(nullptr, ItemData(expected)), nullptr);
  EXPECT_EQ(tree->GetCount(), 2);
}

TEST(NodeSlab, TheReaderBuildsEveryNodeWithItsRecord) {
  testenv::MemEnv env;
  ResourceState state(env);
  const auto book = testenv::SampleCookbook();
  auto tree = NewTree();
  const std::string bytes = EncodeResource(book->GetRoot());
  ASSERT_GE(ReadResourceBytes(state, bytes, *tree, tree->GetRoot(), nullptr).count, 0);
  testenv::ExpectSameSubtree(book->GetRoot(), tree->GetRoot());
  for (PNode n = tree->GetRoot()->FirstChild; n; n = tree->GetNext(n))
    EXPECT_TRUE(n->Item.get_deleter().inNode) << n->Item->Name;
}

}  // namespace
