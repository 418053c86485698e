// Keys and mouse presses as the window receives them: one table of cases.
#include "grid_fixture.h"

namespace {

// Which handlers a case's window assigns, and what its command handler does.
enum : unsigned {
  kAkcja = 1,          // OnAkcja, passes every key on
  kAkcjaConsumes = 2,  // OnAkcja, consumes every key
  kAkcjaEdit = 4,
  kPaste = 8,
  kCopy = 16,
  kTxtFile = 32,
  kHeaders = 64,  // OnLeftTopAkcja, OnLeftInfoAkcja, OnTopInfoAkcja
  kMysz = 128,
};

struct Input {
  bool mouse;
  unsigned key;  // key code, or the button for a press
  TShiftState shift;
  int typed;  // the character the key types, -1 none; for a press: x pixel
  int y = 0;  // for a press: y pixel
};

Input Key(unsigned k, TShiftState s = 0, int typed = -1) { return {false, k, s, typed}; }
Input Press(int button, int x, int y, TShiftState s = 0) { return {true, unsigned(button), s, x, y}; }

class RoutingTest : public GridTest {
 protected:
  void Assign(unsigned handlers) {
    auto cell = [](int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; };
    if (handlers & (kAkcja | kAkcjaConsumes)) {
      bool consume = handlers & kAkcjaConsumes;
      grid.OnAkcja = [=, this](TCellEdiModel&, int x, int y, unsigned& k, int b, TShiftState s) {
        log.push_back("Akcja" + cell(x, y) + " key " + std::to_string(k) + " button " + std::to_string(b) +
                      (s & ssCtrl ? " ctrl" : "") + (s & ssAlt ? " alt" : "") +
                      (s & ssShift ? " shift" : ""));
        if (consume) k = 0;
      };
    }
    if (handlers & kAkcjaEdit)
      grid.OnAkcjaEdit = [=, this](TCellEdiModel&, int x, int y, char& k, int b) {
        // As a byte, so a CP1250 letter reads the same whatever the sign of char.
        log.push_back("AkcjaEdit" + cell(x, y) + " char " +
                      std::to_string(int(static_cast<unsigned char>(k))) + " button " + std::to_string(b));
      };
    if (handlers & kPaste)
      grid.OnClipboardToOczko = [=, this](TCellEdiModel&, int x, int y, AnsiString& t) {
        log.push_back("Paste" + cell(x, y) + " " + t);
      };
    if (handlers & kCopy)
      grid.OnOczkoToClipboard = [](TCellEdiModel&, int x, int, AnsiString& t) { t = std::to_string(x); };
    if (handlers & kTxtFile)
      grid.OnToTxtFile = [this](TCellEdiModel&, AnsiString&, int&, int&, int&, int&) {
        log.push_back("TxtFile");
      };
    if (handlers & kHeaders) {
      grid.OnLeftTopAkcja = [this](TCellEdiModel&, int b, TShiftState) {
        log.push_back("LeftTop button " + std::to_string(b));
      };
      grid.OnLeftInfoAkcja = [this](TCellEdiModel&, int poz, int b, TShiftState) {
        log.push_back("LeftInfo " + std::to_string(poz) + " button " + std::to_string(b));
      };
      grid.OnTopInfoAkcja = [this](TCellEdiModel&, int poz, int b, TShiftState) {
        log.push_back("TopInfo " + std::to_string(poz) + " button " + std::to_string(b));
      };
    }
    if (handlers & kMysz)
      grid.OnMyszWOczkuAkcja = [=, this](TCellEdiModel&, int x, int y, int xm, int ym, int b) {
        log.push_back("Mysz" + cell(x, y) + " at " + std::to_string(xm) + "," + std::to_string(ym) +
                      " button " + std::to_string(b));
      };
  }
  void Send(const Input& in) {
    if (in.mouse) {
      grid.MouseDown(int(in.key), in.shift, in.typed, in.y);
      grid.GridState().BaseMouseUp(in.typed, in.y);  // released where it was pressed
    } else {
      grid.HandleKey(in.key, in.shift,
                     in.typed < 0 ? std::nullopt : std::optional<char>(static_cast<char>(in.typed)));
    }
  }
};

// Geometry of the fixture's grid: header column 50 wide, data columns 100,
// header row and data rows 14 high, one grid line after each. The cursor
// starts on data cell (1, 1): pixels 152..251 x 30..43.
constexpr int kCurX = 160, kCurY = 33;

TEST_F(RoutingTest, KeysAndPressesReachTheirEvents) {
  struct Case {
    const char* name;
    unsigned handlers;
    std::vector<Input> inputs;
    std::vector<std::string> expected;
    TGridCoord cursorAfter{2, 2};
    bool clipboardWritten = false;
  } cases[] = {
      {"letter to command, then typed",
       kAkcja | kAkcjaEdit,
       {Key('A', 0, 'a')},
       {"Akcja(1,1) key 65 button 0", "AkcjaEdit(1,1) char 97 button 0"}},
      {"consumed letter types nothing",
       kAkcjaConsumes | kAkcjaEdit,
       {Key('A', 0, 'a')},
       {"Akcja(1,1) key 65 button 0"}},
      {"consumption ends with its key",
       kAkcjaConsumes | kAkcjaEdit,
       {Key('A', 0, 'a'), Key('B', 0, 'b')},
       {"Akcja(1,1) key 65 button 0", "Akcja(1,1) key 66 button 0"}},
      {"Delete passed on arrives as ~",
       kAkcja | kAkcjaEdit,
       {Key(vk::Delete)},
       {"Akcja(1,1) key 46 button 0", "AkcjaEdit(1,1) char 126 button 0"}},
      {"Delete consumed stays there",
       kAkcjaConsumes | kAkcjaEdit,
       {Key(vk::Delete)},
       {"Akcja(1,1) key 46 button 0"}},
      {"Delete without a command handler",
       kAkcjaEdit,
       {Key(vk::Delete)},
       {"AkcjaEdit(1,1) char 126 button 0"}},
      {"Ctrl+V pastes and types nothing",
       kAkcja | kAkcjaEdit | kPaste,
       {Key('V', ssCtrl, 22)},
       {"Paste(1,1) p"}},
      {"Shift+Ins pastes", kAkcja | kPaste, {Key(vk::Insert, ssShift)}, {"Paste(1,1) p"}},
      {"Alt+Shift+Ins is a command",
       kAkcja | kPaste,
       {Key(vk::Insert, ssShift | ssAlt)},
       {"Akcja(1,1) key 45 button 0 alt shift"}},
      {"Ctrl+V without paste handler",
       kAkcja | kAkcjaEdit,
       {Key('V', ssCtrl, 22)},
       {"Akcja(1,1) key 86 button 0 ctrl", "AkcjaEdit(1,1) char 22 button 0"}},
      {"Ctrl+C copies", kAkcja | kCopy, {Key('C', ssCtrl, 3)}, {}, {2, 2}, true},
      {"Ctrl+Ins copies", kAkcja | kCopy, {Key(vk::Insert, ssCtrl)}, {}, {2, 2}, true},
      {"Ctrl+C without copy handler", kAkcja, {Key('C', ssCtrl, 3)}, {"Akcja(1,1) key 67 button 0 ctrl"}},
      // Ctrl+Alt is AltGr on many keyboards (Polish AltGr+C types c-acute, 0xE6
      // in CP1250): it is a command key and its letter, never a copy.
      {"Ctrl+Alt+C types its letter, copies nothing",
       kAkcja | kAkcjaEdit | kCopy,
       {Key('C', ssCtrl | ssAlt, 0xE6)},
       {"Akcja(1,1) key 67 button 0 ctrl alt", "AkcjaEdit(1,1) char 230 button 0"}},
      // A consumed key that types no character must not swallow the next one.
      {"F5 then a letter",
       kAkcja | kAkcjaEdit | kTxtFile,
       {Key(vk::F5), Key('X', 0, 'x')},
       {"TxtFile", "Akcja(1,1) key 88 button 0", "AkcjaEdit(1,1) char 120 button 0"}},
      {"paste then a letter",
       kAkcjaEdit | kPaste,
       {Key(vk::Insert, ssShift), Key('X', 0, 'x')},
       {"Paste(1,1) p", "AkcjaEdit(1,1) char 120 button 0"}},
      {"F5 without handler is a command", kAkcja, {Key(vk::F5)}, {"Akcja(1,1) key 116 button 0"}},
      {"arrows move without events", kAkcja | kAkcjaEdit, {Key(vk::Down), Key(vk::Right)}, {}, {3, 3}},
      {"Ctrl+Page Down goes to the last row in view", kAkcja, {Key(vk::Next, ssCtrl)}, {}, {2, 5}},
      // Data cells are grid columns 1..10 and rows 1..5; the cursor starts on (2, 2).
      {"End goes to the end of the row", kAkcja, {Key(vk::End)}, {}, {10, 2}},
      {"Ctrl+End goes to the last cell", kAkcja, {Key(vk::End, ssCtrl)}, {}, {10, 5}},
      {"Home goes to the start of the row", kAkcja, {Key(vk::Right), Key(vk::Home)}, {}, {1, 2}},
      {"Ctrl+Home goes to the first cell", kAkcja, {Key(vk::Right), Key(vk::Home, ssCtrl)}, {}, {1, 1}},
      {"left press on the cursor cell",
       kAkcja | kAkcjaEdit | kMysz,
       {Press(kButtonLeft, kCurX, kCurY)},
       {"Akcja(1,1) key 0 button 1", "AkcjaEdit(1,1) char 0 button 1", "Mysz(1,1) at 8,3 button 1"}},
      {"right press on the cursor cell",
       kAkcja | kAkcjaEdit,
       {Press(kButtonRight, kCurX, kCurY)},
       {"Akcja(1,1) key 0 button 2", "AkcjaEdit(1,1) char 0 button 2"}},
      {"press on another cell moves the cursor",
       kAkcja | kAkcjaEdit,
       {Press(kButtonLeft, 260, 50)},
       {},
       {3, 3}},
      {"right press on another cell does nothing", kAkcja, {Press(kButtonRight, 260, 50)}, {}},
      {"corner", kHeaders, {Press(kButtonLeft, 10, 5)}, {"LeftTop button 1"}},
      {"row header", kHeaders, {Press(kButtonRight, 10, 50)}, {"LeftInfo 2 button 2"}},
      {"column header", kHeaders, {Press(kButtonMiddle, 300, 5)}, {"TopInfo 2 button 3"}},
      {"row header on a sizing line", kHeaders, {Press(kButtonLeft, 10, 44)}, {}},
      {"column header on a sizing line", kHeaders, {Press(kButtonLeft, 151, 5)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    static_cast<TCellEdiEvents&>(grid) = TCellEdiEvents{};
    grid.SetCurX(1);
    grid.SetCurY(1);
    clip.text = "p\r\n";
    clip.has = true;
    log.clear();
    Assign(c.handlers);
    for (const Input& in : c.inputs) Send(in);
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(grid.GridState().Col(), c.cursorAfter.X);
    EXPECT_EQ(grid.GridState().Row(), c.cursorAfter.Y);
    EXPECT_EQ(clip.text != "p\r\n", c.clipboardWritten);
    EXPECT_EQ(grid.KeyConsumed, 0) << "no key leaves its consumption behind";
  }
}

TEST_F(RoutingTest, UnhandledHeadersSelectWholeRowsColumnsOrAll) {
  grid.SetIlx(4);
  grid.SetIly(3);
  struct Case {
    int x, y;
    TGridRect selection;
    TGridCoord cursor;
  } cases[] = {
      {10, 5, {1, 1, 4, 3}, {4, 3}},   // corner: all data cells, cursor on the last
      {10, 35, {1, 2, 4, 2}, {4, 2}},  // header of data row 1
      {160, 5, {2, 1, 2, 3}, {2, 3}},  // header of data column 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    grid.SetCurX(0);
    grid.SetCurY(0);
    grid.MouseDown(kButtonLeft, 0, c.x, c.y);
    EXPECT_EQ(grid.GridState().Selection(), c.selection);
    EXPECT_EQ(grid.GridState().Col(), c.cursor.X);
    EXPECT_EQ(grid.GridState().Row(), c.cursor.Y);
  }
  // Without range selection the headers select nothing.
  grid.SetOptions(grid.Options() & ~goRangeSelect);
  grid.SetCurX(0);
  grid.SetCurY(0);
  grid.MouseDown(kButtonLeft, 0, 10, 5);
  EXPECT_EQ(grid.GridState().Selection(), (TGridRect{1, 1, 1, 1}));
}

TEST_F(RoutingTest, ShiftExtendsTheSelectionFromTheAnchor) {
  grid.SetCurX(1);
  grid.SetCurY(1);
  grid.HandleKey(vk::Down, ssShift, std::nullopt);
  grid.HandleKey(vk::Right, ssShift, std::nullopt);
  EXPECT_EQ(grid.GridState().Selection(), (TGridRect{2, 2, 3, 3}));
  EXPECT_EQ(grid.GridState().Anchor(), (TGridCoord{2, 2}));
  grid.MouseDown(kButtonLeft, ssShift, 60, 20);  // shift-press on data cell (0, 0)
  EXPECT_EQ(grid.GridState().Selection(), (TGridRect{1, 1, 2, 2}));
  grid.HandleKey(vk::Down, 0, std::nullopt);  // without Shift it collapses
  EXPECT_EQ(grid.GridState().Selection(), (TGridRect{1, 2, 1, 2}));
}

TEST_F(RoutingTest, DraggingAHeaderLineResizes) {
  grid.MouseDown(kButtonLeft, 0, 151, 5);  // the line after column 1 (data column 0)
  grid.GridState().BaseMouseMove(171, 5);
  grid.GridState().BaseMouseUp(181, 5);
  EXPECT_EQ(grid.ColWidth(0), 130);
  EXPECT_EQ(grid.ColWidth(1), 100);
  grid.MouseDown(kButtonLeft, 0, 10, 29);  // the line under the first data row
  grid.GridState().BaseMouseUp(10, 39);
  EXPECT_EQ(grid.RowHeight(0), 24);
  // Without sizing allowed the line is a header press.
  grid.SetOptions(grid.Options() & ~goColSizing);
  grid.MouseDown(kButtonLeft, 0, 181, 5);
  grid.GridState().BaseMouseUp(200, 5);
  EXPECT_EQ(grid.ColWidth(0), 130);
  EXPECT_EQ(grid.GridState().Selection(), (TGridRect{1, 1, 1, grid.GridState().RowCount() - 1}));
}

}  // namespace
