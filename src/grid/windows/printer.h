// The printer a grid prints on: drawing through the grid's own cell painter
// on a canvas, and the program's shared Qt printer (a print queue, or a PDF
// file when the machine has none).
#pragma once
#include <QFont>
#include <QString>
#include <memory>

#include "grid/print.h"
#include "platform/canvas.h"

class QPaintDevice;
class QPainter;
class QPrinter;
class TCellEdi;

// The grid font at a size in points, as a printer canvas takes it.
QFont PrintQFont(const TGridFont& font, int points);

// Draws a table on whatever canvas the job gives; the grid being printed
// paints its own cells.
class TCanvasPrinter : public IPrinter {
 public:
  TCellEdi* Grid = nullptr;  // the grid being printed, not owned

  int GridPixelsPerInch() const override;
  // Measured on the device the canvas draws on, in its dots.
  int TextHeight(const TGridFont& font, int points, const AnsiString& text) override;
  void SetFont(const TGridFont& font, int points) override;
  void TextOut(int x, int y, const AnsiString& text) override;
  void PaintCell(int gridCol, int gridRow, const TRect& r, int colourMode) override;
  void Line(int x1, int y1, int x2, int y2) override;

 protected:
  // The canvas of the open job's current sheet; null while no job is open.
  virtual TCanvas* JobCanvas() = 0;
  // What the canvas draws on, there with or without a job: every text is
  // measured on it, since the screen's metrics are a fraction of a printer's dots.
  virtual QPaintDevice& Device() = 0;
};

// Qt's printer, shared by every table the program prints.
class TQtPrinter : public TCanvasPrinter {
 public:
  TQtPrinter();
  ~TQtPrinter() override;

  QPrinter& Printer() { return *printer_; }
  // The output is a PDF file (no print queue chosen, or none on the machine).
  bool ToFile() const;
  QString FileName() const;
  void SetFileName(const QString& file);

  int PageWidth() const override;
  int PageHeight() const override;
  int PrinterPixelsPerInch() const override;
  AnsiString Name() const override;
  bool Printing() const override;
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  // A PDF job's file is deleted: nothing of an aborted job remains.
  void Abort() override;

 protected:
  TCanvas* JobCanvas() override { return canvas_.get(); }
  QPaintDevice& Device() override;

 private:
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<TPainterCanvas> canvas_;
  QString jobFile_;  // the PDF file of the open job
};
