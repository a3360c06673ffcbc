// The script format of `zuvo-setup --script`: every kind of step read from
// JSON, the key names, and the mistakes that must stop a script before any
// window does anything, each named with its step.
#include <gtest/gtest.h>

#include "shell/ScriptFormat.h"

namespace {

// One step for each action and for each expect kind; every expect step carries kExpect as its
// action and its kind in check.
TEST(ScriptFormatTest, ReadsEveryKindOfStep) {
  const char* json = R"({"steps": [
    {"window": "MainForm", "click": "ActionButton"},
    {"window": "MainForm", "node": 2},
    {"window": "ManageForm", "select": {"list": "OddSLOList", "rows": ["Masło klarowane", "Ser"]}},
    {"window": "ManageForm", "edit": "Masło klarowane domowe"},
    {"window": "ManageForm", "key": "Shift+F1"},
    {"window": "MsgForm", "answer": "no"},
    {"window": "ManageForm", "close": true},
    {"window": "ManageForm", "expect": {"caption": "Etap 1/3"}},
    {"window": "ManageForm", "expect": {"list": "SLOList", "rows": []}},
    {"window": "ManageForm", "expect": {"selected": {"list": "SLOList", "rows": ["a"]}}},
    {"window": "ManageForm", "expect": {"enabled": {"control": "SpizarniaOddMoveTool", "is": false}}},
    {"window": "MsgForm", "expect": {"text": "Czy\rna pewno?"}},
    {"window": "MainForm", "expect": {"progress": "Przygotowanie - wykonane\r\n"}}
  ]})";
  // The JSON escapes \r and \r\n are decoded into the same control characters as the C++ literals
  // they are compared with, and UTF-8 text such as "Masło" is kept as it is.
  auto parsed = ParseScript(json);
  ASSERT_TRUE(parsed.ok()) << parsed.status().message();
  const std::vector<ScriptStep>& s = parsed.value();
  ASSERT_EQ(s.size(), 13u);
  EXPECT_EQ(s[0].window, "MainForm");
  EXPECT_EQ(s[0].action, ScriptAction::kClick);
  EXPECT_EQ(s[0].control, "ActionButton");
  EXPECT_EQ(s[1].action, ScriptAction::kNode);
  EXPECT_EQ(s[1].node, 2);
  // For select, the list name goes into control and the chosen rows into rows.
  EXPECT_EQ(s[2].action, ScriptAction::kSelect);
  EXPECT_EQ(s[2].control, "OddSLOList");
  EXPECT_EQ(s[2].rows, (std::vector<std::string>{"Masło klarowane", "Ser"}));
  EXPECT_EQ(s[3].action, ScriptAction::kEdit);
  EXPECT_EQ(s[3].text, "Masło klarowane domowe");
  EXPECT_EQ(s[4].action, ScriptAction::kKey);
  EXPECT_EQ(s[4].key, (ScriptKey{ui::keys::F1, ui::kShift}));
  // "no" is stored as yes == false; "yes" is the only other accepted answer.
  EXPECT_EQ(s[5].action, ScriptAction::kAnswer);
  EXPECT_FALSE(s[5].yes);
  EXPECT_EQ(s[6].action, ScriptAction::kClose);
  EXPECT_EQ(s[7].check, ScriptCheck::kCaption);
  EXPECT_EQ(s[7].text, "Etap 1/3");
  // An empty rows array is accepted in an expect, where it means the list should be empty, but
  // rejected in a select.
  EXPECT_EQ(s[8].check, ScriptCheck::kRows);
  EXPECT_EQ(s[8].control, "SLOList");
  EXPECT_TRUE(s[8].rows.empty());
  EXPECT_EQ(s[9].check, ScriptCheck::kSelected);
  EXPECT_EQ(s[9].rows, (std::vector<std::string>{"a"}));
  EXPECT_EQ(s[10].check, ScriptCheck::kEnabled);
  EXPECT_EQ(s[10].control, "SpizarniaOddMoveTool");
  EXPECT_FALSE(s[10].enabled);
  EXPECT_EQ(s[11].check, ScriptCheck::kText);
  EXPECT_EQ(s[11].text, "Czy\rna pewno?");
  EXPECT_EQ(s[12].check, ScriptCheck::kProgress);
  EXPECT_EQ(s[12].text, "Przygotowanie - wykonane\r\n");
  for (size_t i = 7; i < s.size(); ++i)
    EXPECT_EQ(s[i].action, ScriptAction::kExpect) << i;
}

// An empty steps array is valid and gives no steps, unlike a missing or non-array "steps".
TEST(ScriptFormatTest, ScriptWithoutStepsIsValid) {
  auto parsed = ParseScript(R"({"steps": []})");
  ASSERT_TRUE(parsed.ok()) << parsed.status().message();
  EXPECT_TRUE(parsed.value().empty());
}

// Each message only has to contain its fragment, and steps are numbered from 1, so the second step
// of a script is reported as "step 2".
TEST(ScriptFormatTest, MistakesAreNamedWithTheirStep) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"steps": [)", "not valid JSON"},
      {"{\"steps\": [{\"window\": \"M\xC3\", \"close\": true}]}", "not valid JSON"},
      {R"([])", "an object with an array \"steps\""},
      {R"({"steps": {}})", "an object with an array \"steps\""},
      {R"({"steps": [], "step": []})", "unknown key \"step\""},
      {R"({"steps": [{"window": "MainForm", "clik": "ActionButton"}]})",
       "step 1: has an unknown key \"clik\""},
      {R"({"steps": [{"window": "MainForm"}]})", "step 1: says nothing to do"},
      {R"({"steps": [{"click": "ActionButton"}]})", "step 1: \"window\" is missing"},
      {R"({"steps": [{"window": "MainForm", "click": "A"},
                     {"window": "MainForm", "click": "A", "node": 1}]})",
       "step 2: has both \"click\" and \"node\""},
      {R"({"steps": [{"window": "MainForm", "click": "A", "wait": 1}]})",
       "step 1: has an unknown key \"wait\""},
      {R"({"steps": [{"window": "MainForm", "click": ""}]})", "step 1: \"click\" is empty"},
      {R"({"steps": [{"window": "MainForm", "node": -1}]})", "step 1: \"node\" must be"},
      {R"({"steps": [{"window": "MainForm", "node": 1.5}]})", "step 1: \"node\" must be"},
      {R"({"steps": [{"window": "M", "select": {"list": "L", "rows": []}}]})",
       "step 1: \"rows\" is empty"},
      {R"({"steps": [{"window": "M", "select": {"list": "L", "rows": [1]}}]})",
       "step 1: \"rows\" must be an array of strings"},
      {R"({"steps": [{"window": "M", "select": {"list": "L", "row": ["a"]}}]})",
       "step 1: \"select\" has an unknown key \"row\""},
      {R"({"steps": [{"window": "M", "key": "F13"}]})", "step 1: \"key\" names no key: \"F13\""},
      {R"({"steps": [{"window": "M", "answer": "ok"}]})",
       "step 1: \"answer\" must be \"yes\" or \"no\""},
      {R"({"steps": [{"window": "M", "close": false}]})", "step 1: \"close\" must be true"},
      {R"({"steps": [{"window": "M", "expect": {"captoin": "x"}}]})",
       "step 1: \"expect\" has an unknown key \"captoin\""},
      {R"({"steps": [{"window": "M", "expect": {"caption": "x", "text": "y"}}]})",
       "step 1: \"expect\" has an unknown key"},
      {R"({"steps": [{"window": "M", "expect": {"enabled": {"control": "B", "is": "no"}}}]})",
       "step 1: \"is\" must be true or false"},
      {R"({"steps": [{"window": "M", "expect": {"list": "L"}}]})", "step 1: \"rows\" is missing"},
  };
  // ASSERT_FALSE ends the whole test at the first case that parses, so the cases after it are not
  // checked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto parsed = ParseScript(c.json);
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.status().message().find(c.error), std::string::npos)
        << parsed.status().message();
  }
}

// F1 to F12 are matched without regard to case and map to consecutive codes from F1 ("f12" is F1 +
// 11); letters are stored in upper case and modifiers combine with |.
TEST(ScriptFormatTest, KeyNames) {
  struct Case {
    const char* name;
    bool valid;
    ScriptKey key;
  } cases[] = {
      {"F1", true, {ui::keys::F1, ui::kNoShift}},
      {"f12", true, {ui::keys::F1 + 11, ui::kNoShift}},
      {"Shift+F1", true, {ui::keys::F1, ui::kShift}},
      {"Esc", true, {ui::keys::Escape, ui::kNoShift}},
      {"Enter", true, {ui::keys::Enter, ui::kNoShift}},
      {"Alt+D", true, {'D', ui::kAlt}},
      {"alt+d", true, {'D', ui::kAlt}},
      {"Alt+F4", true, {ui::keys::F4, ui::kAlt}},
      {"Ctrl+Shift+Tab", true, {ui::keys::Tab, ui::kCtrl | ui::kShift}},
      {"Delete", true, {ui::keys::Delete, ui::kNoShift}},
      {"Down", true, {40, ui::kNoShift}},
      {"7", true, {'7', ui::kNoShift}},
      {"F0", false, {}},
      {"F13", false, {}},
      {"", false, {}},
      {"Shift+", false, {}},
      {"Shift+Shift+A", false, {}},
      {"Meta+A", false, {}},
      {"AB", false, {}},
      {"ą", false, {}},
  };
  // The invalid cases cover F0 and F13 outside F1 to F12, an empty name, a missing key after
  // "Shift+", a repeated or unknown modifier, two letters and a non-ASCII letter.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from a value no case expects, so a valid name that leaves key untouched fails the
    // comparison.
    ScriptKey key{-1, ui::kNoShift};
    EXPECT_EQ(ParseKeyName(c.name, key), c.valid);
    if (c.valid) {
      EXPECT_EQ(key, c.key);
    }
  }
}

}  // namespace
