// Printing a grid: cutting it into pages at the printer's size and scale,
// printing one page, and the print dialog's rules for the job that several
// tables may share (one sheet continued while the sheet is not ejected).
// The printer is an interface: the program's speaks to Qt's printer, a
// test's records what was drawn.
#pragma once
#include <functional>
#include <vector>

#include "data/text.h"
#include "grid/celledi_model.h"

// What laying out and printing a table needs of the printer.
class IPrinter {
 public:
  virtual ~IPrinter() = default;
  // The printable area of a sheet, in printer dots.
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  // Pixels per inch of the printer's font and of the grid's font on screen.
  virtual int PrinterPixelsPerInch() const = 0;
  virtual int GridPixelsPerInch() const = 0;
  // The height of a text in the grid's font at that size on the printer.
  virtual int TextHeight(const TGridFont& font, int points, const AnsiString& text) = 0;
  virtual AnsiString Name() const = 0;

  // The job. Begin and the others may throw; a failure is the caller's to show.
  virtual bool Printing() const = 0;
  virtual void BeginDoc() = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;  // the sheet is ejected, the pages kept
  virtual void Abort() = 0;   // every page of the job is lost

  // Drawing on the current sheet of the open job.
  virtual void SetFont(const TGridFont& font, int points) = 0;
  virtual void TextOut(int x, int y, const AnsiString& text) = 0;
  // One cell of the grid being printed, by the grid's own painter.
  virtual void PaintCell(int gridCol, int gridRow, const TRect& r, int colourMode) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
};

// The font size the printer takes: the grid's points times the scale,
// truncated, but never 0 (a font of 0 points prints at the device's default).
int PrintFontPoints(int points, float scale);

// The measures of one layout: k multiplies every width and height.
struct TPrintMetrics {
  double k = 1.0;
  int lineHeight = 0;  // lh, the height of "ABC" in the printer's font
  int pageWidth = 0, pageHeight = 0;
};
TPrintMetrics MeasurePrint(IPrinter& printer, const TGridFont& font, float scale);

// Lays the grid out on pages; returns ColPages * RowPages. startY is where the
// table would start on the current sheet; a table whose first page row would
// hold no data row there is laid out for a fresh sheet instead (PrintStartY).
int PreparePrint(TCellEdiModel& grid, IPrinter& printer, int startY, float scale, bool selectionOnly,
                 bool fixedCols, bool fixedRows, int colourMode);

struct TPageRange {
  int pageCol = 0, pageRow = 0;
  int firstCol = 0, firstRow = 0, lastCol = -1, lastRow = -1;  // grid cells, inclusive
  bool withFixedCols = false, withFixedRows = false;
};
// Pages run down the table first, then across; false for a page not laid out.
bool PageRange(const TCellEdiModel& grid, int page, TPageRange& out);

// Prints one page on the open job from y on the current sheet; y comes back
// as the bottom of the table printed. A page not laid out prints nothing.
void PrintPage(TCellEdiModel& grid, IPrinter& printer, int page, const AnsiString& title, int& y);

// "%d strona", "%d strony" or "%d stron".
AnsiString PageCountText(int pages);

// The dialog's options as its controls hold them.
struct TPrintOptions {
  int sizePercent = 100;
  bool selectionOnly = false;
  bool fixedCols = true, fixedRows = true;
  int colourMode = 0;
};

// The print job that lives as long as the dialog, and PagePos, where on the
// current sheet the next table may start (0: a fresh sheet).
class TPrintSession {
 public:
  int PagePos = 0;
  // Told of every page (its index) before it prints.
  std::function<void(int page)> OnPage;

  // Counts the pages without leaving a job open: a job is opened only for
  // measuring when none is, and PagePos is then 0.
  int CountPages(TCellEdiModel& grid, IPrinter& printer, const TPrintOptions& o);
  // Prints pages from..to (indexes) of the counted layout; with eject the job
  // ends, otherwise it stays open and PagePos keeps the table's bottom.
  void PrintPages(TCellEdiModel& grid, IPrinter& printer, int from, int to, const AnsiString& title,
                  bool eject);
  // Aborts an open job, the tables already on its sheet included.
  void Cancel(IPrinter& printer);
  // Ends an open job keeping its pages (before the printer changes, at exit).
  void EndJob(IPrinter& printer);
};
