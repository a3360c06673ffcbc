// The acceptance round trip of the data files: generated files of thousands of
// items of every kind read and written back give the same bytes, and so do
// dump and build.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "data/FileFormat.h"
#include "data/ResourceReader.h"
#include "data/ResourceState.h"
#include "data/ResourceWriter.h"
#include "support/MemEnv.h"
#include "tools/DataCommands.h"
#include "tools/JsonCodec.h"

namespace {

// Builds trees of the shapes the data files hold (cookbook folders with
// recipes and sub-recipes, categories with ingredients, stock items and
// labels), with every field drawn from values that stress the format.
class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  std::unique_ptr<TTreeAO> Tree(int items) {
    auto tree = MakeTree();
    PNode root = tree->GetRoot();
    while (tree->GetCount() < items) {
      const int r = Pick(10);
      if (r < 3) {
        PNode folder = Add(*tree, root, ikFolder);
        for (int i = Pick(3); i > 0; --i)
          Recipes(*tree, Add(*tree, folder, ikFolder), Pick(4));
        Recipes(*tree, folder, Pick(5));
      } else if (r < 9 || root->FirstChild == nullptr) {
        PNode category = Add(*tree, root, ikGroup);
        Leaves(*tree, category, Pick(30));
        if (Pick(3) == 0) Leaves(*tree, Add(*tree, category, ikGroup), Pick(5));
        Leaves(*tree, category, Pick(3));
      } else {
        // A leaf at the top, after a group: it stays at the top when read.
        Add(*tree, root, LeafKind());
      }
    }
    return tree;
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  TItemKind LeafKind() {
    static constexpr TItemKind kLeaves[] = {ikIngredient, ikStock, ikLabel};
    return kLeaves[Pick(3)];
  }

  void Recipes(TTreeAO& tree, PNode parent, int count) {
    for (int i = 0; i < count; ++i) {
      PNode recipe = Add(tree, parent, ikGroup);
      Leaves(tree, recipe, Pick(6));
      if (Pick(4) == 0) Leaves(tree, Add(tree, recipe, ikGroup), 1 + Pick(3));
    }
  }

  void Leaves(TTreeAO& tree, PNode parent, int count) {
    for (int i = 0; i < count; ++i)
      Add(tree, parent, LeafKind());
  }

  PNode Add(TTreeAO& tree, PNode parent, TItemKind kind) {
    ItemPtr item = NewItem(Name(), kind);
    item->Marked = Pick(4) == 0;  // folders too: they are written unmarked
    if (kind != ikFolder) Values(*item);
    if (kind == ikGroup && Pick(2) == 0) item->Text = Text();
    return tree.AddChildOwned(parent, std::move(item));
  }

  // Windows-1250 bytes: Polish letters, the five unassigned bytes, any other
  // byte but zero inside; never a blank or control character at either end,
  // since reading trims those.
  std::string Name() {
    static const std::string kLetters =
        "abcdefghijklmnopqrstuvwxyzABCXYZ0123456789 ,.%-()"
        "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"
        "\x81\x83\x88\x90\x98";
    const int shape = Pick(100);
    if (shape < 3) return "";
    const size_t length = shape < 4 ? kMaxNameLength : 1 + Pick(40);
    std::string name;
    for (size_t i = 0; i < length; ++i)
      name += Pick(20) == 0 ? static_cast<char>(1 + Pick(255)) : kLetters[Pick(kLetters.size())];
    if (static_cast<unsigned char>(name.front()) <= ' ') name.front() = '\x81';
    if (static_cast<unsigned char>(name.back()) <= ' ') name.back() = '\x98';
    return name;
  }

  // Texts are taken as they are: blanks and line breaks at the ends stay.
  std::string Text() {
    const size_t length = Pick(50) == 0 ? kMaxNameLength : 1 + Pick(120);
    std::string text = Pick(2) ? " \r\n" : "";
    while (text.size() < length)
      text += static_cast<char>(1 + Pick(255));
    return text;
  }

  float Float() {
    static const float kSpecial[] = {4.8f,
                                     0.1f,
                                     1e-45f,
                                     std::numeric_limits<float>::max(),
                                     -0.0f,
                                     0.0f,
                                     7654321.0f,
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
    switch (Pick(3)) {
      case 0:
        return kSpecial[Pick(std::size(kSpecial))];
      case 1:
        return static_cast<float>(Pick(100000)) / 10.0f;
      default: {
        const float any = std::bit_cast<float>(static_cast<uint32_t>(random_()));
        return std::isnan(any) ? 1.5f : any;
      }
    }
  }

  // A value with its exact flag. A NaN that is not exact is stored with its
  // sign flipped, which the JSON cannot tell apart, so it comes exact only.
  void Exact(double& value, bool& exact) {
    value = Float();
    exact = std::isnan(value) || Pick(2) == 0;
  }

  void Values(ItemData& item) {
    static const double kAmounts[] = {
        0, 100, 65535, 99.9, -5, 70000, std::numeric_limits<double>::quiet_NaN()};
    item.Amount = Pick(4) ? Pick(65536) : kAmounts[Pick(std::size(kAmounts))];
    item.Carbohydrates = Float();
    item.Protein = Float();
    item.Fat = Float();
    Exact(item.Fibre, item.FibreExact);
    Exact(item.Cholesterol, item.CholesterolExact);
    item.Phe = Float();
    Exact(item.Tyrosine, item.TyrosineExact);
    item.Energy = Float();
    static const double kDates[] = {0,
                                    40508.5,
                                    40508.10340515046,
                                    -0.0,
                                    std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN()};
    if (Pick(2)) {
      item.Date = kDates[Pick(std::size(kDates))];
    } else {
      const double any = std::bit_cast<double>((uint64_t{random_()} << 32) | random_());
      item.Date = std::isnan(any) ? 0.25 : any;
    }
    static const uint16_t kShelf[] = {1, 2, 3, 4, 5, 6, 7, 30, 365, 730, 65535, 0, 14, 100};
    item.ShelfDays = kShelf[Pick(std::size(kShelf))];
  }

  static constexpr size_t kMaxNameLength = 4192;
  std::mt19937 random_;
};

class RoundTripTest : public testing::TestWithParam<uint32_t> {};

TEST_P(RoundTripTest, ReadWriteAndJsonGiveTheSameBytes) {
  auto generated = Generator(GetParam()).Tree(6000);
  ASSERT_GE(generated->GetCount(), 6000);
  const std::string bytes = EncodeResource(generated->GetRoot());

  testenv::MemEnv env;
  ResourceState state(env);
  auto read = MakeTree();
  const ReadOutcome outcome = ReadResourceBytes(state, bytes, *read, read->GetRoot(), nullptr);
  ASSERT_EQ(outcome.status, ReadStatus::Whole) << outcome.message;
  EXPECT_EQ(read->GetCount(), generated->GetCount());
  ASSERT_EQ(EncodeResource(read->GetRoot()), bytes);

  auto json = tools::TreeToJson(0x0300, read->GetRoot());
  ASSERT_TRUE(json.ok()) << json.status().message();
  auto built = MakeTree();
  auto header = tools::JsonToTree(json.value(), *built, built->GetRoot());
  ASSERT_TRUE(header.ok()) << header.status().message();
  ASSERT_EQ(EncodeResource(built->GetRoot()), bytes);
}

// The same through the commands, with a header other than 00 03.
TEST_P(RoundTripTest, DumpThenBuildGivesTheSameFile) {
  auto generated = Generator(GetParam() + 1000).Tree(3000);
  std::string bytes = EncodeResource(generated->GetRoot());
  bytes[1] = '\x0B';  // Revision 1

  testenv::MemEnv env;
  env.SetFile("/d/Przepisy.dat", bytes);
  std::ostringstream json, err;
  ASSERT_EQ(tools::RunDump("/d/Przepisy.dat", json, err, env), 0) << err.str();
  EXPECT_NE(json.str().find("\"Header\": 2816,"), std::string::npos);
  env.SetFile("/d/Przepisy.json", json.str());

  std::ostringstream out;
  ASSERT_EQ(tools::RunBuild("/d/Przepisy.json", "/d/Nowe.dat", out, err, env), 0) << err.str();
  auto rebuilt = env.GetFile("/d/Nowe.dat");
  ASSERT_TRUE(rebuilt.has_value());
  EXPECT_TRUE(*rebuilt == bytes) << "the rebuilt file differs";
  EXPECT_EQ(err.str(), "");
}

// NaNs with a sign or a payload, signalling ones among them, in every kind
// of field: dump then build gives the file back byte for byte.
TEST(RoundTripNaN, DumpThenBuildKeepsTheBitsOfEveryNaN) {
  auto tree = MakeTree();
  PNode group = tree->AddChildOwned(tree->GetRoot(), NewItem("G", ikGroup));
  const uint32_t kFloats[] = {0xFFC00000u, 0x7F800001u, 0xFF800001u, 0x7FC12345u, 0xFFFFFFFFu};
  const uint64_t kDates[] = {0xFFF8000000000000ull, 0x7FF0000000000001ull, 0x7FF8000000000000ull};
  for (int i = 0; i < 5; ++i) {
    std::string name = "L";
    name += std::to_string(i);
    ItemPtr leaf = NewItem(name, ikIngredient);
    double* fields[] = {&leaf->Carbohydrates, &leaf->Protein, &leaf->Fat,      &leaf->Fibre,
                        &leaf->Cholesterol,   &leaf->Phe,     &leaf->Tyrosine, &leaf->Energy};
    for (size_t f = 0; f < std::size(fields); ++f)
      *fields[f] = FloatBitsToDouble(kFloats[(i + f) % std::size(kFloats)]);
    leaf->Date = std::bit_cast<double>(kDates[i % std::size(kDates)]);
    tree->AddChildOwned(group, std::move(leaf));
  }
  const std::string bytes = EncodeResource(tree->GetRoot());
  const uint32_t signalling = 0x7F800001u;
  ASSERT_NE(bytes.find(std::string(reinterpret_cast<const char*>(&signalling), 4)),
            std::string::npos);  // the file holds the bits themselves

  testenv::MemEnv env;
  env.SetFile("/d/Skladniki.dat", bytes);
  std::ostringstream json, out, err;
  ASSERT_EQ(tools::RunDump("/d/Skladniki.dat", json, err, env), 0) << err.str();
  EXPECT_NE(json.str().find("\"NaN:0x7F800001\""), std::string::npos) << json.str();
  env.SetFile("/d/Skladniki.json", json.str());
  ASSERT_EQ(tools::RunBuild("/d/Skladniki.json", "/d/Nowe.dat", out, err, env), 0) << err.str();
  EXPECT_TRUE(*env.GetFile("/d/Nowe.dat") == bytes) << "the rebuilt file differs";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoundTripTest, testing::Values(1u, 2u, 3u));

}  // namespace
