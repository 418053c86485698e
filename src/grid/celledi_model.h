// The grid component without its widget: the layout the windows set (counts,
// sizes, colours, justification, font), the 18 events through which a window
// fills cells and receives keys and presses, and the component's rules for
// painting, keys, mouse, clipboard text, the text file and the selection
// iterator. Every event and operation speaks in data coordinates: data cell
// (x, y) is grid cell (x + 1, y + 1).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "data/tekstoczka.h"
#include "data/text.h"
#include "data/trailer.h"
#include "grid/cellpaint.h"
#include "grid/gridstate.h"
#include "grid/keys.h"

class TCellEdiModel;

// The events, each empty until a window assigns it.
struct TCellEdiEvents {
  std::function<void(TCellEdiModel& Sender, int poz, TTekstOczka& Ato)> OnLeftInfo;
  std::function<void(TCellEdiModel& Sender, int poz, TTekstOczka& Ato)> OnTopInfo;
  std::function<void(TCellEdiModel& Sender, int x, int y, TTekstOczka& Ato)> OnOczko;
  // Screen painting only, after a cell's text; x is -1 in the header column,
  // y -1 in the header row; (x0, y0) the cell's top-left pixel on the canvas.
  std::function<void(TCellEdiModel& Sender, int x, int y, int x0, int y0)> OnGrafOczko;
  std::function<void(TCellEdiModel& Sender, int x, int y, int xm, int ym, int Button)> OnMyszWOczkuAkcja;
  std::function<void(TCellEdiModel& Sender, int x, int y, AnsiString& txt)> OnMaskaEdycji;
  std::function<void(TCellEdiModel& Sender, int x, int y, AnsiString& txt)> OnStartEdycji;
  std::function<void(TCellEdiModel& Sender, int x, int y, AnsiString& txt)> OnEdycja;
  std::function<void(TCellEdiModel& Sender, int x, int y, bool& dozwolona)> OnDozwolonaEdycja;
  std::function<void(TCellEdiModel& Sender, int x, int y, AnsiString& txt)> OnOczkoToClipboard;
  std::function<void(TCellEdiModel& Sender, int x, int y, AnsiString& txt)> OnClipboardToOczko;
  std::function<void(TCellEdiModel& Sender, int Button, TShiftState Shift)> OnLeftTopAkcja;
  std::function<void(TCellEdiModel& Sender, int poz, int Button, TShiftState Shift)> OnLeftInfoAkcja;
  std::function<void(TCellEdiModel& Sender, int poz, int Button, TShiftState Shift)> OnTopInfoAkcja;
  // A key on the cursor cell (Button 0; set Key to 0 to consume it) or a press
  // on it (Key 0, Button 1..3).
  std::function<void(TCellEdiModel& Sender, int x, int y, unsigned& Key, int Button, TShiftState Shift)>
      OnAkcja;
  // A typed character on the cursor cell (Button 0), Delete as '~', or a press
  // on it (Key 0, Button 1..3).
  std::function<void(TCellEdiModel& Sender, int x, int y, char& Key, int Button)> OnAkcjaEdit;
  // The single selected cell settled on a new cell; (oldx, oldy) the previous one.
  std::function<void(TCellEdiModel& Sender, int oldx, int oldy)> OnZmianaKomorki;
  // F5: the handler names the file (CP1250) and may narrow the range.
  std::function<void(TCellEdiModel& Sender, AnsiString& file, int& x1, int& y1, int& x2, int& y2)>
      OnToTxtFile;
};

// The text clipboard as the grid uses it (CP1250 texts).
class IGridClipboard {
 public:
  virtual ~IGridClipboard() = default;
  virtual bool HasText() const = 0;
  virtual AnsiString Text(size_t maxChars) const = 0;
  virtual void SetText(const AnsiString& text) = 0;
};

// The grid font as the layout record keeps it.
struct TGridFont {
  AnsiString Name = "Arial";
  int32_t Size = 8;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  TColor Color = 0x000000;
  bool operator==(const TGridFont&) const = default;
};

constexpr int kMaxDataLines = kMaxGridLines - 1;  // 4999 data columns or rows
constexpr size_t kMaxPasteChars = 999999;

// The base grid is a protected base: the windows speak data coordinates only,
// and the header offset stays in here. The widget that shows the grid and the
// grid's own tests reach the base grid through GridState().
class TCellEdiModel : protected TGridState, public TCellEdiEvents {
 public:
  TCellEdiModel();

  TGridState& GridState() { return *this; }
  const TGridState& GridState() const { return *this; }
  // What windows use of the base grid unchanged (no coordinates in them).
  using TGridState::AttachView;
  using TGridState::DefaultColWidth;
  using TGridState::DefaultRowHeight;
  using TGridState::Options;
  using TGridState::SetOptions;
  using TGridState::SetViewport;

  void SetClipboard(IGridClipboard* clipboard) { clipboard_ = clipboard; }

  // ---- properties
  int Ilx() const { return ColCount() - 1; }
  int Ily() const { return RowCount() - 1; }
  void SetIlx(int n);  // clamped to 1..4999; new columns take the last one's width
  void SetIly(int n);
  int SzerInfo() const { return ColWidths(0); }
  int WysInfo() const { return RowHeights(0); }
  void SetSzerInfo(int w) { SetColWidths(0, w); }
  void SetWysInfo(int h) { SetRowHeights(0, h); }
  int DefaultSzerIo() const { return defaultSzerIo_; }
  int DefaultWysIo() const { return defaultWysIo_; }
  void SetDefaultSzerIo(int w);  // and every data column takes it
  void SetDefaultWysIo(int h);
  TColor InfoKolor() const { return infoKolor_; }
  TColor OczkoKolor() const { return oczkoKolor_; }
  void SetInfoKolor(TColor c) { infoKolor_ = c; }    // stores only; the window repaints
  void SetOczkoKolor(TColor c) { oczkoKolor_ = c; }  // stores only; the window repaints
  TJustTyp DefaultJust() const { return defaultJust_; }
  void SetDefaultJust(TJustTyp j);  // repaints when it changes
  const TGridFont& Font() const { return font_; }
  void SetFont(const TGridFont& f);
  // Fixes the first data column and row too while FreezeMargins is set (and
  // there is more than one of them); the windows that honour the option call it.
  void ApplyFreezeMargins();

  TColor ZaznaczKolor = 0x808080;
  TColor KursorKolor = 0x000000;
  TColor KursorFontKolor = 0xFFFFFF;
  int32_t LastX = 0, LastY = 0;
  uint8_t KeyConsumed = 0;
  uint8_t FreezeMargins = 1;
  // Print state, kept between laying out pages and printing them.
  float PrintScale = 1.0f;
  uint8_t PrintFixedCols = 0, PrintFixedRows = 0;
  int32_t PrintColorMode = 0;
  int32_t ColPages = 1, RowPages = 1;
  std::vector<int32_t> ColBreaks{0}, RowBreaks{0};
  // Where on its sheet the layout's first page row starts (0: a fresh sheet).
  int32_t PrintStartY = 0;
  int32_t IterX = 0, IterY = 0, IterMode = 0;

  // ---- operations
  int CurX() const { return Col() - 1; }
  int CurY() const { return Row() - 1; }
  void SetCurX(int x);  // clamped to the data columns
  void SetCurY(int y);
  // The selection in data coordinates (all four edges inclusive); setting it
  // puts the anchor at its top-left cell and the cursor at its bottom-right
  // one, as a drag leaves them.
  TGridRect Selection() const;
  void SetSelection(const TGridRect& cells);
  // Moves the cursor to data cell (x, y) and into view; without moveAnchor
  // the selection grows from the anchor, as a shifted move does.
  void FocusCell(int x, int y, bool moveAnchor);
  // Hit tests in viewport pixels. Data cell (x, y), where x is -1 in the
  // header column and y -1 in the header row; false when it is out of view.
  bool CellRect(int x, int y, TRect& out) const;
  // The data cell under a pixel (-1 in the headers); false when none is there.
  bool CellAt(int xPix, int yPix, int& x, int& y) const;
  // Fixed data columns and rows (those frozen with the headers).
  int FixedDataCols() const { return FixedCols() - 1; }
  int FixedDataRows() const { return FixedRows() - 1; }
  int ColWidth(int x) const { return ColWidths(x + 1); }
  int RowHeight(int y) const { return RowHeights(y + 1); }
  void SetColWidth(int x, int w);  // ignored outside 0..Ilx-1
  void SetRowHeight(int y, int h);
  void ApplyDefaultColWidth();
  void ApplyDefaultRowHeight();
  void RefreshCell(int x, int y);
  void RefreshRow(int y);  // the whole row on screen, its header and frozen cells included
  void RefreshCol(int x);
  void RefreshAll();  // only while the grid shows
  void BeginSelected(int mode);
  bool NextSelected(int& x, int& y);

  // Painting: builds the cell's content through the window's events and
  // chooses its colours; colourMode 0 black on white, 1 as on screen, 2
  // coloured text on white. The cell-change event is not raised here.
  TCellPlan PlanCell(int gridCol, int gridRow, const TRect& rect, TGridDrawState state, int colourMode,
                     bool screen);

  // The single selected cell against (LastX, LastY): raises OnZmianaKomorki
  // with the previous cell when it moved. The widget calls it from the event
  // loop after the cursor changed, so that back-to-back moves raise one event.
  void CheckCellChange();

  // ---- keys and mouse, as the widget delivers them
  // A key press with the character it types, if any. Consumption belongs to
  // this key alone: a consumed key types nothing, and the next key starts clean.
  void HandleKey(unsigned key, TShiftState shift, std::optional<char> typed);
  void KeyDown(unsigned& key, TShiftState shift);
  void KeyPress(char& key);
  // A mouse press at viewport pixel (xPix, yPix); Button 1 left, 2 right, 3 middle.
  void MouseDown(int button, TShiftState shift, int xPix, int yPix);

  // ---- clipboard and text file
  void RangeToText(AnsiString& text, bool selectionOnly, int x1, int y1, int x2, int y2);
  // Hands the cells of a clipboard text to OnClipboardToOczko from the cursor on.
  void PasteText(const AnsiString& text);
  bool WriteTextFile(const AnsiString& file, int x1, int y1, int x2, int y2);

  // ---- the layout record (font, default sizes, colours, justification,
  // every width and height) that the window keeps in the data file
  TGridLayout ProduceLayout() const;
  // The defaults, colours and justification are stored as they come (no width
  // applied, nothing repainted); the stored counts, widths and heights are applied.
  void ApplyLayout(const TGridLayout& layout);
  void SaveToStream(TStream& s) const { ProduceLayout().Write(s); }
  void LoadFromStream(TStream& s);

  // ---- in-place editor hooks (no window enables the editor)
  bool CanEditShow();
  AnsiString GetEditMask(int col, int row);
  AnsiString GetEditText(int col, int row);
  void SetEditText(int col, int row, const AnsiString& value);

 private:
  int defaultSzerIo_ = 100;
  int defaultWysIo_ = 14;
  TColor infoKolor_ = 0xC0C0C0;
  TColor oczkoKolor_ = 0x00FFFF;
  TJustTyp defaultJust_ = Lewo;
  TGridFont font_;
  IGridClipboard* clipboard_ = nullptr;
};
