// The scripts that `zuvo-setup --script FILE` plays: a UTF-8 JSON object
// {"steps": [...]}, each step naming the window that must be active and one
// thing a user does there or one thing the user should see:
//
//   {"window": "MainForm", "click": "ActionButton"}
//   {"window": "MainForm", "node": 7}
//   {"window": "ManageForm", "select": {"list": "OddSLOList", "rows": ["Masło"]}}
//   {"window": "ManageForm", "edit": "Masło klarowane"}
//   {"window": "ManageForm", "key": "Shift+F1"}
//   {"window": "MsgForm", "answer": "yes"}
//   {"window": "ManageForm", "close": true}
//   {"window": "MainForm", "expect": {"progress": "..."}}
//
// The expectations: {"caption": s}, {"list": name, "rows": [...]},
// {"selected": {"list": name, "rows": [...]}}, {"enabled": {"control": name,
// "is": bool}}, {"text": s}, {"progress": s}. Parsing checks the whole
// format, so that a script with a typing error fails before any window
// does anything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Status.h"
#include "ui/Types.h"

enum class ScriptAction { kClick, kNode, kSelect, kEdit, kKey, kAnswer, kClose, kExpect };
enum class ScriptCheck { kCaption, kRows, kSelected, kEnabled, kText, kProgress };

// A key with the modifiers held.
struct ScriptKey {
  int key = ui::keys::None;
  ui::Shift shift = ui::kNoShift;
  bool operator==(const ScriptKey&) const = default;
};

struct ScriptStep {
  std::string window;
  ScriptAction action = ScriptAction::kClick;
  // click: the button; select, and the rows and selected checks: the list;
  // enabled check: the control.
  std::string control;
  int node = 0;
  // select: the rows to click; rows and selected checks: the rows expected.
  std::vector<std::string> rows;
  // edit: the text typed; caption, text and progress checks: the text expected.
  std::string text;
  ScriptKey key;
  bool yes = true;  // answer: the first button, else the second
  ScriptCheck check = ScriptCheck::kCaption;
  bool enabled = true;  // enabled check
};

// The steps of a script, or what is wrong with it ("step 3: ...", steps
// counted from 1).
platform::Result<std::vector<ScriptStep>> ParseScript(std::string_view json);

// "F1", "Shift+F1", "Esc", "Enter", "Alt+D", "Ctrl+Shift+Tab": modifiers
// Shift, Ctrl and Alt joined by "+", then a key: a letter, a digit, F1 to
// F12, Enter, Esc, Tab, Space, Backspace, Delete, Insert, Home, End, PageUp,
// PageDown, Up, Down, Left, Right. Names are compared ignoring case. False
// when the name is none of these.
bool ParseKeyName(std::string_view name, ScriptKey& key);
