// A grid model with a recording display and an in-memory clipboard, and a
// log of the events a window would receive.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/celledi_model.h"

// Keeps every repainted range in order and only counts the other view notifications; Showing can
// be switched off by a test.
class RecordingView : public IGridView {
 public:
  std::vector<TGridRect> ranges;
  int grid = 0, geometry = 0, current = 0;
  bool showing = true;
  void InvalidateRange(const TGridRect& r) override { ranges.push_back(r); }
  void InvalidateGrid() override { ++grid; }
  void GeometryChanged() override { ++geometry; }
  void CurrentChanged() override { ++current; }
  bool Showing() const override { return showing; }
};

// Reports no text until SetText has been called. Text returns at most maxChars characters, as the
// grid's paste limit requires.
class MemoryClipboard : public IGridClipboard {
 public:
  AnsiString text;
  bool has = false;
  bool HasText() const override { return has; }
  AnsiString Text(size_t maxChars) const override { return text.substr(0, maxChars); }
  void SetText(const AnsiString& t) override {
    text = t;
    has = true;
  }
};

// SetUp wires the grid to the recording view and the memory clipboard and gives it a 1200 by 600
// viewport before each test.
class GridTest : public ::testing::Test {
 protected:
  TCellEdiModel grid;
  RecordingView view;
  MemoryClipboard clip;
  std::vector<std::string> log;

  void SetUp() override {
    grid.AttachView(&view);
    grid.SetClipboard(&clip);
    grid.SetViewport(1200, 600);
  }
  // Cells hold "x,y" unless the test fills them otherwise.
  void CellsFromCoordinates() {
    grid.OnOczkoToClipboard = [](TCellEdiModel&, int x, int y, AnsiString& t) {
      t = std::to_string(x) + "," + std::to_string(y);
    };
  }
};

// Replaces TAB, CR and LF with visible tags, so a failed comparison shows exactly which line
// breaks and separators were present.
inline std::string Printable(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '\t')
      o += "<TAB>";
    else if (c == '\r')
      o += "<CR>";
    else if (c == '\n')
      o += "<LF>";
    else
      o += c;
  }
  return o;
}
