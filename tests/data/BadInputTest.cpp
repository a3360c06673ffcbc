// Damaged and hostile files: the reader reads them to the end or stops with -1
// and a message, keeps what it read before the damage, and never touches
// anything outside the start node's subtree.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/FileFormat.h"
#include "data/ResourceReader.h"
#include "data/ResourceWriter.h"
#include "support/MemEnv.h"
#include "support/ResourceFixtures.h"

namespace {

using testenv::FileBytes;
using testenv::Shape;

// A pantry tree whose first section is the start node: the root above it must
// never change.
struct SectionRead {
  testenv::MemEnv env;
  ResourceState state{env};
  std::unique_ptr<TTreeAO> tree = MakePantryTree();
  PNode start = tree->GetSkladniki();

  ReadOutcome Read(const std::string& bytes) {
    return ReadResourceBytes(state, bytes, *tree, start, nullptr);
  }
  void ExpectOutsideUntouched() {
    PNode root = tree->GetRoot();
    EXPECT_EQ(root->Item->Text, "");
    EXPECT_EQ(root->FirstChild, start);
    EXPECT_EQ(tree->GetZapasy()->FirstChild, nullptr);
    EXPECT_EQ(tree->GetEtykiety()->FirstChild, nullptr);
    EXPECT_EQ(tree->GetEtykiety()->Next, nullptr);
    EXPECT_EQ(start->Item->Text, "");
    EXPECT_EQ(tree->GetCount(), SubtreeSize(root));
  }
};

// Every kind of entry, marks, texts and nesting, in a few hundred bytes.
FileBytes RichFile() {
  ItemData stock = testenv::SampleItem("Zapas", ikStock, 3);
  ItemData label = testenv::SampleItem("Etykieta", ikLabel, 5);
  label.Marked = true;
  FileBytes f;
  f.Folder("Obiady")
      .Group("Zupa")
      .Text("Gotowa\xE6 20 minut.")
      .Leaf("Marchew")
      .Item(stock)
      .Group("Grzanki")
      .Leaf("Chleb")
      .Up()
      .Item(label)
      .Up()
      .Up()
      .Folder("", 5)
      .Up()
      .Group("Deser")
      .Up();
  return f;
}

TEST(BadInputTest, FileCutAnywhereKeepsWhatWasReadBeforeTheCut) {
  const FileBytes file = RichFile();
  const std::string& bytes = file.str();
  const auto& ends = file.EntryEnds();
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    SectionRead r;
    ReadOutcome out = r.Read(bytes.substr(0, cut));
    r.ExpectOutsideUntouched();
    if (cut < 2) {
      EXPECT_EQ(out.status, ReadStatus::Refused);
      continue;
    }
    // The same file cut at the last entry boundary is whole and holds exactly
    // what the damaged read kept.
    size_t boundary = 2;
    for (size_t e : ends)
      if (e <= cut) boundary = e;
    SectionRead whole;
    ReadOutcome wholeOut = whole.Read(bytes.substr(0, boundary));
    ASSERT_EQ(wholeOut.status, ReadStatus::Whole) << wholeOut.message;
    EXPECT_EQ(Shape(r.start), Shape(whole.start));
    if (boundary == cut) {
      EXPECT_EQ(out.status, ReadStatus::Whole);
      EXPECT_EQ(out.count, wholeOut.count);
    } else {
      EXPECT_EQ(out.count, -1);
      EXPECT_EQ(out.status, ReadStatus::Damaged);
      EXPECT_NE(out.message.find("file cut inside"), std::string::npos) << out.message;
      EXPECT_GE(out.offset, static_cast<int64_t>(boundary));
      EXPECT_LE(out.offset, static_cast<int64_t>(cut));
    }
  }
}

TEST(BadInputTest, CutInsideARecordNamesItsOffset) {
  SectionRead r;
  const std::string bytes = FileBytes().Group("A").str().substr(0, 20);
  ReadOutcome out = r.Read(bytes);
  EXPECT_EQ(out.message, "file cut inside an item record at byte 3");
  EXPECT_EQ(out.offset, 3);
}

TEST(BadInputTest, UnknownTagsStopTheReading) {
  for (int t = 0; t < 256; ++t) {
    const uint8_t tag = static_cast<uint8_t>(t);
    if (KindOfTag(tag) || IsTextTag(tag) || IsUpTag(tag)) continue;
    SectionRead r;
    ReadOutcome out = r.Read(FileBytes().Group("A").Raw(std::string(1, char(tag))).Leaf("b").str());
    char expected[64];
    std::snprintf(expected, sizeof expected, "unknown tag 0x%02X at byte 49", t);
    EXPECT_EQ(out.message, expected);
    EXPECT_EQ(out.offset, 49);
    EXPECT_EQ(out.count, -1);
    EXPECT_EQ(Shape(r.start), "G:A");
    r.ExpectOutsideUntouched();
  }
}

// Entries that would reach outside the start node: the file is damaged, and
// what came before stays.
TEST(BadInputTest, NothingIsPlacedOrChangedOutsideTheStartNode) {
  struct Case {
    const char* name;
    FileBytes file;
    const char* message;
    const char* shape;
  } cases[] = {
      {"UpFirst", FileBytes().Up(), "end of level at byte 2 closes the start node", ""},
      {"UpBelowFirstCategory", FileBytes().Group("A").Leaf("a").Up().Up(),
       "end of level at byte 97 closes the start node", "G:A[I:a]"},
      {"LeafFirst", FileBytes().Leaf("a"), "item at byte 2 would lie above the start node", ""},
      // A leaf after a folder goes beside it: still below the start node.
      {"LeafAfterTopFolder", FileBytes().Folder("F").Up().Folder("G").Leaf("a"), "", "F:F F:G I:a"},
      {"TextFirst", FileBytes().Text("t"), "text at byte 2 has no item to belong to", ""},
      {"TextAfterTopFolder", FileBytes().Folder("F").Text("t"),
       "text at byte 6 has no item to belong to", "F:F"},
      {"TextForTheStartNode", FileBytes().Group("A").Up().Text("t"),
       "text at byte 50 has no item to belong to", "G:A"},
      // Placements that a save could not write back as they were read.
      {"LeafAfterNestedFolder", FileBytes().Folder("A").Folder("B").Leaf("x"),
       "item at byte 10 would lie directly in a folder", "F:A[F:B]"},
      {"TextForAFolder", FileBytes().Folder("A").Folder("B").Text("t"),
       "text at byte 10 would belong to a folder", "F:A[F:B]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionRead r;
    ReadOutcome out = r.Read(c.file.str());
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(out.count == -1, *c.message != '\0');
    EXPECT_EQ(Shape(r.start), c.shape);
    r.ExpectOutsideUntouched();
  }
}

TEST(BadInputTest, StartNodeThatIsALeafGetsNothingAboveIt) {
  testenv::MemEnv env;
  ResourceState state(env);
  auto tree = MakeTree();
  PNode group = tree->AddChildOwned(tree->GetRoot(), NewItem("G", ikGroup));
  PNode leaf = tree->AddChildOwned(group, NewItem("L", ikIngredient));
  // After closing A the open node is the leaf itself, whose kind has neither
  // the folder nor the group bit: B would go beside it.
  ReadOutcome out =
      ReadResourceBytes(state, FileBytes().Group("A").Up().Group("B").str(), *tree, leaf, nullptr);
  EXPECT_EQ(out.message, "group at byte 50 would lie above the start node");
  EXPECT_EQ(Shape(tree->GetRoot()), "G:G[I:L[G:A]]");
}

TEST(BadInputTest, LengthsAboveTheLimitAreCutAndTheRestIsReadAsEntries) {
  const std::string longName(kMaxTextLength, 'a');
  struct Case {
    const char* name;
    FileBytes file;
    const char* message;
  } cases[] = {
      // The byte after the cut name is an up that closes the folder.
      {"FolderName", FileBytes().Raw("\x01").Length(4193).Raw(longName + "\xFF"), ""},
      {"TextThenUp",
       FileBytes().Group("G").Raw("\xFE").Length(kMaxTextLength + 1).Raw(longName + "\xFF"), ""},
      {"TextThenJunk", FileBytes().Group("G").Raw("\xFE").Length(5000).Raw(longName + "bcd"),
       "unknown tag 0x62 at byte 4244"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionRead r;
    ReadOutcome out = r.Read(c.file.str());
    EXPECT_EQ(out.message, c.message);
    PNode first = r.start->FirstChild;
    ASSERT_NE(first, nullptr);
    const std::string& kept = first->Item->Kind == ikFolder ? first->Item->Name : first->Item->Text;
    EXPECT_EQ(kept, longName);
    EXPECT_EQ(first->Next, nullptr);
    r.ExpectOutsideUntouched();
  }
}

TEST(BadInputTest, OddFloatsAndDatesSurviveReadAndWriteBitForBit) {
  // A group record with NaNs of both signs and both kinds, infinities, -0, a
  // denormal and a NaN date; fibre and tyrosine carry the exact-value coding.
  const uint32_t floats[] = {0x7FC00000, 0xFFC00000, 0x7F800001, 0x80000000,
                             0xFF800000, 0x00000001, 0x7F800000, 0xFFBFFFFF};
  std::string record(kRecordSize, '\0');
  uint8_t* r = reinterpret_cast<uint8_t*>(record.data());
  EncodeU16(r + record::kAmount, 65535);
  for (int i = 0; i < 8; ++i)
    EncodeU32(r + 2 + 4 * i, floats[i]);
  EncodeU64(r + record::kDate, 0xFFF8DEADBEEF0001ull);
  r[record::kShelfCode] = 0;
  EncodeU16(r + record::kNameLength, 1);
  const std::string bytes = FileBytes().Raw("\x02" + record + "N").Leaf("x").Up().str();

  SectionRead read;
  ASSERT_EQ(read.Read(bytes).status, ReadStatus::Whole);
  EXPECT_EQ(EncodeResource(read.start), bytes);
}

TEST(BadInputTest, MillionNestedFoldersAreReadWrittenAndFreed) {
  constexpr size_t kDepth = 1000000;
  std::string bytes("\x00\x03", 2);
  bytes.reserve(2 + kDepth * 4);
  for (size_t i = 0; i < kDepth; ++i)
    bytes.append("\x01\x00\x00", 3);
  bytes.append(kDepth, '\xFF');

  testenv::MemEnv env;
  ResourceState state(env);
  {
    auto tree = MakeTree();
    ReadOutcome out = ReadResourceBytes(state, bytes, *tree, tree->GetRoot(), nullptr);
    ASSERT_EQ(out.status, ReadStatus::Whole) << out.message;
    size_t depth = 0;
    for (PNode n = tree->GetRoot()->FirstChild; n; n = n->FirstChild)
      ++depth;
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(tree->GetCount(), static_cast<int32_t>(kDepth + 1));
    ResourceState writer(env);
    ASSERT_TRUE(WriteResourceFile(writer, "/deep.dat", tree->GetRoot(), nullptr));
    EXPECT_TRUE(env.GetFile("/deep.dat") == bytes);
  }  // the tree is freed here
}

TEST(BadInputTest, RandomlyDamagedFilesNeverHurt) {
  FileBytes rich = RichFile();
  std::mt19937 rng(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = rich.str();
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = 2 + rng() % (bytes.size() - 2);
      switch (rng() % 4) {
        case 0:
          bytes[at] = static_cast<char>(rng());
          break;
        case 1:
          bytes.erase(at, 1 + rng() % 8);
          break;
        case 2:
          bytes.insert(at, 1 + rng() % 3, static_cast<char>(rng()));
          break;
        default:  // a length field turned huge
          bytes[at] = '\xFF';
          if (at + 1 < bytes.size()) bytes[at + 1] = static_cast<char>(0x10 + rng() % 0xF0);
          break;
      }
      if (bytes.size() < 3) bytes = rich.str();
    }
    SCOPED_TRACE(round);
    SectionRead r;
    ReadOutcome out = r.Read(bytes);
    EXPECT_TRUE(out.count >= 0 ? out.status == ReadStatus::Whole && out.message.empty()
                               : out.status == ReadStatus::Damaged && !out.message.empty());
    EXPECT_LE(out.offset, static_cast<int64_t>(bytes.size()));
    r.ExpectOutsideUntouched();
  }
}

}  // namespace
