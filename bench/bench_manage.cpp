// The merge window on the headless ui layer: preparing each of its three
// stages, and each action a user takes in them, on generated data of the
// shipped size (1x: about 1,100 pantry items and a family cookbook of 300
// recipes) and of ten times that size (10x). Each stage opens on the trees the
// automatic passes leave, with a few percent of the user's data pending. At
// the end a table gives every step's median time at both sizes and their
// ratio measured in the same run, and flags a step over 50 ms at 10x or
// costing more than 12 times its time at 1x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRun.h"
#include "bench/BenchScenario.h"
#include "data/Cp1250.h"
#include "data/ResourceState.h"
#include "manage/ManageForm.h"
#include "manage/ManageTexts.h"
#include "platform/Resources.h"
#include "tree/CookbookMigration.h"
#include "tree/PantryMigration.h"
#include "tree/RecipeVerification.h"
#include "ui/Application.h"
#include "ui/HeadlessDriver.h"
#include "ui/ItemRows.h"

namespace {

namespace texts = manage_texts;

constexpr double kMaxMillisAt10x = 50;
constexpr double kMaxRatio = 12;

// Per unit of scale: 15 own ingredients, whose recipe lines go missing (stage
// 3: about 5% of the recipes), and 15 stocks named like new ingredients,
// pending with the 10 own labels (stage 1: about 2% of the found pantry).
// Stage 2 gets the generator's clashing recipes (about 3% of the cookbook).
constexpr bench::UserShare kShare{15, 15};

enum Stage { kPantryStage, kCookbookStage, kVerificationStage };

std::unique_ptr<TTreeAO> Copy(const std::unique_ptr<TTreeAO>& tree) {
  return tree ? CopyTree(*tree) : nullptr;
}

// The trees and dirty flags of a state at one moment.
struct Snapshot {
  explicit Snapshot(const ResourceState& s)
      : newPantry(Copy(s.NewPantry)),
        oldPantry(Copy(s.OldPantry)),
        newBook(Copy(s.NewBook)),
        oldBook(Copy(s.OldBook)),
        kuchnia(Copy(s.KuchniaTree)),
        jadalnia(Copy(s.JadalniaTree)),
        missing(Copy(s.MissingTree)),
        dirty{s.SkladnikiDirty, s.ZapasyDirty, s.EtykietyDirty, s.PrzepisyDirty} {}

  void Put(ResourceState& s) const {
    s.NewPantry = Copy(newPantry);
    s.OldPantry = Copy(oldPantry);
    s.NewBook = Copy(newBook);
    s.OldBook = Copy(oldBook);
    s.KuchniaTree = Copy(kuchnia);
    s.JadalniaTree = Copy(jadalnia);
    s.MissingTree = Copy(missing);
    s.SkladnikiDirty = dirty[0];
    s.ZapasyDirty = dirty[1];
    s.EtykietyDirty = dirty[2];
    s.PrzepisyDirty = dirty[3];
  }

  std::unique_ptr<TTreeAO> newPantry, oldPantry, newBook, oldBook, kuchnia, jadalnia, missing;
  bool dirty[4];
};

// The trees each stage opens on, after the automatic passes before it, made
// once per scale.
const Snapshot& Opening(int scale, Stage stage) {
  static std::map<int, std::vector<Snapshot>> made;
  auto found = made.find(scale);
  if (found == made.end()) {
    const bench::Scenario scenario(scale, kShare);
    bench::NoFiles env;
    ResourceState state(env);
    scenario.Load(state);
    std::vector<Snapshot> openings;
    MarkDirtyByKind(state, MigratePantry(state));
    openings.emplace_back(state);
    MigrateCookbook(state);
    openings.emplace_back(state);
    bool linesUpdated = false;
    VerifyRecipes(state, linesUpdated);
    openings.emplace_back(state);
    found = made.emplace(scale, std::move(openings)).first;
  }
  return found->second[stage];
}

// The window over a state of its own, made as the installer makes it. Every
// question is answered yes.
class Window {
 public:
  Window(int scale, Stage stage) : scale_(scale), stage_(stage) {
    state_.LastFileVersion.Format = 3;
  }

  TManageForm& form() { return form_; }
  ResourceState& state() { return state_; }

  // The trees back as the stage opens on them; no list row points into them.
  void Restore() {
    form_.ClearLists();
    form_.SetModalResult(ui::kModalNone);
    Opening(scale_, stage_).Put(state_);
    questions = 0;
  }
  // The stage prepared as the installer prepares it before showing it.
  void Prepare() {
    switch (stage_) {
      case kPantryStage:
        form_.PrepareStage1();
        form_.SelectStage(true);
        break;
      case kCookbookStage:
        form_.PrepareStage2();
        form_.SelectStage(false);
        break;
      case kVerificationStage:
        form_.PrepareSLOBookStage();
        form_.AutoResolveSLOBook();
        break;
    }
  }

  int questions = 0;
  // What the user's steps chose, for the check after the last action.
  ui::ListItem* row = nullptr;
  std::string name;  // Windows-1250
  int turn = 0;
  int fresh = 0;  // numbers new names

 private:
  const int scale_;
  const Stage stage_;
  bench::NoFiles env_;
  ResourceState state_{env_};
  ui::HeadlessDriver driver_;
  ui::Application app_{driver_};
  platform::Resources resources_{{}};
  TManageForm form_{app_, ManageContext{state_, resources_,
                                        [this](bool, const std::string&, bool) {
                                          ++questions;
                                          return ui::kModalOk;
                                        },
                                        "dd.MM.yyyy"}};
};

// How each iteration starts.
enum class Reset {
  kNone,   // the stage opens once: the action changes only what is selected
  kStage,  // the stage opens afresh: the action changes the trees
  kTrees,  // the trees only, for timing the preparation itself
};

// One step a user takes, timed alone.
struct Step {
  const char* id;
  std::string label;
  Stage stage;
  Reset reset;
  // Untimed, the user's steps up to the action; false when it cannot be taken.
  std::function<bool(Window&)> before;
  std::function<void(Window&)> act;
  // Untimed, after the last iteration: whether the action did its work.
  std::function<bool(Window&)> done;
  // Untimed, once after the stage opened (Reset::kNone only).
  std::function<void(Window&)> setup = nullptr;
  // A measure of the machine, not a step: never flagged.
  bool reference = false;
};

// From the middle of the list on (and round), the first row whose item
// `fits`; the row is clicked and its item's name kept. False when none fits.
bool ClickFromMiddle(Window& w, ui::ListView& list,
                     const std::function<bool(const ItemData&)>& fits) {
  const int count = list.Count();
  for (int k = 0; k < count; ++k) {
    ui::ListItem& row = list.Row((count / 2 + k) % count);
    const ItemData* item = ui::RowItem(row);
    if (item == nullptr || !fits(*item)) continue;
    w.row = &row;
    w.name = item->Name;
    return list.UserClick(&row);
  }
  return false;
}

// Clicks the row of the middle one of `items` (in tree order).
bool ClickMiddleOf(Window& w, ui::ListView& list, const std::vector<ItemData*>& items) {
  if (items.empty()) return false;
  ItemData* item = items[items.size() / 2];
  w.row = ui::FindItemRow(list, item);
  w.name = item->Name;
  return w.row != nullptr && list.UserClick(w.row);
}

// Clicks rows at a half and a quarter of the list in turn (the first from
// there on whose item `fits`), so that every click moves the selection.
void ClickInTurn(Window& w, ui::ListView& list,
                 const std::function<bool(const ItemData&)>& fits = nullptr) {
  const int count = list.Count();
  const int from = w.turn++ % 2 == 0 ? count / 2 : count / 4;
  w.row = &list.Row(from);
  for (int k = 0; k < count; ++k) {
    ui::ListItem& row = list.Row((from + k) % count);
    if (fits == nullptr || (ui::RowItem(row) != nullptr && fits(*ui::RowItem(row)))) {
      w.row = &row;
      break;
    }
  }
  list.UserClick(w.row);
}

// The in-place rename as a user makes it: the tool, a free name typed, Enter.
void Rename(Window& w, ui::ListView& list, ui::ToolButton& tool, const std::string& base) {
  const std::string name = base + " " + std::to_string(++w.fresh);
  tool.Click();
  list.SetEditorText(name);
  w.form().KeyDown(ui::keys::Enter);
  w.name = cp1250::FromUtf8Replacing(name);
}

bool HasMark(const TTreeAO* tree, const std::string& name, uint32_t mark) {
  const PNode n = tree != nullptr ? tree->FindByName(name) : nullptr;
  return n != nullptr && n->Mark == mark;
}

std::vector<ItemData*> MarkedLeaves(const TTreeAO& tree, uint32_t mark) {
  std::vector<ItemData*> items;
  for (PNode n = tree.GetNext(tree.Root); n != nullptr; n = tree.GetNext(n)) {
    if (n->Mark == mark && IsLeaf(*n->Item)) items.push_back(n->Item.get());
  }
  return items;
}

std::vector<ItemData*> MarkedRecipes(const TTreeAO& book, uint32_t mark) {
  std::vector<ItemData*> items;
  for (PNode folder = book.Root->FirstChild; folder != nullptr; folder = folder->Next) {
    for (PNode recipe = folder->FirstChild; recipe != nullptr; recipe = recipe->Next) {
      if (recipe->Mark == mark) items.push_back(recipe->Item.get());
    }
  }
  return items;
}

std::string Label(int stage, const char* what) {
  return "Stage " + std::to_string(stage) + ": " + what;
}

std::vector<Step> Steps() {
  using W = Window;
  auto always = [](W&) { return true; };
  std::vector<Step> steps;

  // ---- Stage 1: the user's pantry items.
  steps.push_back({"stage1/prepare", Label(1, "prepare"), kPantryStage, Reset::kTrees, always,
                   [](W& w) { w.Prepare(); },
                   [](W& w) { return w.form().OddSLOList.Selected() != nullptr; }});
  steps.push_back({"stage1/select", Label(1, "select a pending row"), kPantryStage, Reset::kNone,
                   always,
                   // A label of the user's: the new pantry has no namesake,
                   // so the counterpart is sought among all its items.
                   [](W& w) {
                     ClickInTurn(w, w.form().OddSLOList,
                                 [](const ItemData& item) { return item.Kind == ikLabel; });
                   },
                   [](W& w) { return w.form().OddSLOList.Selected() == w.row; }});
  steps.push_back({"stage1/add", Label(1, texts::kAdd), kPantryStage, Reset::kStage,
                   [](W& w) {
                     const TTreeAO& pantry = *w.state().NewPantry;
                     return ClickFromMiddle(w, w.form().OddSLOList,
                                            [&](const ItemData& item) {
                                              return item.Kind == ikLabel &&
                                                     !pantry.FindByName(item.Name);
                                            }) &&
                            w.form().SpizarniaOddMoveTool.Enabled();
                   },
                   [](W& w) { w.form().SpizarniaOddMoveTool.Click(); },
                   [](W& w) { return HasMark(w.state().NewPantry.get(), w.name, 1); }});
  steps.push_back(
      {"stage1/rename", Label(1, texts::kRename), kPantryStage, Reset::kStage,
       [](W& w) {
         return ClickFromMiddle(w, w.form().OddSLOList,
                                [](const ItemData& item) { return item.Kind == ikStock; });
       },
       [](W& w) { Rename(w, w.form().OddSLOList, w.form().SpizarniaOddRenTool, "Zapas własny"); },
       [](W& w) {
         return w.questions == 0 && w.state().OldPantry->FindByName(w.name) != nullptr &&
                w.form().SpizarniaOddMoveTool.Enabled();
       }});
  steps.push_back({"stage1/show", Label(1, texts::kShowAdded), kPantryStage, Reset::kNone,
                   [](W& w) { return w.form().OddSLOList.UserClick(&w.form().OddSLOList.Row(0)); },
                   [](W& w) { w.form().SLOShowTool.Click(); },
                   [](W& w) {
                     return w.form().SLOList.SelectedCount() ==
                            int(MarkedLeaves(*w.state().NewPantry, 1).size());
                   }});
  steps.push_back({"stage1/delete", Label(1, texts::kDelete), kPantryStage, Reset::kStage,
                   [](W& w) { return ClickFromMiddle(w, w.form().SLOList, IsLeaf); },
                   [](W& w) { w.form().SLODelTool.Click(); },
                   [](W& w) { return w.state().NewPantry->FindByName(w.name) == nullptr; }});
  steps.push_back({"stage1/setaside", Label(1, texts::kSetAside), kPantryStage, Reset::kStage,
                   [](W& w) {
                     return ClickMiddleOf(w, w.form().SLOList,
                                          MarkedLeaves(*w.state().NewPantry, 1)) &&
                            w.form().SLOMoveTool.Enabled();
                   },
                   [](W& w) { w.form().SLOMoveTool.Click(); },
                   [](W& w) {
                     return w.state().NewPantry->FindByName(w.name) == nullptr &&
                            w.state().OldPantry->FindByName(w.name) != nullptr;
                   }});

  // ---- Stage 2: the installer's recipes blocked by name clashes.
  steps.push_back({"stage2/prepare", Label(2, "prepare"), kCookbookStage, Reset::kTrees, always,
                   [](W& w) { w.Prepare(); },
                   [](W& w) { return w.form().BookOddList.Selected() != nullptr; }});
  steps.push_back({"stage2/select", Label(2, "select a pending row"), kCookbookStage, Reset::kNone,
                   always, [](W& w) { ClickInTurn(w, w.form().BookOddList); },
                   [](W& w) { return w.form().BookOddList.Selected() == w.row; }});
  // A clashing recipe can be added once the user has given it a free name.
  steps.push_back({"stage2/add", Label(2, texts::kAdd), kCookbookStage, Reset::kStage,
                   [](W& w) {
                     TManageForm& f = w.form();
                     if (!ClickFromMiddle(w, f.BookOddList, [](const ItemData&) { return true; }))
                       return false;
                     Rename(w, f.BookOddList, f.BookOddRenTool, "Przepis własny");
                     return f.BookOddMoveTool.Enabled();
                   },
                   [](W& w) { w.form().BookOddMoveTool.Click(); },
                   [](W& w) {
                     const PNode n = w.state().OldBook->FindByNameKind(w.name, ikGroup);
                     return n != nullptr && n->Mark == 1;
                   }});
  steps.push_back(
      {"stage2/delete", Label(2, texts::kDelete), kCookbookStage, Reset::kStage,
       [](W& w) {
         return ClickFromMiddle(w, w.form().bookList, [](const ItemData&) { return true; });
       },
       [](W& w) { w.form().BookDelTool.Click(); },
       [](W& w) { return w.state().OldBook->FindByNameKind(w.name, ikGroup) == nullptr; }});
  steps.push_back({"stage2/show", Label(2, texts::kShowAdded), kCookbookStage, Reset::kNone,
                   [](W& w) { return w.form().bookList.UserClick(&w.form().bookList.Row(0)); },
                   [](W& w) { w.form().BookShowAllTool.Click(); },
                   [](W& w) {
                     return w.form().bookList.SelectedCount() ==
                            int(MarkedRecipes(*w.state().OldBook, 1).size());
                   }});
  steps.push_back({"stage2/setaside", Label(2, texts::kSetAside), kCookbookStage, Reset::kStage,
                   [](W& w) {
                     return ClickMiddleOf(w, w.form().bookList,
                                          MarkedRecipes(*w.state().OldBook, 1)) &&
                            w.form().BookMoveTool.Enabled();
                   },
                   [](W& w) { w.form().BookMoveTool.Click(); },
                   [](W& w) {
                     return w.state().OldBook->FindByNameKind(w.name, ikGroup) == nullptr &&
                            w.state().NewBook->FindByNameKind(w.name, ikGroup) != nullptr;
                   }});
  steps.push_back({"stage2/category", Label(2, "click a category"), kCookbookStage, Reset::kNone,
                   always, [](W& w) { ClickInTurn(w, w.form().bookListPosition); },
                   [](W& w) {
                     const PNode folder = w.state().OldBook->FindByItem(ui::RowItem(*w.row));
                     int recipes = 0;
                     for (PNode c = folder != nullptr ? folder->FirstChild : nullptr; c;
                          c = c->Next)
                       ++recipes;
                     return recipes > 0 && w.form().bookList.SelectedCount() == recipes;
                   }});

  // ---- Stage 3: ingredients the cookbook uses but the new pantry lacks.
  steps.push_back({"stage3/prepare", Label(3, "prepare"), kVerificationStage, Reset::kTrees, always,
                   [](W& w) { w.Prepare(); },
                   [](W& w) { return w.form().oddSLOBookList.Selected() != nullptr; }});
  steps.push_back({"stage3/select", Label(3, "select a missing row"), kVerificationStage,
                   Reset::kNone, always, [](W& w) { ClickInTurn(w, w.form().oddSLOBookList); },
                   [](W& w) { return w.form().oddSLOBookList.Selected() == w.row; }});
  steps.push_back({"stage3/add", Label(3, texts::kAdd), kVerificationStage, Reset::kStage,
                   [](W& w) {
                     return ClickFromMiddle(
                                w, w.form().oddSLOBookList,
                                [](const ItemData& item) { return item.Kind == ikIngredient; }) &&
                            w.form().oddSLOBookAdd.Enabled();
                   },
                   [](W& w) { w.form().oddSLOBookAdd.Click(); },
                   [](W& w) { return HasMark(w.state().NewPantry.get(), w.name, 2); }});
  steps.push_back(
      {"stage3/replace", Label(3, texts::kReplace), kVerificationStage, Reset::kStage,
       [](W& w) {
         TManageForm& f = w.form();
         if (!ClickFromMiddle(w, f.oddSLOBookList, [](const ItemData&) { return true; }))
           return false;
         // Without a proposal the user picks a new item.
         if (f.SLOBookList.SelectedCount() != 1)
           f.SLOBookList.UserClick(&f.SLOBookList.Row(f.SLOBookList.Count() / 2));
         return f.SLOBookReplace.Enabled();
       },
       [](W& w) { w.form().SLOBookReplace.Click(); },
       [](W& w) {
         return w.state().MissingTree->FindByName(w.name) == nullptr &&
                w.state().OldBook->FindByName(w.name) == nullptr;
       }});
  // Some missing items were added before, so that there is something to show.
  Step show{"stage3/show",
            Label(3, texts::kShowAdded),
            kVerificationStage,
            Reset::kNone,
            [](W& w) { return w.form().oddSLOBookList.UserClick(&w.form().oddSLOBookList.Row(0)); },
            [](W& w) { w.form().SLOBookShow.Click(); },
            [](W& w) {
              return w.form().SLOBookList.SelectedCount() ==
                     int(MarkedLeaves(*w.state().NewPantry, 2).size());
            }};
  show.setup = [](W& w) {
    TManageForm& f = w.form();
    for (int k = std::max(1, f.oddSLOBookList.Count() / 10); k > 0; --k) {
      f.oddSLOBookList.UserClick(&f.oddSLOBookList.Row(f.oddSLOBookList.Count() / 2));
      f.oddSLOBookAdd.Click();
    }
  };
  steps.push_back(std::move(show));
  steps.push_back(
      {"stage3/setaside", Label(3, texts::kSetAside), kVerificationStage, Reset::kStage,
       [](W& w) {
         TManageForm& f = w.form();
         if (!ClickFromMiddle(w, f.oddSLOBookList, [](const ItemData&) { return true; }))
           return false;
         f.oddSLOBookAdd.Click();
         return f.SLOBookBack.Enabled();
       },
       [](W& w) { w.form().SLOBookBack.Click(); },
       [](W& w) {
         return w.state().NewPantry->FindByName(w.name) == nullptr &&
                HasMark(w.state().MissingTree.get(), w.name, 0);
       }});
  steps.push_back(
      {"stage3/save", Label(3, texts::kSave), kVerificationStage, Reset::kStage, always,
       [](W& w) { w.form().SLOBookSave.Click(); },
       [](W& w) { return w.form().ModalResult() == ui::kModalOk && w.questions == 1; }});

  // A measure of the machine, not a step: never flagged.
  auto reference = [&steps](Step step) {
    step.reference = true;
    steps.push_back(std::move(step));
  };
  // What ten times the data costs where the work grows only tenfold: one walk
  // over every node of the trees, reading names and values, as the handlers'
  // searches do. Its ratio shows what the caches alone add at 10x.
  reference({"reference/walk", "reference: walk every node", kVerificationStage, Reset::kNone,
             always,
             [](W& w) {
               double sum = 0;
               ResourceState& s = w.state();
               for (TTreeAO* t : {s.NewPantry.get(), s.OldPantry.get(), s.NewBook.get(),
                                  s.OldBook.get(), s.MissingTree.get()}) {
                 for (PNode n = t != nullptr ? t->GetNext(t->Root) : nullptr; n != nullptr;
                      n = t->GetNext(n))
                   sum += n->Item->Protein + static_cast<double>(n->Item->Name.size());
               }
               benchmark::DoNotOptimize(sum);
             },
             [](W&) { return true; }});
  // The least that stage 2's opening must do, on the same fresh trees: reach
  // every recipe of both cookbooks and read its name, with nothing made of
  // them. Its ratio is what the caches alone add to that opening at 10x.
  reference(
      {"reference/recipes", "reference: reach every recipe", kCookbookStage, Reset::kTrees, always,
       [](W& w) {
         size_t sum = 0;
         ResourceState& s = w.state();
         for (TTreeAO* t : {s.OldBook.get(), s.NewBook.get()}) {
           if (t == nullptr) continue;
           for (PNode folder = t->Root->FirstChild; folder; folder = folder->Next)
             for (PNode recipe = folder->FirstChild; recipe; recipe = recipe->Next)
               sum += recipe->Item->Name.size() + static_cast<unsigned char>(recipe->Item->Name[0]);
         }
         benchmark::DoNotOptimize(sum);
       },
       [](W&) { return true; }});
  return steps;
}

const std::vector<Step>& AllSteps() {
  static const std::vector<Step> steps = Steps();
  return steps;
}

// The timed part, kept out of line so that a profiler can single it out.
[[gnu::noinline]] void Act(const Step& step, Window& w) {
  step.act(w);
}

void RunStep(benchmark::State& st, const Step& step, int scale) {
  Window w(scale, step.stage);
  if (step.reset == Reset::kNone) {
    w.Restore();
    w.Prepare();
    if (step.setup) step.setup(w);
  }
  for (auto _ : st) {
    st.PauseTiming();
    if (step.reset != Reset::kNone) w.Restore();
    if (step.reset == Reset::kStage) w.Prepare();
    const bool possible = step.before(w);
    st.ResumeTiming();
    if (!possible) {
      st.SkipWithError("the user cannot take the steps before the action");
      break;
    }
    Act(step, w);
  }
  if (!st.error_occurred() && !step.done(w)) st.SkipWithError("the action did not do its work");
}

// The text followed by blanks up to `width` characters (UTF-8).
std::string Padded(const std::string& text, size_t width) {
  size_t chars = 0;
  for (char c : text)
    chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return text + std::string(chars < width ? width - chars : 0, ' ');
}

// Keeps the times of every step at both sizes and prints the table at the
// end: medians with repetitions, single runs without.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      std::string kind;
      if (run.run_type == Run::RT_Iteration)
        kind = "single";
      else if (run.aggregate_name == "median" || run.aggregate_name == "min")
        kind = run.aggregate_name;
      else
        continue;
      times_[{run.run_name.function_name + "/" + run.run_name.args, kind}] = {
          run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const bool repeated = std::any_of(times_.begin(), times_.end(),
                                      [](const auto& t) { return t.first.second == "median"; });
    const std::string kind = repeated ? "median" : "single";
    std::printf("\n%s times in ms, real and CPU, at 1x and 10x, with the ratio 10x/1x%s\n",
                kind.c_str(), repeated ? " (last column: ratio of the fastest real times)" : "");
    std::printf("%-34s %9s %9s %6s   %9s %9s %6s %7s\n", "step", "real 1x", "10x", "ratio",
                "CPU 1x", "10x", "ratio", "fastest");
    int flagged = 0;
    for (const Step& step : AllSteps()) {
      const Times* one = Get(step.id, 1, kind);
      const Times* ten = Get(step.id, 10, kind);
      if (one == nullptr || ten == nullptr) continue;
      const Times* fastOne = Get(step.id, 1, "min");
      const Times* fastTen = Get(step.id, 10, "min");
      std::string fastest = "-";
      if (fastOne != nullptr && fastTen != nullptr) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", fastTen->real / fastOne->real);
        fastest = text;
      }
      const double ratio = ten->real / one->real;
      const double cpuRatio = ten->cpu / one->cpu;
      std::string flag;
      if (!step.reference) {
        if (ten->real > kMaxMillisAt10x) flag += "  over 50 ms";
        if (ten->cpu > kMaxMillisAt10x) flag += "  over 50 ms CPU";
        if (ratio > kMaxRatio) flag += "  ratio over 12";
        if (cpuRatio > kMaxRatio) flag += "  CPU ratio over 12";
      }
      if (!flag.empty()) ++flagged;
      std::printf("%s %9.3f %9.3f %6.1f   %9.3f %9.3f %6.1f %7s%s\n",
                  Padded(step.label, 34).c_str(), one->real, ten->real, ratio, one->cpu, ten->cpu,
                  cpuRatio, fastest.c_str(), flag.c_str());
    }
    std::printf("%d step(s) flagged (limits: %.0f ms at 10x, ratio %.0f)\n", flagged,
                kMaxMillisAt10x, kMaxRatio);
  }

 private:
  struct Times {
    double real = 0, cpu = 0;
  };

  const Times* Get(const std::string& id, int scale, const std::string& kind) const {
    auto found = times_.find({id + "/" + std::to_string(scale), kind});
    return found == times_.end() || found->second.real <= 0 ? nullptr : &found->second;
  }
  std::map<std::pair<std::string, std::string>, Times> times_;
};

}  // namespace

// Without arguments of its own, each step runs five times at each size with
// the runs interleaved at random, so that a slow spell of the machine falls
// on both sizes. Iterations are fixed: an action that changes the trees
// needs the stage opened afresh, untimed, before every iteration.
int main(int argc, char** argv) {
  for (const Step& step : AllSteps()) {
    for (int scale : {1, 10}) {
      benchmark::RegisterBenchmark(
          step.id, [&step, scale](benchmark::State& st) { RunStep(st, step, scale); })
          ->Arg(scale)
          ->Iterations(scale == 1 ? 40 : 10)
          ->Unit(benchmark::kMillisecond)
          ->ComputeStatistics("min", bench::Fastest);
    }
  }
  TableReporter reporter;
  bench::RunInterleaved(argc, argv, reporter);
  return 0;
}
