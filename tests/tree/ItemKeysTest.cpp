// The hash keys of the migration indexes: names equal under name equality, in
// any mix of letter cases and of any length, have equal keys; so do items
// that match. Every index relies on it to find what the plain walks find.
#include "tree/ItemKeys.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/Cp1250.h"
#include "support/TreeText.h"
#include "tree/ItemMatching.h"

namespace {

TEST(ItemKeysTest, NamesEqualUnderNameEqualityHashAlike) {
  // Every pair of bytes that name equality takes as equal, alone and at every
  // place of a word of eight, where ASCII and other letters are taken apart.
  for (int a = 1; a < 256; ++a)
    for (int b = 1; b < 256; ++b) {
      const std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
      if (!cp1250::NamesEqual(x, y)) continue;
      for (const std::string& around : {std::string(""), std::string("abcdefg"),
                                        std::string("ABCDEFGHIJK"), std::string("Żółć ")}) {
        for (size_t at = 0; at <= around.size(); ++at) {
          std::string p = around, q = around;
          p.insert(at, x);
          q.insert(at, y);
          ASSERT_EQ(NameHash(p, ikIngredient), NameHash(q, ikIngredient)) << a << " " << b;
        }
      }
    }
  // Names of every length in random mixes of letter cases.
  std::mt19937 rng(4);
  const std::string letters = treetext::C("aąbcćdeęfghijklłmnńoóprsśtuwyzźżAĄĆŁŚŻ 0123456789-,.%");
  for (int i = 0; i < 3000; ++i) {
    std::string name;
    for (int n = static_cast<int>(rng() % 40); n > 0; --n)
      name += letters[rng() % letters.size()];
    std::string mixed = name;
    for (char& c : mixed)
      if (rng() % 2) c = static_cast<char>(cp1250::ToUpper(static_cast<unsigned char>(c)));
    for (TItemKind kind : {TItemKind{0}, ikGroup, ikStock}) {
      const uint64_t key = NameHash(name, kind);
      ASSERT_EQ(NameHash(cp1250::UpperCase(name), kind), key) << treetext::U(name);
      ASSERT_EQ(NameHash(cp1250::LowerCase(name), kind), key) << treetext::U(name);
      ASSERT_EQ(NameHash(mixed, kind), key) << treetext::U(name);
    }
    EXPECT_NE(NameHash(name, ikIngredient), NameHash(name, ikStock));
    EXPECT_NE(NameHash(name + "x", ikIngredient), NameHash(name, ikIngredient));
  }
}

TEST(ItemKeysTest, UpperCaseFormsAgreeWithNameEquality) {
  auto upper = [](std::string_view text) {
    std::string out = "kept";
    AppendUpperCase(out, text);
    EXPECT_EQ(out.substr(0, 4), "kept");
    return out.substr(4);
  };
  // Every pair of bytes, alone and at each place of a word of eight and of
  // the bytes after the last whole word.
  const std::string around = "abcdefghiJKLMNOPQRS";
  for (int a = 1; a < 256; ++a)
    for (int b = 1; b < 256; ++b) {
      const std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
      ASSERT_EQ(upper(x) == upper(y), cp1250::NamesEqual(x, y)) << a << " " << b;
      if ((a * 7 + b) % 13 != 0) continue;  // a sample of the pairs at every place
      for (size_t at = 0; at <= around.size(); ++at) {
        std::string p = around, q = around;
        p.insert(at, x);
        q.insert(at, y);
        ASSERT_EQ(upper(p) == upper(q), cp1250::NamesEqual(p, q)) << a << " " << b << " " << at;
      }
    }
  // Names of every length against the plain upper-casing.
  std::mt19937 rng(11);
  const std::string letters = treetext::C("aąbcćdeęfghijklłmnńoóprsśtuwyzźżAĄĆŁŚŻ 0123456789-,.%");
  for (int i = 0; i < 2000; ++i) {
    std::string name;
    for (int n = static_cast<int>(rng() % 30); n > 0; --n)
      name += letters[rng() % letters.size()];
    ASSERT_EQ(upper(name), cp1250::UpperCase(name)) << treetext::U(name);
  }
}

TEST(ItemKeysTest, MatchingItemsHashAlike) {
  using treetext::Item;
  struct Case {
    const char* a;
    const char* b;
  };
  // Pairs that ItemsMatch or IsCopyOf: their keys must agree.
  const Case cases[] = {
      {"I Mleko | p=3.30004", "I Kefir | p=3.29996"},
      {"I Sól | fib=1", "I Woda | fib=2 fib?"},
      {"I X | p=-0.00001", "I Y | p=0"},
      {"S Ser | chol=5 chol? tyr=1", "S ser | chol=6 tyr=2 tyr?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    const ItemData a = Item(c.a), b = Item(c.b);
    ASSERT_TRUE(ItemsMatch(a, b));
    EXPECT_EQ(ValueHash(a), ValueHash(b));
    EXPECT_EQ(KindlessValueHash(a), KindlessValueHash(b));
    if (IsCopyOf(a, b)) {
      EXPECT_EQ(CopyHash(a), CopyHash(b));
    }
  }
  EXPECT_EQ(CopyHash(Item("S Ser | chol=5")), CopyHash(Item("S SER | chol=5 chol?")));
}

}  // namespace
