// The canvas printer and Qt's printer behind it.
#include "grid/windows/printer.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

#include "grid/windows/celledi.h"
#include "platform/qtext.h"

// A point size below 1 is raised to 1, because QFont takes only positive point sizes.
QFont PrintQFont(const TGridFont& font, int points) {
  QFont q(ToQ(font.Name));
  q.setPointSize(points < 1 ? 1 : points);
  q.setBold(font.Bold);
  q.setItalic(font.Italic);
  q.setUnderline(font.Underline);
  q.setStrikeOut(font.StrikeOut);
  return q;
}

// ------------------------------------------------------------ canvas printer

int TCanvasPrinter::GridPixelsPerInch() const { return Grid ? Grid->logicalDpiY() : 96; }

int TCanvasPrinter::TextHeight(const TGridFont& font, int points, const AnsiString& text) {
  // The metrics are built for the printer's device, so the height comes out in its dots rather
  // than in screen pixels.
  return QFontMetrics(PrintQFont(font, points), &Device()).boundingRect(QRect(), 0, ToQ(text)).height();
}

void TCanvasPrinter::SetFont(const TGridFont& font, int points) {
  TCanvas* c = JobCanvas();
  if (!c) return;
  c->SetFont(PrintQFont(font, points));
  c->SetFontColor(ToQColor(font.Color));
}

void TCanvasPrinter::TextOut(int x, int y, const AnsiString& text) {
  TCanvas* c = JobCanvas();
  if (!c) return;
  // As far as the sheet goes, and two of the font's lines down, to where the
  // table starts below the title: a glyph reaching past the font's descent is
  // not cut either.
  const QString q = ToQ(text);
  const int h = 2 * QFontMetrics(c->Font(), &Device()).boundingRect(QRect(), 0, q).height();
  c->Text(QRect(x, y, PageWidth() - x, h), q, Qt::AlignLeft | Qt::AlignTop);
}

void TCanvasPrinter::PaintCell(int gridCol, int gridRow, const TRect& r, int colourMode) {
  TCanvas* c = JobCanvas();
  if (!c || !Grid) return;
  const QColor font = c->FontColor();
  // The cell rectangle is passed as left, top, width and height taken from the TRect.
  Grid->PaintCell(*c, gridCol, gridRow, QRect(r.Left, r.Top, r.Width(), r.Height()), 0, colourMode);
  c->SetFontColor(font);  // a cell's colour must not reach the next one
}

void TCanvasPrinter::Line(int x1, int y1, int x2, int y2) {
  if (TCanvas* c = JobCanvas()) c->Line(x1, y1, x2, y2);
}

// ---------------------------------------------------------------- Qt printer

TQtPrinter::TQtPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  // With no printer installed, output goes to a PDF file, so ToFile is true from the start.
  if (QPrinterInfo::availablePrinters().isEmpty()) printer_->setOutputFormat(QPrinter::PdfFormat);
}

TQtPrinter::~TQtPrinter() {
  // A job still open ends with its pages kept.
  if (Printing()) EndDoc();
}

bool TQtPrinter::ToFile() const { return printer_->outputFormat() == QPrinter::PdfFormat; }
QString TQtPrinter::FileName() const { return printer_->outputFileName(); }
void TQtPrinter::SetFileName(const QString& file) { printer_->setOutputFileName(file); }

int TQtPrinter::PageWidth() const {
  // This is the printable area at the printer's resolution, in device pixels, with margins
  // excluded.
  return printer_->pageLayout().paintRectPixels(printer_->resolution()).width();
}

int TQtPrinter::PageHeight() const {
  return printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
}

int TQtPrinter::PrinterPixelsPerInch() const { return printer_->resolution(); }

QPaintDevice& TQtPrinter::Device() { return *printer_; }

AnsiString TQtPrinter::Name() const {
  if (ToFile()) return FromQ(QString::fromUtf8("Plik PDF"));
  return FromQ(printer_->printerName());
}

bool TQtPrinter::Printing() const { return painter_ != nullptr; }

void TQtPrinter::BeginDoc() {
  if (Printing()) return;
  auto painter = std::make_unique<QPainter>();
  // If begin fails, painter_ stays null, so Printing stays false and no canvas is built.
  if (!painter->begin(printer_.get())) throw std::runtime_error("no print job");
  painter_ = std::move(painter);
  canvas_ = std::make_unique<TPainterCanvas>(*painter_, true);
  // The file name is taken when the job starts, so Abort deletes the file actually being written
  // even if SetFileName is called later.
  jobFile_ = ToFile() ? printer_->outputFileName() : QString();
}

void TQtPrinter::NewPage() {
  // Outside a job the call does nothing; if the printer refuses a new sheet, it throws.
  if (Printing() && !printer_->newPage()) throw std::runtime_error("no new sheet");
}

void TQtPrinter::EndDoc() {
  if (!Printing()) return;
  // The canvas draws through the painter, so it is released before the painter ends.
  canvas_.reset();
  painter_->end();
  painter_.reset();
  jobFile_.clear();
}

void TQtPrinter::Abort() {
  if (!Printing()) return;
  // The printer aborts first, then the painter is ended and dropped; a PDF job's partial file is
  // then removed.
  printer_->abort();
  canvas_.reset();
  painter_->end();
  painter_.reset();
  if (!jobFile_.isEmpty()) QFile::remove(jobFile_);
  jobFile_.clear();
}
