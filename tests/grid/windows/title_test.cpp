// A table's title printed at a printer's resolutions: drawn through the page
// printing on an image of 300, 600 and 1200 dots per inch, the title's ink
// stands as high as the font gives it there.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "grid/print.h"
#include "grid/windows/celledi.h"
#include "grid/windows/printer.h"
#include "platform/qtext.h"
#include "title_ink.h"

namespace {

// One sheet of 3 x 2 inches on an image at a printer's resolution.
class ImagePrinter : public TCanvasPrinter {
 public:
  explicit ImagePrinter(int dpi) : dpi_(dpi), image_(3 * dpi, 2 * dpi, QImage::Format_RGB32) {
    const int perMetre = qRound(dpi / 0.0254);
    image_.setDotsPerMeterX(perMetre);
    image_.setDotsPerMeterY(perMetre);
    image_.fill(Qt::white);
  }
  const QImage& Image() const { return image_; }

  int PageWidth() const override { return image_.width(); }
  int PageHeight() const override { return image_.height(); }
  int PrinterPixelsPerInch() const override { return dpi_; }
  AnsiString Name() const override { return "image"; }
  bool Printing() const override { return canvas_ != nullptr; }
  void BeginDoc() override {
    painter_ = std::make_unique<QPainter>(&image_);
    canvas_ = std::make_unique<TPainterCanvas>(*painter_, true);
  }
  void NewPage() override { ADD_FAILURE() << "the table was to fit on one sheet"; }
  void EndDoc() override {
    canvas_.reset();
    painter_.reset();
  }
  void Abort() override { EndDoc(); }

 protected:
  TCanvas* JobCanvas() override { return canvas_.get(); }
  QPaintDevice& Device() override { return image_; }

 private:
  int dpi_;
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<TPainterCanvas> canvas_;
};

TEST(PrintTitle, StandsWholeAtEveryResolution) {
  const AnsiString title = PL("Plan zajęć");
  for (int dpi : {300, 600, 1200}) {
    SCOPED_TRACE(dpi);
    TCellEdi grid;
    grid.SetFont({"DejaVu Sans", 8});
    grid.SetIlx(1);
    grid.SetIly(1);
    ImagePrinter printer(dpi);
    printer.Grid = &grid;
    TPrintSession session;
    ASSERT_EQ(session.CountPages(grid, printer, TPrintOptions()), 1);
    session.PrintPages(grid, printer, 0, 0, title, true);
    ASSERT_FALSE(printer.Printing());

    // The band above the table is 4 lines of the font; the table's top line
    // is drawn where it ends.
    const QFont font = PrintQFont(grid.Font(), 8);
    const QImage& sheet = printer.Image();
    const int lh = QFontMetrics(font, &sheet).height();
    const TInkRows ink = FirstInkRun(sheet, 0, 4 * lh - 1);
    const int expected = InkHeight(font, &sheet, ToQ(title));
    // The title reaches from its capitals' tops to its descenders: most of the font's line.
    ASSERT_GT(expected, lh * 3 / 4);
    EXPECT_GE(ink.first, 2 * lh) << "the title starts two lines down";
    EXPECT_NEAR(ink.Height(), expected, 2 + expected / 20)
        << "the title's ink from row " << ink.first << " to " << ink.last << ", line " << lh;
  }
}

}  // namespace
