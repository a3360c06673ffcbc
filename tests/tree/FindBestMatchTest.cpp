// SplitWords, the scoring of FindBestMatch, and a differential test of the
// production searches (plain and indexed) against an oracle written directly
// from the matching rule.
#include "tree/FindBestMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "data/Cp1250.h"
#include "data/ResourceReader.h"
#include "data/ResourceState.h"
#include "support/MemEnv.h"
#include "support/TreeText.h"
#include "tree/BestMatchIndex.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"

using treetext::C;
using treetext::Pantry;
using treetext::U;

namespace {

// ---- The oracle: a linear walk that splits every candidate every time. ----

int64_t OracleScore(const std::vector<std::string>& a, std::string_view candidate) {
  const int64_t N = static_cast<int64_t>(a.size());
  const int64_t capped = std::min<int64_t>(N, 12);  // weights of long names: those of 12 words
  int64_t pow7 = 1, pow3 = 1;
  for (int64_t k = 0; k < capped; ++k)
    pow7 *= 7, pow3 *= 3;
  const int64_t W7 = capped * pow7, W3 = pow3;
  const std::vector<std::string> b = SplitWords(candidate);
  int64_t score = 0;
  for (int64_t j = 0; j < static_cast<int64_t>(b.size()); ++j) {
    for (int64_t i = 0; i < N; ++i) {
      const bool one = a[i].size() == 1;
      int64_t term = 0;
      if (cp1250::NamesEqual(a[i], b[j])) {
        term = one ? 1 : (N - i) * (W7 - i) * (j + 6) / (j + 1);
      } else {
        const size_t pos = cp1250::UpperCase(b[j]).find(cp1250::UpperCase(a[i]));
        if (pos == 0)
          term = one ? 1 : (N - i) * W3 * (j + 6) / (j + 1);
        else if (pos != std::string::npos)
          term = one ? 1 : (N - i) * (j + 6) / (j + 1);
      }
      score += term;
    }
  }
  return score;
}

BestMatch OracleFindBestMatch(const TTreeAO& tree, std::string_view name) {
  const std::vector<std::string> a = SplitWords(name);
  if (a.empty()) return {};
  PNode best = nullptr;
  int64_t bestScore = 0;
  for (PNode c = tree.GetFirstChild(tree.GetRoot()); c; c = tree.GetNext(c)) {
    const TItemKind kind = c->Item->Kind;
    if (kind != ikIngredient && kind != ikStock && kind != ikLabel) continue;
    const bool exact = cp1250::NamesEqual(c->Item->Name, name);
    const int64_t score = OracleScore(a, c->Item->Name);
    if (exact) return {c, true};
    if (score > bestScore) bestScore = score, best = c;
  }
  return {best, false};
}

// ---- SplitWords ----

struct SplitCase {
  const char* text;
  std::vector<const char*> words;
};

TEST(SplitWordsTest, Table) {
  const SplitCase cases[] = {
      {"Zupa-krem, kalafiorowa", {"Zupa", "krem", "kalafiorowa"}},
      {"Śmietana, 18% tłuszczu", {"Śmietana", "18%", "tłuszczu"}},
      {"2,5", {"2,5"}},
      {",5", {"5"}},
      {"5,", {"5"}},
      {"1.5 l", {"1.5", "l"}},
      {"a,5 b.6", {"a", "5", "b", "6"}},
      {"2,5,7", {"2,5,7"}},
      {"\".,-/\\?:;() ", {}},
      {"", {}},
      {"(Ser)  żółty//Gouda", {"Ser", "żółty", "Gouda"}},
      {"x_1 Ą!", {"x_1", "Ą!"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> expected;
    for (const char* w : c.words)
      expected.push_back(C(w));
    EXPECT_EQ(SplitWords(C(c.text)), expected);
  }
}

TEST(SplitWordsTest, KeepsFiftyWordsAndIgnoresTheRest) {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    text += 'w';
    text += std::to_string(i);
    text += i % 2 ? ", " : " ";
  }
  const std::vector<std::string> words = SplitWords(text);
  ASSERT_EQ(words.size(), 50u);
  EXPECT_EQ(words.back(), "w49");  // the fiftieth word is whole
}

// ---- Scoring and the plain search ----

TEST(FindBestMatchTest, WorkedExample) {
  const std::string search = C("Ziemniaki, późne");
  EXPECT_EQ(NameScore(search, C("Ziemniaki młode")), 1176);
  EXPECT_EQ(NameScore(search, C("Ziemniakiem")), 108);
  EXPECT_EQ(OracleScore(SplitWords(search), C("Ziemniaki młode")), 1176);
  EXPECT_EQ(OracleScore(SplitWords(search), C("Ziemniakiem")), 108);

  auto pantry = Pantry(
      "G Warzywa\n"
      "  I Ziemniakiem\n"
      "  I Ziemniaki młode\n"
      "  I ZIEMNIAKI, PÓŹNE\n"
      "  I Ziemniaki, późne\n");
  const BestMatch exact = FindBestMatch(*pantry, search);
  EXPECT_TRUE(exact.exact);
  EXPECT_EQ(U(exact.node->Item->Name), "ZIEMNIAKI, PÓŹNE");  // the first equal name, any case

  const BestMatch best = FindBestMatch(*pantry, C("Ziemniaki stare"));
  EXPECT_FALSE(best.exact);
  EXPECT_EQ(U(best.node->Item->Name), "Ziemniaki młode");  // whole word beats word start
}

TEST(FindBestMatchTest, OnlyIngredientsStocksAndLabelsAreCandidates) {
  auto pantry = Pantry(
      "G Mleko\n"
      "  G Mleko 2%\n"
      "    I Kefir\n"
      "  I Mlekowity\n",
      "G Mleko 2%\n");
  const BestMatch m = FindBestMatch(*pantry, C("Mleko 2%"));
  EXPECT_FALSE(m.exact);
  ASSERT_NE(m.node, nullptr);
  EXPECT_EQ(U(m.node->Item->Name), "Mlekowity");
  EXPECT_EQ(FindBestMatch(*pantry, C("Chleb")).node, nullptr);  // nothing scores
}

TEST(FindBestMatchTest, NameWithoutWordsFindsNothing) {
  auto pantry = Pantry("G Różne\n  I ...\n  I -\n");
  for (const char* name : {"...", "-", "", " ( ) "}) {
    const BestMatch m = FindBestMatch(*pantry, name);
    EXPECT_EQ(m.node, nullptr) << name;
    EXPECT_FALSE(m.exact) << name;
  }
}

TEST(FindBestMatchTest, ScoresBeyondThirtyTwoBitsKeepTheirOrder) {
  // Forty whole-word hits of a seven-word name sum to about 2.9e9, which a
  // 32-bit score would wrap to a negative number.
  std::string many;
  for (int i = 0; i < 40; ++i)
    many += "Alfa ";
  auto pantry = Pantry("G K\n  I Alfa Beta Gamma\n  I " + many + "\n");
  const std::string search = "Alfa Beta Gamma Delta Epsilon Zeta Eta";
  EXPECT_GT(NameScore(search, many), int64_t{1} << 31);
  EXPECT_EQ(FindBestMatch(*pantry, search).node->Item->Name, many.substr(0, many.size()));
}

// The index keys whole-word equality on upper-cased words; that holds only
// while name equality and upper-casing pair the same letters.
TEST(FindBestMatchTest, NameEqualityAgreesWithUpperCasing) {
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      const std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
      ASSERT_EQ(cp1250::NamesEqual(x, y), cp1250::UpperCase(x) == cp1250::UpperCase(y))
          << a << " " << b;
    }
}

// ---- Differential test ----

const char* const kVocabulary[] = {
    "Ziemniaki", "ziemniaki", "ZIEMNIAKI", "Ziemniakiem", "młode",
    "późne",     "Mleko",     "mleko",     "2%",          "3,2%",
    "tłuszczu",  "Ser",       "żółty",     "Żółty",       "biały",
    "Masło",     "z",         "Z",         "i",           "w",
    "a",         "Śmietana",  "18%",       "Kasza",       "gryczana",
    "Chleb",     "pszenny",   "Mąka",      "maka",        "ryż",
    "RYŻ",       "Jabłko",    "jab",       "ko",          "ser",
    "er",        "1",         "2,5",       "Sok",         "pomarańczowy",
    "pomarańcz", "ań",        "ŁOSOŚ",     "łosoś",       "wędzony",
    "Ą",         "ą",         "ziem",
};
const char* const kSeparators[] = {" ", ", ", "-", "/", " (", ") ", ". ", "; ", "  "};

class NameMaker {
 public:
  explicit NameMaker(unsigned seed) : rng_(seed) {}
  std::string Name() {
    int words = Pick(0, 12) == 0 ? Pick(8, 14) : Pick(1, 5);
    if (Pick(0, 30) == 0) return "...";  // no word at all
    std::string name;
    for (int i = 0; i < words; ++i) {
      if (i) name += kSeparators[Pick(0, std::size(kSeparators) - 1)];
      name += C(kVocabulary[Pick(0, std::size(kVocabulary) - 1)]);
    }
    return name;
  }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};

std::unique_ptr<TTreeAO> RandomPantry(NameMaker& names, int items) {
  auto tree = MakePantryTree();
  const TItemKind kinds[] = {ikIngredient, ikStock, ikLabel};
  for (int s = 0; s < 3; ++s) {
    PNode section = tree->GetRoot()->FirstChild;
    for (int k = 0; k < s; ++k)
      section = section->Next;
    for (int c = 0; c < 4; ++c) {
      PNode category = tree->AddChildOwned(section, NewItem(names.Name(), ikGroup));
      for (int i = 0; i < items / 12; ++i) {
        PNode item = tree->AddChildOwned(category, NewItem(names.Name(), kinds[s]));
        if (names.Pick(0, 40) == 0)  // a hostile file: something below a leaf
          tree->AddChildOwned(item, NewItem(names.Name(), kinds[names.Pick(0, 2)]));
      }
    }
  }
  return tree;
}

std::vector<PNode> Candidates(const TTreeAO& tree) {
  std::vector<PNode> out;
  for (PNode n = tree.GetFirstChild(tree.GetRoot()); n; n = tree.GetNext(n))
    if (IsMatchCandidate(n->Item->Kind)) out.push_back(n);
  return out;
}

TEST(FindBestMatchTest, ProductionAgreesWithOracleOnGeneratedPantries) {
  int exactSeen = 0, foundSeen = 0, noneSeen = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    NameMaker names(seed);
    auto tree = RandomPantry(names, 120);
    BestMatchIndex index(*tree);
    BestMatchIndex pruning(*tree, 0);  // any list may be left out
    for (int round = 0; round < 3; ++round) {
      std::vector<PNode> candidates = Candidates(*tree);
      for (int q = 0; q < 100; ++q) {
        std::string search;
        const int how = names.Pick(0, 9);
        if (how < 2 && !candidates.empty()) {  // a candidate's own name, in another case
          search = candidates[names.Pick(0, static_cast<int>(candidates.size()) - 1)]->Item->Name;
          if (how == 1) search = cp1250::UpperCase(search);
        } else {
          search = names.Name();
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + " search " + U(search));
        const BestMatch want = OracleFindBestMatch(*tree, search);
        const BestMatch plain = FindBestMatch(*tree, search);
        const BestMatch fast = index.Find(search);
        const BestMatch pruned = pruning.Find(search);
        ASSERT_EQ(plain.node, want.node);
        ASSERT_EQ(plain.exact, want.exact);
        ASSERT_EQ(fast.node, want.node);
        ASSERT_EQ(fast.exact, want.exact);
        ASSERT_EQ(pruned.node, want.node);
        ASSERT_EQ(pruned.exact, want.exact);
        if (want.exact)
          ++exactSeen;
        else if (want.node)
          ++foundSeen;
        else
          ++noneSeen;
      }
      // Some candidates leave the tree, as the pantry migration deletes them.
      for (int d = 0; d < 15 && !candidates.empty(); ++d) {
        const int k = names.Pick(0, static_cast<int>(candidates.size()) - 1);
        index.Forget(candidates[k]);
        pruning.Forget(candidates[k]);
        tree->DeleteNode(candidates[k]);
        candidates = Candidates(*tree);
      }
    }
  }
  // The generated searches reach every kind of answer.
  EXPECT_GT(exactSeen, 50);
  EXPECT_GT(foundSeen, 50);
  EXPECT_GT(noneSeen, 5);
}

// An exact search first tries the name after the last answer, as an upgrade
// keeps the pantry's order; the first name of equal ones still wins, and a
// forgotten one no longer does.
TEST(FindBestMatchTest, ExactSearchAfterTheLastAnswerKeepsTheFirstOfEqualNames) {
  auto pantry = Pantry("G K\n  I Alfa\n  I Beta\n  I alfa\n  I Gamma\n");
  const std::vector<PNode> items = Candidates(*pantry);
  BestMatchIndex index(*pantry);
  struct Step {
    const char* search;
    int want;    // index into items
    int forget;  // forget items[forget] after the search; -1: none
  };
  const Step steps[] = {
      {"Beta", 1, -1}, {"ALFA", 0, 0}, {"Beta", 1, -1}, {"Alfa", 2, -1}, {"Gamma", 3, -1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.search);
    const BestMatch got = index.Find(C(step.search));
    EXPECT_EQ(got.node, items[step.want]);
    EXPECT_TRUE(got.exact);
    if (step.forget >= 0) index.Forget(items[step.forget]);
  }
}

// Callers take a match that is not exact only on equal values, so with the
// searched item's values the index seeks one only when some candidate's values
// equal them, whatever its kind; otherwise it answers as the plain search does.
TEST(FindBestMatchTest, SearchWithValuesSkipsOnlyMatchesThatCouldNotBeTaken) {
  struct Case {
    const char* search;
    const char* item;
    const char* want;  // nullptr: no match
    bool exact;
  };
  const Case cases[] = {
      {"Mleko chude", "I Mleko chude | phe=999", "Mleko chude", true},
      // Equal values somewhere: the word by word answer, equal or not.
      {"Mleko", "I Mleko | phe=160", "Mleko chude", false},
      {"Ser żółty", "S Ser | phe=900 t=tekst", "Ser", false},
      // No candidate with these values.
      {"Mleko", "I Mleko | phe=170", nullptr, false},
      {"Ser żółty", "I Ser | phe=900", nullptr, false},
  };
  auto pantry = Pantry(
      "G K\n  I Mleko chude | phe=150\n  I Mleko pełne | phe=160\n  I Ser | phe=900 t=tekst\n");
  BestMatchIndex index(*pantry), pruning(*pantry, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search + std::string(" / ") + c.item);
    const ItemData item = treetext::Item(c.item);
    for (BestMatchIndex* i : {&index, &pruning}) {
      const BestMatch got = i->Find(C(c.search), item);
      if (!c.want) {
        EXPECT_EQ(got.node, nullptr);
        continue;
      }
      ASSERT_NE(got.node, nullptr);
      EXPECT_EQ(U(got.node->Item->Name), c.want);
      EXPECT_EQ(got.exact, c.exact);
      EXPECT_EQ(got.node, i->Find(C(c.search)).node);
    }
  }
  // A candidate forgotten no longer counts.
  PNode ser = pantry->GetSkladniki()->FirstChild->FirstChild->Next->Next;
  ASSERT_EQ(U(ser->Item->Name), "Ser");
  index.Forget(ser);
  EXPECT_EQ(index.Find(C("Ser żółty"), treetext::Item("I X | phe=900 t=tekst")).node, nullptr);
}

// The equal item through the index is the first in tree order that
// ItemsMatch, as a walk over the tree finds it: of the line's own kind, its
// optional values counted only where both are exact, at any depth, and no
// longer a candidate that has been forgotten.
TEST(FindBestMatchTest, FirstEqualAgreesWithTheTreeWalk) {
  auto pantry = Pantry(
      "G K\n"
      "  S Sól | p=1\n"
      "  I Sól morska | p=1\n"
      "  I Woda | p=1 fib=2\n"
      "  I Kawa | p=1 fib=3 t=mielona\n"
      "    I Pod liściem | p=2\n",
      "", "G E\n  L Etykieta | p=2\n");
  const char* const lines[] = {
      "I X | p=1",
      "S X | p=1",
      "L X | p=2",
      "I X | p=2",
      "I X | p=1 fib=3",
      "I X | p=1 fib=3 t=mielona",
      "I X | p=1 fib=9 fib?",
      "I X | p=7",
  };
  BestMatchIndex index(*pantry);
  std::vector<PNode> candidates = Candidates(*pantry);
  for (int round = 0; round < 3; ++round) {
    for (const char* text : lines) {
      SCOPED_TRACE(std::string(text) + " round " + std::to_string(round));
      const ItemData line = treetext::Item(text);
      EXPECT_EQ(index.FirstEqual(line, KindlessValueHash(line)), FindEqual(*pantry, line));
    }
    // The first candidate leaves the tree, as the migration deletes them.
    index.Forget(candidates[round]);
    pantry->DeleteNode(candidates[round]);
    candidates = Candidates(*pantry);
  }
}

// A list's bound counts one occurrence of its word; a name holding the word
// three times outscores the leader from that list alone, or the holder of two
// left-out words is the one that wins.
TEST(FindBestMatchTest, PrunedSearchScoresNamesBeyondTheListsAdded) {
  struct Case {
    const char* items;
    const char* search;
    const char* want;
  };
  const Case cases[] = {
      {"  I Alfa\n  I Alfa Gamma\n  I Beta Beta Beta\n", "Alfa Beta", "Beta Beta Beta"},
      {"  I Alfa\n  I Beta Beta\n  I Alfa Beta\n", "Alfa Beta Delta", "Alfa Beta"},
      {"  I Alfa Gamma Beta\n  I Alfa\n  I Gamma Beta\n", "Alfa Gamma Beta Zeta",
       "Alfa Gamma Beta"},
      // The heaviest list meets one name twice; its two hits count as one name.
      {"  I Alfa Beta\n  I Alfa Alfa\n", "Alfa", "Alfa Alfa"},
      {"  I Alfa Beta\n  I Alfa Alfa\n  I Gamma\n", "Alfa Gamma", "Alfa Alfa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    auto pantry = Pantry(std::string("G K\n") + c.items);
    BestMatchIndex pruning(*pantry, 0);
    const BestMatch want = OracleFindBestMatch(*pantry, c.search);
    ASSERT_NE(want.node, nullptr);
    EXPECT_EQ(want.node->Item->Name, c.want);
    const BestMatch got = pruning.Find(c.search);
    EXPECT_EQ(got.node, want.node);
    EXPECT_EQ(got.exact, want.exact);
  }
}

// Many names share their first word and tie on it; a word of a list left
// out, or a later one, settles which of them wins.
TEST(FindBestMatchTest, ProductionAgreesWithOracleAmongNamesTiedOnTheirFirstWord) {
  const char* const firsts[] = {"Mleko", "Ser", "Kasza"};
  const char* const others[] = {"chude", "z", "wody",  "2%",      "typ",       "650",
                                "młode", "w", "sosie", "chudego", "ziemniaki", "a"};
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int hi) { return std::uniform_int_distribution<int>(0, hi)(rng); };
    auto name = [&] {
      std::string n = firsts[pick(std::size(firsts) - 1)];
      for (int m = pick(3); m > 0; --m)
        n += std::string(pick(1) ? " " : ", ") + others[pick(std::size(others) - 1)];
      return C(n);
    };
    auto pantry = MakePantryTree();
    PNode category = pantry->AddChildOwned(pantry->GetSkladniki(), NewItem("K", ikGroup));
    for (int i = 0; i < 300; ++i)
      pantry->AddChildOwned(category, NewItem(name(), ikIngredient));
    BestMatchIndex index(*pantry, 8), pruning(*pantry, 0);
    std::vector<PNode> candidates = Candidates(*pantry);
    for (int q = 0; q < 150; ++q) {
      const std::string search = name();
      SCOPED_TRACE("seed " + std::to_string(seed) + " search " + U(search));
      const BestMatch want = OracleFindBestMatch(*pantry, search);
      for (const BestMatch got : {index.Find(search), pruning.Find(search)}) {
        ASSERT_EQ(got.node, want.node);
        ASSERT_EQ(got.exact, want.exact);
      }
      if (q % 10 == 9) {  // names leave the tree as the migration takes them
        const int k = pick(static_cast<int>(candidates.size()) - 1);
        index.Forget(candidates[k]);
        pruning.Forget(candidates[k]);
        pantry->DeleteNode(candidates[k]);
        candidates = Candidates(*pantry);
      }
    }
  }
}

// FindTaken against the oracle and the acceptance rule of its callers, on
// pantries where many names share a first word and many items share values:
// the exact match as it is, another only when its values equal the item's.
TEST(FindBestMatchTest, TakenMatchAgreesWithOracleWhereValuesAndWordsAreShared) {
  const char* const firsts[] = {"Mleko", "Ser", "Kasza"};
  const char* const others[] = {"chude", "z", "wody", "2%", "typ", "650", "młode", "w", "a"};
  int taken = 0, refused = 0, exact = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int hi) { return std::uniform_int_distribution<int>(0, hi)(rng); };
    auto name = [&] {
      std::string n = firsts[pick(std::size(firsts) - 1)];
      for (int m = pick(3); m > 0; --m)
        n += std::string(pick(1) ? " " : ", ") + others[pick(std::size(others) - 1)];
      return C(n);
    };
    // Few values, so that a search meets many candidates of equal values.
    auto item = [&](TItemKind kind) {
      ItemPtr i = NewItem(name(), kind);
      i->Protein = pick(3);
      i->Fibre = pick(1);
      i->FibreExact = pick(2) != 0;
      return i;
    };
    auto pantry = MakePantryTree();
    PNode category = pantry->AddChildOwned(pantry->GetSkladniki(), NewItem("K", ikGroup));
    for (int i = 0; i < 250; ++i)
      pantry->AddChildOwned(category, item(i % 9 == 0 ? ikStock : ikIngredient));
    BestMatchIndex index(*pantry, 8), pruning(*pantry, 0);
    std::vector<PNode> candidates = Candidates(*pantry);
    for (int q = 0; q < 200; ++q) {
      const ItemPtr searched = item(ikIngredient);
      SCOPED_TRACE("seed " + std::to_string(seed) + " search " + U(searched->Name));
      BestMatch want = OracleFindBestMatch(*pantry, searched->Name);
      if (want.node && !want.exact && !ValuesEqual(*want.node->Item, *searched)) want = {};
      for (BestMatchIndex* i : {&index, &pruning}) {
        const BestMatch got = i->FindTaken(searched->Name, *searched);
        ASSERT_EQ(got.node, want.node);
        ASSERT_EQ(got.exact, want.exact);
      }
      exact += want.exact;
      taken += want.node && !want.exact;
      refused += !want.node;
      if (want.node && q % 2 == 0) {  // the migration takes what it found
        index.Forget(want.node);
        pruning.Forget(want.node);
        pantry->DeleteNode(want.node);
        candidates = Candidates(*pantry);
      }
    }
  }
  EXPECT_GT(exact, 50);
  EXPECT_GT(taken, 50);
  EXPECT_GT(refused, 50);
}

// The shipped pantry, as the build makes it: every tenth item's name as it
// is, in capitals, without its first word, its first word alone and cut short.
TEST(FindBestMatchTest, ProductionAgreesWithOracleOnTheShippedPantry) {
  const platform::Path dir = platform::Path(ZUVO_BUILD_DIR) / "payload";
  testenv::MemEnv env;
  for (const char* file : {"Skladniki.dat", "Etykiety.dat"}) {
    std::ifstream in(dir / file, std::ios::binary);
    if (!in) GTEST_SKIP() << "the payload is not built: " << (dir / file);
    env.SetFile(std::string("/") + file, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  ResourceState state(env);
  auto pantry = MakePantryTree();
  ASSERT_GE(ReadResourceFile(state, "/Skladniki.dat", *pantry, pantry->GetSkladniki(), nullptr), 0);
  ASSERT_GE(ReadResourceFile(state, "/Etykiety.dat", *pantry, pantry->GetEtykiety(), nullptr), 0);
  const std::vector<PNode> candidates = Candidates(*pantry);
  ASSERT_GT(candidates.size(), 500u);

  BestMatchIndex index(*pantry), pruning(*pantry, 0);
  int notExact = 0;
  for (size_t k = 0; k < candidates.size(); k += 10) {
    const std::string name = candidates[k]->Item->Name;
    const std::vector<std::string> words = SplitWords(name);
    std::vector<std::string> searches{name, cp1250::UpperCase(name)};
    if (words.size() > 1) searches.push_back(name.substr(name.find(words[1])));
    if (!words.empty()) {
      searches.push_back(words[0]);
      searches.push_back(words[0].substr(0, (words[0].size() + 1) / 2));
    }
    for (const std::string& search : searches) {
      SCOPED_TRACE(U(search));
      const BestMatch want = OracleFindBestMatch(*pantry, search);
      notExact += !want.exact;
      for (const BestMatch got :
           {FindBestMatch(*pantry, search), index.Find(search), pruning.Find(search)}) {
        ASSERT_EQ(got.node, want.node);
        ASSERT_EQ(got.exact, want.exact);
      }
    }
  }
  EXPECT_GT(notExact, 100);
}

}  // namespace
