// The merge window, TManageForm: the modal window in which the user settles
// what the automatic migration passes left open, in three stages (1 the
// user's own pantry items, 2 the installer's recipes blocked by name clashes,
// 3 the ingredients the cookbook uses but the new pantry lacks). The window
// edits the trees of the ResourceState directly; its list rows point at the
// items of those trees and never own them, so a list must be refilled (a
// stage's Prepare) or cleared (ClearLists) before the nodes it shows go.
//
// The installation sequence prepares a stage, selects it and shows the window
// modally; the modal result is 1 accept, 2 abort, 3 back.
//
// Files, one concern each: ManageLayout.cpp (the window, its help panel and
// the shared look), ManageFrame.cpp (creation, showing, stage selection, help
// and keys), ManageShared.cpp (rename, detail lists, category rows, pictures,
// questions), Stage1*.cpp, Stage2*.cpp, Stage3*.cpp (one stage each: its
// panel's layout, its lists and its buttons).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/ResourceState.h"
#include "manage/BookIndex.h"
#include "manage/CounterpartIndex.h"
#include "platform/Resources.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/LogoFrame.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/RichEdit.h"
#include "ui/ToolBar.h"
#include "ui/ToolButton.h"

struct BestMatch;

// What the window is given at creation. References must outlive the window.
struct ManageContext {
  ResourceState& state;
  const platform::Resources& resources;
  // Shows the message dialog modally and returns its modal result (1 accepted,
  // 2 cancelled): warning kind ("Uwaga") or error kind ("Błąd"), the text
  // ("\r" breaks lines), and whether the second button shows.
  std::function<int(bool warning, const std::string& text, bool withCancel)> ask;
  // The user's short date format, for stock captions.
  std::string shortDateFormat;
};

class TManageForm : public ui::Form {
 public:
  TManageForm(ui::Application& app, ManageContext context);
  ~TManageForm() override;

  // ---- Controls, in drawing order: the stage panels, then the help panel over
  // them. Children follow their parents.

  // Stage 1.
  ui::Panel SpizarniaPanel{this, "SpizarniaPanel"};
  ui::Label OddSLOTitle{&SpizarniaPanel, "OddSLOTitle"};
  ui::ListView OddSLOList{&SpizarniaPanel, "OddSLOList"};
  ui::ListView oddSLOSkladniki{&SpizarniaPanel, "oddSLOSkladniki"};
  ui::ListView oddSLOPosition{&SpizarniaPanel, "oddSLOPosition"};
  ui::Panel SpizarniaOddToolPanel{&SpizarniaPanel, "SpizarniaOddToolPanel"};
  ui::ToolBar SpizarniaOddToolBar{&SpizarniaOddToolPanel, "SpizarniaOddToolBar"};
  ui::ToolButton SpizarniaBackTool{&SpizarniaOddToolBar, "SpizarniaBackTool"};
  ui::ToolButton SpizarniaOddRenTool{&SpizarniaOddToolBar, "SpizarniaOddRenTool"};
  ui::ToolButton SpizarniaOddMoveTool{&SpizarniaOddToolBar, "SpizarniaOddMoveTool"};
  ui::Button HelpBtnSLO{&SpizarniaPanel, "HelpBtnSLO"};
  ui::Label SpizarniaTitle{&SpizarniaPanel, "SpizarniaTitle"};
  ui::ListView SLOList{&SpizarniaPanel, "SLOList"};
  ui::ListView SLOSkladniki{&SpizarniaPanel, "SLOSkladniki"};
  ui::ListView SLOPosition{&SpizarniaPanel, "SLOPosition"};
  ui::Panel SLOToolPanel{&SpizarniaPanel, "SLOToolPanel"};
  ui::ToolBar SLOToolBar{&SLOToolPanel, "SLOToolBar"};
  ui::ToolButton SLOShowTool{&SLOToolBar, "SLOShowTool"};
  ui::ToolButton SLODelTool{&SLOToolBar, "SLODelTool"};
  ui::ToolButton SLOMoveTool{&SLOToolBar, "SLOMoveTool"};
  ui::ToolButton SpizarniaExitTool{&SLOToolBar, "SpizarniaExitTool"};
  ui::ToolButton SpizarniaSaveTool{&SLOToolBar, "SpizarniaSaveTool"};

  // Stage 2.
  ui::Panel BookPanel{this, "BookPanel"};
  ui::Label OddBookTitle{&BookPanel, "OddBookTitle"};
  ui::ListView BookOddList{&BookPanel, "BookOddList"};
  ui::ListView BookOddListPosition{&BookPanel, "BookOddListPosition"};
  ui::ListView BookOddListSkladniki{&BookPanel, "BookOddListSkladniki"};
  ui::Memo bookOddListRecipe{&BookPanel, "bookOddListRecipe"};
  ui::Panel BookOddPanel{&BookPanel, "BookOddPanel"};
  ui::ToolBar BookOddToolBar{&BookOddPanel, "BookOddToolBar"};
  ui::ToolButton BookOddBackTool{&BookOddToolBar, "BookOddBackTool"};
  ui::ToolButton BookOddRenTool{&BookOddToolBar, "BookOddRenTool"};
  ui::ToolButton BookOddMoveTool{&BookOddToolBar, "BookOddMoveTool"};
  ui::Button HelpBtnBook{&BookPanel, "HelpBtnBook"};
  ui::Label BookTitle{&BookPanel, "BookTitle"};
  ui::ListView bookList{&BookPanel, "bookList"};
  ui::ListView bookListPosition{&BookPanel, "bookListPosition"};
  ui::ListView bookListSkladniki{&BookPanel, "bookListSkladniki"};
  ui::Memo bookListRecipe{&BookPanel, "bookListRecipe"};
  ui::Panel BookNewPanel{&BookPanel, "BookNewPanel"};
  ui::ToolBar BookToolBar{&BookNewPanel, "BookToolBar"};
  ui::ToolButton BookDelTool{&BookToolBar, "BookDelTool"};
  ui::ToolButton BookShowAllTool{&BookToolBar, "BookShowAllTool"};
  ui::ToolButton BookMoveTool{&BookToolBar, "BookMoveTool"};
  ui::ToolButton BookExitTool{&BookToolBar, "BookExitTool"};
  ui::ToolButton BookSaveTool{&BookToolBar, "BookSaveTool"};

  // Stage 3.
  ui::Panel SLOBookPanel{this, "SLOBookPanel"};
  ui::Label oddSLOBookTitle{&SLOBookPanel, "oddSLOBookTitle"};
  ui::ListView oddSLOBookList{&SLOBookPanel, "oddSLOBookList"};
  ui::Button oddSLOBookToggle{&SLOBookPanel, "oddSLOBookToggle"};
  ui::ListView oddSLOBookSkladnikiList{&SLOBookPanel, "oddSLOBookSkladnikiList"};
  ui::ListView oddSLOBookBookList{&SLOBookPanel, "oddSLOBookBookList"};
  ui::ListView oddSLOBookPotrawyList{&SLOBookPanel, "oddSLOBookPotrawyList"};
  ui::Panel oddSLOBookToolPanel{&SLOBookPanel, "oddSLOBookToolPanel"};
  ui::ToolBar oddSLOBookToolBar{&oddSLOBookToolPanel, "oddSLOBookToolBar"};
  ui::ToolButton oddSLOBookBackTool{&oddSLOBookToolBar, "oddSLOBookBackTool"};
  ui::ToolButton oddSLOBookRen{&oddSLOBookToolBar, "oddSLOBookRen"};
  ui::ToolButton oddSLOBookAdd{&oddSLOBookToolBar, "oddSLOBookAdd"};
  ui::Button HelpBtnSLOBook{&SLOBookPanel, "HelpBtnSLOBook"};
  ui::Label SLOBookTitle{&SLOBookPanel, "SLOBookTitle"};
  ui::ListView SLOBookList{&SLOBookPanel, "SLOBookList"};
  ui::ListView SLOBookSkladnikiList{&SLOBookPanel, "SLOBookSkladnikiList"};
  ui::ListView SLOBookPositionList{&SLOBookPanel, "SLOBookPositionList"};
  ui::Panel SLOBookToolPanel{&SLOBookPanel, "SLOBookToolPanel"};
  ui::ToolBar SLOBookToolBar{&SLOBookToolPanel, "SLOBookToolBar"};
  ui::ToolButton SLOBookReplace{&SLOBookToolBar, "SLOBookReplace"};
  ui::ToolButton SLOBookShow{&SLOBookToolBar, "SLOBookShow"};
  ui::ToolButton SLOBookBack{&SLOBookToolBar, "SLOBookBack"};
  ui::ToolButton SLOBookCancel{&SLOBookToolBar, "SLOBookCancel"};
  ui::ToolButton SLOBookSave{&SLOBookToolBar, "SLOBookSave"};

  // The window's own: the logo and the help panel over the stage panels.
  ui::LogoFrame SLOLogo{this, "SLOLogo"};
  ui::Panel HelpPanel{this, "HelpPanel"};
  ui::Label HelpLabel{&HelpPanel, "HelpLabel"};
  ui::Button HelpExit{&HelpPanel, "HelpExit"};
  ui::RichEdit HelpMemo{&HelpPanel, "HelpMemo"};

  // ---- Window state.
  bool FirstShowStage1 = true;
  bool FirstShowStage2 = true;
  bool FirstShowStage3 = true;

  // ---- The frame (ManageFrame.cpp, ManageShared.cpp).
  void FormCreate();
  void SetStageTexts();
  void FormShow();
  // true: stage 1, false: stage 2. Stage 3 selects its panel itself.
  void SelectStage(bool pantry);
  void SetStageCaption(int stage);
  void HelpBtnClick(ui::Button& button);
  void HelpExitClick();
  void FormKeyUp(int& key, ui::Shift shift);
  void GetImageIndex(ui::ListView& list, ui::ListItem& row);
  static int KindImage(const ItemData* item);
  // The in-place rename of a pending list's first selected row.
  void StartRename(ui::ListView& list);
  void ValidateRename(ui::ListView& list, ui::ListItem& row, std::string& text);
  void PrepareDetailList(ui::ListView& list);
  void ShowItemDetails(ui::ListView& list, const ItemData* item);
  void SelectCategoryRow(ui::ListView& list, PNode node);
  // Asks a question of the warning kind; true when accepted.
  bool Confirm(const std::string& question);
  // Empties every item and recipe list, so that no row points at an item any
  // longer (before the trees it shows are replaced).
  void ClearLists();
  // Empties the lists that may show recipes, folders or lines of the
  // cookbooks, before recipes leave them; the pantry lists and the missing
  // items keep their rows, whose items stay.
  void ClearCookbookLists();
  bool HelpShown() const { return HelpPanel.Visible(); }
  // FindBestMatch over the new pantry: the counterpart stages 1 and 3 propose.
  BestMatch BestMatchInPantry(std::string_view name);
  // The nodes of tree with that Mark, in tree order. Kept between calls while
  // no tree changes shape (TreeShapeEdits): every handler that sets a Mark
  // does it right after the add or move that brought the node, so that
  // "show added" costs what it shows, not a walk over the whole tree.
  const std::vector<PNode>& MarkedNodes(const TTreeAO& tree, uint32_t mark);
  // Indexes the new pantry for BestMatchInPantry unless the index is current.
  // A stage's preparation does it, so that selecting rows costs no walk; a
  // node added to, moved into or out of, or freed from the new pantry that
  // no handler reported makes the next question build it again.
  void ReadyCounterparts();

  // ---- Stage 1 (Stage1*.cpp).
  void PrepareStage1();
  void RefreshStage1Buttons();
  void OddSLOListSelectItem(ui::ListItem& row, bool selected);
  void SLOListSelectItem(ui::ListItem& row, bool selected);
  void OddSLOListClick();
  void SLOListClick();
  void oddSLOPositionClick();
  void SLOPositionClick();
  void oddSLOSkladnikiSelectItem(ui::ListItem& row, bool selected);
  void SLOSkladnikiSelectItem(ui::ListItem& row, bool selected);
  void FindCounterpart();
  void SpizarniaBackToolClick();
  void OddSLORenClick();
  void submenuSpizarniaRenClick();
  void oddListOnEdited(ui::ListItem& row, std::string& text);
  void ListOnEditing(ui::ListItem& row, bool& allowEdit);
  void OddSLOMoveClick();
  PNode MoveToNewPantry(PNode node);
  void SLOShowToolClick();
  void SLODelClick();
  void submenuSpizarniaDelClick();
  void SLOMoveToolClick();
  void SpizarniaExitToolClick();
  void SpizarniaSaveToolClick();

  // ---- Stage 2 (Stage2*.cpp).
  void PrepareStage2();
  void RefreshStage2Buttons();
  void BookOddListSelectItem(ui::ListItem& row, bool selected);
  void bookListSelectItem(ui::ListItem& row, bool selected);
  void BookOddListClick();
  void bookListClick();
  void BookOddListPositionClick();
  void bookListPositionClick();
  void BookOddListSkladnikiSelectItem(ui::ListItem& row, bool selected);
  void bookListSkladnikiSelectItem(ui::ListItem& row, bool selected);
  void ShowRecipe(ui::ListView& list, ui::ListItem* row);
  void AddRecipeLines(ui::ListView& lines, PNode node);
  void ShowConflictingRecipe();
  void SelectClickedRow(ui::ListView& list);
  void SelectFolderRecipes(ui::ListView& categories);
  void BookOddBackToolClick();
  void BookOddRenToolClick();
  void BookOddListEditing(ui::ListItem& row, bool& allowEdit);
  void BookOddListEdited(ui::ListItem& row, std::string& text);
  void BookOddMoveToolClick();
  void AddRecipeToBook(ui::ListItem* row);
  void BookDelToolClick();
  void BookShowAllToolClick();
  void BookMoveToolClick();
  void BookExitToolClick();
  void BookSaveToolClick();
  // Whether a pending recipe's name is taken in the user's cookbook.
  bool RecipeBlocked(const ItemData& recipe) const;
  // The recipes of book (the children of its top-level folders) of Mark 1,
  // in tree order: collected as the stage fills its lists, and again only
  // after book changed shape (the handlers set a Mark right after the move
  // that brought the recipe).
  const std::vector<PNode>& AddedRecipes(const TTreeAO& book);

  // ---- Stage 3 (Stage3*.cpp).
  void PrepareSLOBookStage();
  bool AutoResolveSLOBook();
  void UpdateSLOBookTools();
  void ShowProposedItem();
  void DropDishesOfEntry(PNode entry);
  void RestoreDishesOfEntry(PNode entry);
  void oddSLOBookListClick();
  void oddSLOBookListEditing(ui::ListItem& row, bool& allowEdit);
  void oddSLOBookListEdited(ui::ListItem& row, std::string& text);
  void oddSLOBookListEnter();
  void oddSLOBookListSelectItem(ui::ListItem& row, bool selected);
  void oddSLOBookSkladnikiListSelectItem(ui::ListItem& row, bool selected);
  void oddSLOBookBookListSelectItem(ui::ListItem& row, bool selected);
  void oddSLOBookPotrawyListClick();
  void oddSLOBookToggleClick();
  void SLOBookListClick();
  void SLOBookListSelectItem(ui::ListItem& row, bool selected);
  void SLOBookSkladnikiListSelectItem(ui::ListItem& row, bool selected);
  void SLOBookPositionListClick();
  void oddSLOBookBackToolClick();
  void oddSLOBookRenClick();
  void oddSLOBookAddClick();
  void SLOBookReplaceClick();
  void SLOBookShowClick();
  void SLOBookBackClick();
  void SLOBookCancelClick();
  void SLOBookSaveClick();

 private:
  // Stage 3's own state (Stage3State.cpp): the recipe copies of the entries
  // added to the new pantry, kept out of it so that they are
  // never saved with it, until the entry is set aside again.
  void HoldDishes(PNode entry);
  void ReturnDishes(PNode entry);
  std::unique_ptr<TTreeAO> heldDishes_;
  struct DishHolder {
    const ItemData* entry;  // only compared
    PNode holder;           // in heldDishes_
  };
  std::vector<DishHolder> dishHolders_;
  // ReplaceItem(state, OldBook, oldItem, newItem) through bookIndex_; with
  // refreshCopies the recipe copies of the missing entries whose recipes
  // change take their new data, so that they still name them.
  void ReplaceInBook(const ItemData& oldItem, const ItemData& newItem, bool refreshCopies);
  // The items of the new pantry's categories that this stage added (Mark 2),
  // each category's in tree order: found as the stage fills its lists, then
  // kept by the add and set-aside handlers, so that showing them costs what
  // it shows.
  std::vector<PNode> addedHere_;
  // The cookbook by name while the stage is open, made as it opens: every
  // change of a name in OldBook during the stage goes through ReplaceInBook.
  BookIndex bookIndex_;
  // The node of the new pantry named as item (FindByName). While a
  // NamesakeScope lives, the pantry does not change: the buttons, the
  // proposal and the details then ask for one missing item's namesake
  // several times, and a name searched again would make the pantry build a
  // table of all its names; the scope's first answer serves them all.
  PNode PantryNamesake(const TTreeAO& pantry, const ItemData& item);
  struct NamesakeMemo {
    bool on = false;
    const TTreeAO* pantry = nullptr;
    const ItemData* item = nullptr;
    PNode node = nullptr;
  };
  NamesakeMemo namesake_;
  class NamesakeScope {
   public:
    explicit NamesakeScope(TManageForm& form);
    ~NamesakeScope();
    NamesakeScope(const NamesakeScope&) = delete;
    NamesakeScope& operator=(const NamesakeScope&) = delete;

   private:
    TManageForm& form_;
    bool outermost_;
  };

 public:
  ResourceState& State() const { return context_.state; }
  const std::string& DateFormat() const { return context_.shortDateFormat; }
  // Whether the program is closing: selection events are then ignored.
  bool Terminating() const;

 private:
  // Layout and handler binding, one per panel (the frame's in ManageLayout.cpp).
  void LayoutFrame();
  void LayoutStage1();
  void LayoutStage2();
  void LayoutStage3();
  void BindFrame();
  void BindStage1();
  void BindStage2();
  void BindStage3();

  ManageContext context_;
  // The index of ReadyCounterparts. Handlers that add nodes to the new
  // pantry or take them out report them in a CounterpartIndex::Edit, so that
  // the index outlives them.
  CounterpartIndex counterparts_;
  struct MarkedList {
    const TTreeAO* tree = nullptr;
    uint32_t mark = 0;
    uint64_t at = 0;  // TreeShapeEdits() when collected
    std::vector<PNode> nodes;
  };
  MarkedList marked_;
  struct RecipeList {
    const TTreeAO* book = nullptr;
    uint64_t at = 0;  // book->ShapeEdits() when collected
    std::vector<PNode> recipes;
  };
  RecipeList addedRecipes_;  // of AddedRecipes
  // While a handler shows recipes in both halves, ShowRecipe leaves the
  // buttons to it; refreshes counted so that the stage's opening sets them
  // once.
  int stage2ButtonsHeld_ = 0;
  uint64_t stage2Refreshes_ = 0;
  // The recipes a cookbook list is filled with, collected first, and the
  // folders' children collected side by side; the room stays for the next
  // fill.
  std::vector<PNode> fillScratch_;
  std::vector<std::vector<PNode>> fillChains_;
  // The three help documents as read at creation; empty when absent.
  std::string helpDocuments_[3];
};
