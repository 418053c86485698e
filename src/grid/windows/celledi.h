// TCellEdi, the grid every table window shows: the grid model's rules and
// events (TCellEdiModel) on our grid base widget. The window assigns the
// events (CellEdi1->OnOczko = ...), sets the counts and sizes, and asks for
// repaints; the widget paints each cell through the window's events,
// delivers keys and presses to the model and posts the cell-change event.
#pragma once
#include <QFont>

#include "grid/celledi_model.h"
#include "platform/canvas.h"
#include "platform/gridbase.h"

class TCellEdi : public TGridBase, public TCellEdiModel {
  Q_OBJECT
 public:
  explicit TCellEdi(QWidget* parent = nullptr);
  ~TCellEdi() override;

  TCellEdiModel& Model() { return *this; }

  // The canvas being painted on, for OnGrafOczko handlers; null outside painting.
  TCanvas* Canvas() const { return canvas_; }
  // Paints one grid cell: the one painter for the screen and the printer
  // (a printer canvas gets no marks and no corner squares).
  void PaintCell(TCanvas& canvas, int gridCol, int gridRow, const QRect& rect, TGridDrawState drawState,
                 int colourMode);
  // The grid font as a canvas takes it, and its colour.
  QFont GridQFont() const { return qfont_; }
  QColor GridFontColor() const;

 protected:
  void DrawCell(TCanvas& canvas, int col, int row, const QRect& rect, TGridDrawState drawState) override;
  void HandleKey(unsigned key, TShiftState shift, std::optional<char> typed) override;
  void MouseDown(int button, TShiftState shift, int x, int y) override;
  void CursorMoved() override;
  void LayoutChanged() override;
  void showEvent(QShowEvent* e) override;

 private:
  class Clipboard : public IGridClipboard {
   public:
    bool HasText() const override;
    AnsiString Text(size_t maxChars) const override;
    void SetText(const AnsiString& text) override;
  };

  void PostCellChange();

  Clipboard clipboard_;
  TCanvas* canvas_ = nullptr;
  QFont qfont_;
  TGridFont qfontOf_;
  bool qfontValid_ = false;
  bool cellChangePosted_ = false;
  bool cellChangeWaitsForShow_ = false;
};
