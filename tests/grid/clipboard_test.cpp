// The clipboard text of a table, both ways, and the text file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "grid_fixture.h"

namespace {

// Swaps the window's cells for the map below: copying reads the map and pasting writes into it, so
// each test can set cells directly and inspect what a paste delivered.
class ClipboardTest : public GridTest {
 protected:
  // Keyed by data coordinates (x, y). A cell missing from the map leaves the copy handler's text
  // as the grid passed it in.
  std::map<std::pair<int, int>, AnsiString> cells;  // what the window holds
  // Lets a test check the order and the coordinates of pasted cells, not just the final cell
  // texts.
  std::vector<std::string> pasted;                  // "x,y=text" in the order handed over

  void SetUp() override {
    GridTest::SetUp();
    grid.OnOczkoToClipboard = [this](TCellEdiModel&, int x, int y, AnsiString& t) {
      auto it = cells.find({x, y});
      if (it != cells.end()) t = it->second;
    };
    // Each pasted cell is also stored in cells, so a later copy or an equality check sees the
    // pasted value.
    grid.OnClipboardToOczko = [this](TCellEdiModel&, int x, int y, AnsiString& t) {
      pasted.push_back(std::to_string(x) + "," + std::to_string(y) + "=" + t);
      cells[{x, y}] = t;
    };
  }
  // Ctrl+C with no mouse position; the grid writes the selection to the memory clipboard, and the
  // resulting text is returned.
  AnsiString Copy() {
    grid.HandleKey('C', ssCtrl, std::nullopt);
    return clip.text;
  }
  // SetText also sets has, so the grid finds text to paste when Ctrl+V arrives.
  void Paste(const AnsiString& text) {
    clip.SetText(text);
    grid.HandleKey('V', ssCtrl, std::nullopt);
  }
};

TEST_F(ClipboardTest, CopiesSelectionAsTabbedRowsEndedByCrLf) {
  cells = {{{1, 1}, "a"}, {{2, 1}, "b"}, {{1, 2}, "c"}, {{2, 2}, "d"}};
  // The selection is given as {left, top, right, bottom} in grid coordinates, where data cell (x,
  // y) sits at (x+1, y+1).
  grid.GridState().SetSelection({2, 2, 3, 3});  // data cells (1,1)..(2,2)
  // Every row ends in CR LF, including the last one, and cells within a row are separated by a
  // single TAB.
  EXPECT_EQ(Printable(Copy()), "a<TAB>b<CR><LF>c<TAB>d<CR><LF>");
}

// On copy each CR turns into an LF and the cell is wrapped in quotes. A lone LF, a TAB or an inner
// quote stays as it is and causes no quoting.
TEST_F(ClipboardTest, QuotesOnlyCellsHoldingCr) {
  struct Case {
    const char* cell;
    const char* copied;
  } cases[] = {
      {"x\r\ny", "\"x<LF><LF>y\"<CR><LF>"},
      {"a\rb", "\"a<LF>b\"<CR><LF>"},
      {"tab\there", "tab<TAB>here<CR><LF>"},  // a TAB alone is not quoted
      {"line\nfeed", "line<LF>feed<CR><LF>"},
      {"say \"hi\"\r", "\"say \"hi\"<LF>\"<CR><LF>"},  // inner quotes are not doubled
      {"", "<CR><LF>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Printable(c.cell));
    // Each case uses a single cell at data (0,0), which is selected as grid (1,1).
    cells = {{{0, 0}, c.cell}};
    grid.GridState().SetSelection({1, 1, 1, 1});
    EXPECT_EQ(Printable(Copy()), c.copied);
  }
}

// Rows split at LF, with or without a CR before it, and cells split at TAB. Cell (i, j) of the
// text goes to the cursor plus (i, j). For example, with the cursor at x 3 and Ilx 4, the cell "b"
// would land at x 4 and is dropped.
TEST_F(ClipboardTest, PastesCellByCellFromTheCursorAndDropsWhatFallsOutside) {
  struct Case {
    const char* name;
    AnsiString text;
    int curX, curY, ilx, ily;
    std::vector<std::string> handed;
  } cases[] = {
      {"2x2", "a\tb\r\nc\td\r\n", 3, 2, 10, 10, {"3,2=a", "4,2=b", "3,3=c", "4,3=d"}},
      {"cut at the right edge", "a\tb\r\nc\td\r\n", 3, 2, 4, 10, {"3,2=a", "3,3=c"}},
      {"cut at the bottom edge", "a\tb\r\nc\td\r\n", 0, 1, 10, 2, {"0,1=a", "1,1=b"}},
      {"trailing TAB before the line break", "a\tb\t\r\n", 0, 0, 10, 10, {"0,0=a", "1,0=b"}},
      {"empty cells in between", "a\t\tc\r\n", 0, 0, 10, 10, {"0,0=a", "1,0=", "2,0=c"}},
      {"bare LF rows", "a\nb\n", 0, 0, 10, 10, {"0,0=a", "0,1=b"}},
      {"no final line break", "a\tb", 0, 0, 10, 10, {"0,0=a", "1,0=b"}},
      // A copied multi-line cell does not come back whole: its LFs start rows.
      {"quoted multi-line cell", "\"x\n\ny\"\r\n", 0, 0, 10, 10, {"0,0=\"x", "0,1=", "0,2=y\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pasted.clear();
    // Ilx and Ily are set before the cursor, so each cursor position falls inside that case's
    // grid.
    grid.SetIlx(c.ilx);
    grid.SetIly(c.ily);
    grid.SetCurX(c.curX);
    grid.SetCurY(c.curY);
    // Clearing here makes the size check below count only this paste's repaints.
    view.ranges.clear();
    Paste(c.text);
    EXPECT_EQ(pasted, c.handed);
    EXPECT_EQ(view.ranges.size(), c.handed.size()) << "each pasted cell is repainted";
  }
}

// The clipboard is read through Text(999999). The 1000005 letters are cut to 999999, so the TAB
// and the "b" after them are never seen and only cell (0,0) is handed over.
TEST_F(ClipboardTest, PasteTakesAtMost999999Characters) {
  AnsiString text(1000005, 'a');
  text += "\tb\r\n";
  Paste(text);
  ASSERT_EQ(pasted.size(), 1u);  // the TAB and b lay beyond the block
  EXPECT_EQ(cells[std::make_pair(0, 0)].size(), 999999u);
}

// The round trip works because no cell holds a CR or a TAB. Polish letters, an empty cell and a
// space all come back unchanged.
TEST_F(ClipboardTest, CopyThenPasteBringsTheTableBack) {
  cells = {{{0, 0}, PL("Żółw")}, {{1, 0}, ""}, {{2, 0}, "3"}, {{0, 1}, "x y"}, {{1, 1}, "q"}, {{2, 1}, "z"}};
  auto original = cells;
  grid.GridState().SetSelection({1, 1, 3, 2});
  AnsiString text = Copy();
  // Emptying the map means the final equality can only hold if the paste wrote every cell.
  cells.clear();
  // A single-cell selection at grid (1,1), which is data (0,0), is where the block must start for
  // the cells to match the original.
  grid.GridState().SetSelection({1, 1, 1, 1});
  Paste(text);
  EXPECT_EQ(cells, original);
}

// With neither clipboard handler set, Ctrl+V and Ctrl+C go to OnAkcja with key codes 86 and 67
// (the ASCII codes of 'V' and 'C'), and the clipboard text stays as it was.
TEST_F(ClipboardTest, WithoutHandlersTheKeysReachTheCommandEvent) {
  grid.OnClipboardToOczko = nullptr;
  grid.OnOczkoToClipboard = nullptr;
  std::vector<unsigned> keys;
  grid.OnAkcja = [&](TCellEdiModel&, int, int, unsigned& k, int, TShiftState s) {
    EXPECT_TRUE(s & ssCtrl);
    keys.push_back(k);
  };
  clip.SetText("a\r\n");
  grid.HandleKey('V', ssCtrl, std::nullopt);
  grid.HandleKey('C', ssCtrl, std::nullopt);
  EXPECT_EQ(keys, (std::vector<unsigned>{86, 67}));
  EXPECT_EQ(clip.text, "a\r\n");
}

// Coordinates are data cells. The far edges are exclusive and are clamped to Ilx and Ily:
// {2,0,3,1} gives only cell 2,0, and 99 is cut to the grid. The all-zero case yields the whole
// grid.
TEST_F(ClipboardTest, RangeClampsTheFarEdgesToTheGrid) {
  grid.SetIlx(3);
  grid.SetIly(2);
  CellsFromCoordinates();
  struct Case {
    int x1, y1, x2, y2;
    const char* text;
  } cases[] = {
      {0, 0, 0, 0, "0,0<TAB>1,0<TAB>2,0<CR><LF>0,1<TAB>1,1<TAB>2,1<CR><LF>"},
      {1, 1, 99, 99, "1,1<TAB>2,1<CR><LF>"},
      {2, 0, 3, 1, "2,0<CR><LF>"},
  };
  for (const Case& c : cases) {
    AnsiString t;
    grid.RangeToText(t, false, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Printable(t), c.text);
  }
}

// The handler receives an empty name and the range 0,0 to Ilx,Ily, and may change any of them. The
// file then holds columns 1..2 and rows 0..1, because the far edges are exclusive.
TEST_F(ClipboardTest, F5WritesTheRangeTheHandlerNames) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "grid_f5_test";
  fs::create_directories(dir);
  fs::path file = dir / "tabela.txt";
  // Removing the file first means a leftover file from an earlier run cannot make the comparison
  // pass.
  fs::remove(file);
  CellsFromCoordinates();
  grid.SetIlx(3);
  grid.SetIly(3);
  grid.OnToTxtFile = [&](TCellEdiModel&, AnsiString& name, int& x1, int& y1, int& x2, int& y2) {
    EXPECT_EQ(name, "");
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(x2, 3);
    EXPECT_EQ(y2, 3);
    name = file.string();
    x1 = 1;
    y2 = 2;
  };
  grid.HandleKey(vk::F5, 0, std::nullopt);
  // Binary mode keeps each CR LF exactly as it was written.
  std::ifstream in(file, std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Printable(got), "1,0<TAB>2,0<CR><LF>1,1<TAB>2,1<CR><LF>");
  // WriteTextFile returns false when the folder is missing.
  EXPECT_FALSE(grid.WriteTextFile((dir / "no such dir" / "x.txt").string(), 0, 0, 0, 0));
  grid.OnOczkoToClipboard = nullptr;
  // Without a copy handler there is nothing to write, and WriteTextFile also returns false.
  EXPECT_FALSE(grid.WriteTextFile(file.string(), 0, 0, 0, 0));
  fs::remove_all(dir);
}

}  // namespace
