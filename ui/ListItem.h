// One row of a ListView: caption, sub-item texts for the further columns,
// picture and state picture, an untyped data pointer the row does not own,
// and its selection. Rows belong to their list and live until removed from
// it; a row's setters notify the list's binder. Selection is changed
// through the row or the list, both raise the list's select-item event.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class ListView;

class ListItem {
 public:
  ListItem(const ListItem&) = delete;
  ListItem& operator=(const ListItem&) = delete;

  ListView& List() const { return *list_; }
  // Position among the list's rows, from 0.
  int Index() const { return index_; }

  const std::string& Caption() const { return caption_; }
  // In a sorted list the row moves to its place for the new caption.
  void SetCaption(const std::string& text);

  const std::vector<std::string>& SubItems() const;
  // Sub-item i is column i + 1; missing ones read as empty.
  const std::string& SubItem(size_t i) const;
  void SetSubItem(size_t i, const std::string& text);
  void SetSubItems(std::vector<std::string> texts);

  int ImageIndex() const { return imageIndex_; }  // -1: none
  void SetImageIndex(int i);
  int StateIndex() const { return stateIndex_; }  // -1: none
  void SetStateIndex(int i);

  void* Data() const { return data_; }
  void SetData(void* data);

  bool Selected() const { return selected_; }
  void SetSelected(bool v);
  bool Focused() const;
  void SetFocused(bool v);
  void MakeVisible();

  // The caption in Windows-1250 (cp1250::FromUtf8Replacing), made when first
  // needed and kept until the caption changes, so that sorting and searches
  // by name convert each caption once rather than at every comparison. The
  // text lives in the list's storage, as long as the row does.
  std::string_view SortKey() const;

 private:
  friend class ListView;
  ListItem(ListView* list, int index) : list_(list), index_(index) {}

  // Small, so that a long list's rows take few cache lines: most rows have
  // no sub-items, which then take no room of their own.
  ListView* list_;
  std::string caption_;
  mutable std::string_view sortKey_;
  std::unique_ptr<std::vector<std::string>> subItems_;  // null: none
  void* data_ = nullptr;
  int index_;
  int imageIndex_ = -1;
  int stateIndex_ = -1;
  int selectedAt_ = -1;  // its place in the list's selectedRows_
  mutable bool keyed_ = false;
  bool selected_ = false;
};

}  // namespace ui
