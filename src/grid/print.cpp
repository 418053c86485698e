// Pagination, page printing and the print job's rules.
#include "grid/print.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Positions are whole dots: each running position is truncated after its product is added.
int Advance(int pos, int size, double k) { return static_cast<int>(pos + size * k); }

int GridColWidth(const TCellEdiModel& g, int col) { return col == 0 ? g.SzerInfo() : g.ColWidth(col - 1); }
int GridRowHeight(const TCellEdiModel& g, int row) { return row == 0 ? g.WysInfo() : g.RowHeight(row - 1); }

template <typename Size>
int HeadersExtent(int headers, double k, Size size) {
  int x = 0;
  for (int i = 0; i < headers; ++i) x = Advance(x, size(i), k);
  return x;
}

// The first grid line of every page along one axis, the end appended. A line
// that does not fit starts the next page, unless it is the first of its page:
// a line wider than the page is printed cut rather than never.
template <typename Size>
std::vector<int32_t> Breaks(int first, int end, int headersExtent, int firstLimit, int limit, double k,
                            Size size) {
  std::vector<int32_t> breaks{first};
  int x = headersExtent;
  int pageLimit = firstLimit;
  bool pageEmpty = true;
  for (int i = first; i < end; ++i) {
    const int next = Advance(x, size(i), k);
    if (next > pageLimit && !pageEmpty) {
      breaks.push_back(i);
      pageLimit = limit;
      x = Advance(0, size(i), k);
    } else {
      x = next;
    }
    pageEmpty = false;
  }
  breaks.push_back(end);
  return breaks;
}

}  // namespace

int PrintFontPoints(int points, float scale) { return std::max(1, static_cast<int>(points * scale)); }

TPrintMetrics MeasurePrint(IPrinter& printer, const TGridFont& font, float scale) {
  TPrintMetrics m;
  const int gridPpi = std::max(1, printer.GridPixelsPerInch());
  m.k = double(scale) * printer.PrinterPixelsPerInch() / gridPpi;
  m.lineHeight = printer.TextHeight(font, PrintFontPoints(font.Size, scale), "ABC");
  m.pageWidth = printer.PageWidth();
  m.pageHeight = printer.PageHeight();
  return m;
}

int PreparePrint(TCellEdiModel& grid, IPrinter& printer, int startY, float scale, bool selectionOnly,
                 bool fixedCols, bool fixedRows, int colourMode) {
  grid.PrintScale = scale;
  grid.PrintFixedCols = fixedCols;
  grid.PrintFixedRows = fixedRows;
  grid.PrintColorMode = colourMode;
  const TPrintMetrics m = MeasurePrint(printer, grid.Font(), scale);

  const int headerCols = grid.FixedDataCols() + 1, headerRows = grid.FixedDataRows() + 1;
  int col0 = headerCols, colEnd = grid.Ilx() + 1, row0 = headerRows, rowEnd = grid.Ily() + 1;
  if (selectionOnly) {
    const TGridRect s = grid.Selection();
    col0 = s.Left + 1;
    colEnd = s.Right + 2;
    row0 = s.Top + 1;
    rowEnd = s.Bottom + 2;
  }
  auto width = [&grid](int c) { return GridColWidth(grid, c); };
  auto height = [&grid](int r) { return GridRowHeight(grid, r); };

  const int colHeaders = fixedCols ? HeadersExtent(headerCols, m.k, width) : 0;
  grid.ColBreaks = Breaks(col0, colEnd, colHeaders, m.pageWidth, m.pageWidth, m.k, width);

  const int band = 4 * m.lineHeight;
  const int fullHeight = m.pageHeight - band;
  const int rowHeaders = fixedRows ? HeadersExtent(headerRows, m.k, height) : 0;
  int firstHeight = fullHeight - startY;
  // Below another table, the first page row must take at least one data row;
  // otherwise the table starts on a fresh sheet.
  if (startY > 0 && (firstHeight < 0 || Advance(rowHeaders, height(row0), m.k) > firstHeight)) {
    startY = 0;
    firstHeight = fullHeight;
  }
  grid.PrintStartY = startY;
  grid.RowBreaks = Breaks(row0, rowEnd, rowHeaders, firstHeight, fullHeight, m.k, height);

  grid.ColPages = int(grid.ColBreaks.size()) - 1;
  grid.RowPages = int(grid.RowBreaks.size()) - 1;
  return grid.ColPages * grid.RowPages;
}

bool PageRange(const TCellEdiModel& grid, int page, TPageRange& out) {
  if (grid.RowPages < 1 || page < 0 || page >= grid.ColPages * grid.RowPages) return false;
  out.pageCol = page / grid.RowPages;
  out.pageRow = page % grid.RowPages;
  out.firstCol = grid.ColBreaks[size_t(out.pageCol)];
  out.lastCol = grid.ColBreaks[size_t(out.pageCol) + 1] - 1;
  out.firstRow = grid.RowBreaks[size_t(out.pageRow)];
  out.lastRow = grid.RowBreaks[size_t(out.pageRow) + 1] - 1;
  out.withFixedCols = out.pageCol == 0 && grid.PrintFixedCols;
  out.withFixedRows = out.pageRow == 0 && grid.PrintFixedRows;
  return true;
}

void PrintPage(TCellEdiModel& grid, IPrinter& printer, int page, const AnsiString& title, int& y) {
  TPageRange r;
  if (!PageRange(grid, page, r)) return;
  AnsiString text = title;
  if (grid.ColPages > 1 || grid.RowPages > 1)
    text += " [x=" + std::to_string(r.pageCol + 1) + " : y=" + std::to_string(r.pageRow + 1) + "]";

  const TPrintMetrics m = MeasurePrint(printer, grid.Font(), grid.PrintScale);
  const int lh = m.lineHeight;
  // A table laid out for a fresh sheet, or one with no room left for its
  // title band, begins a new sheet.
  if (y > 0 && (m.pageHeight < y + 4 * lh || y > grid.PrintStartY)) {
    printer.NewPage();
    y = 0;
  }
  printer.SetFont(grid.Font(), PrintFontPoints(grid.Font().Size, grid.PrintScale));
  y += 2 * lh;
  printer.TextOut(1, y, text);
  y += 2 * lh;

  std::vector<int> cols, rows;
  if (r.withFixedCols)
    for (int c = 0; c <= grid.FixedDataCols(); ++c) cols.push_back(c);
  for (int c = r.firstCol; c <= r.lastCol; ++c) cols.push_back(c);
  if (r.withFixedRows)
    for (int w = 0; w <= grid.FixedDataRows(); ++w) rows.push_back(w);
  for (int w = r.firstRow; w <= r.lastRow; ++w) rows.push_back(w);

  int top = y;
  for (int row : rows) {
    const int bottom = Advance(top, GridRowHeight(grid, row), m.k);
    y = std::max(y, bottom);
    int x = 1;
    for (int col : cols) {
      const int right = Advance(x, GridColWidth(grid, col), m.k);
      printer.PaintCell(col, row, {x, top, right, bottom}, grid.PrintColorMode);
      printer.Line(x, top, right, top);
      printer.Line(right, top, right, bottom);
      printer.Line(right, bottom, x, bottom);
      printer.Line(x, bottom, x, top);
      x = right;
    }
    top = bottom;
  }
}

AnsiString PageCountText(int pages) {
  const char* word = pages == 1 ? "strona" : (pages >= 2 && pages <= 4 ? "strony" : "stron");
  return std::to_string(pages) + " " + word;
}

int TPrintSession::CountPages(TCellEdiModel& grid, IPrinter& printer, const TPrintOptions& o) {
  if (!printer.Printing()) PagePos = 0;
  // The percentage scales in double and is then kept as a float, so 10 %
  // is the float nearest 0.1, not a product of two rounded floats.
  return PreparePrint(grid, printer, PagePos, float(o.sizePercent * 0.01), o.selectionOnly, o.fixedCols,
                      o.fixedRows, o.colourMode);
}

void TPrintSession::PrintPages(TCellEdiModel& grid, IPrinter& printer, int from, int to,
                               const AnsiString& title, bool eject) {
  if (!printer.Printing()) {
    printer.BeginDoc();
    PagePos = 0;
  }
  // Later pages were laid out for whole sheets: they never start below another table.
  if (from > 0 && from <= to && PagePos > 0) {
    printer.NewPage();
    PagePos = 0;
  }
  for (int page = from; page <= to; ++page) {
    if (OnPage) OnPage(page);
    PrintPage(grid, printer, page, title, PagePos);
    if (page < to) {
      printer.NewPage();
      PagePos = 0;
    }
  }
  if (eject) EndJob(printer);
}

void TPrintSession::Cancel(IPrinter& printer) {
  if (printer.Printing()) printer.Abort();
  PagePos = 0;
}

void TPrintSession::EndJob(IPrinter& printer) {
  if (printer.Printing()) printer.EndDoc();
  PagePos = 0;
}
