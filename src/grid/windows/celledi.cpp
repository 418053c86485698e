// The grid widget: painting a cell from its plan, and the cell-change event
// posted to the event loop.
#include "grid/windows/celledi.h"

#include <QShowEvent>
#include <QTimer>

#include "platform/clipboard.h"
#include "platform/qtext.h"

namespace {
// Centralnie and Prawo have their own Qt alignment; any other value aligns left.
int AlignFor(TJustTyp j) {
  switch (j) {
    case Centralnie:
      return Qt::AlignHCenter;
    case Prawo:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// Font sizes a file may bring that a font cannot take.
int UsablePointSize(int points) { return points < 1 ? 1 : (points > 200 ? 200 : points); }
}  // namespace

bool TCellEdi::Clipboard::HasText() const { return clipboard::HasText(); }
AnsiString TCellEdi::Clipboard::Text(size_t maxChars) const { return clipboard::Text(maxChars); }
void TCellEdi::Clipboard::SetText(const AnsiString& text) { clipboard::SetText(text); }

// LayoutChanged builds the first QFont here, so DrawCell has one before any paint.
TCellEdi::TCellEdi(QWidget* parent) : TGridBase(parent) {
  SetClipboard(&clipboard_);
  AttachState(*this);
  LayoutChanged();
}

TCellEdi::~TCellEdi() { AttachView(nullptr); }

QColor TCellEdi::GridFontColor() const { return ToQColor(Font().Color); }

void TCellEdi::LayoutChanged() {
  // The QFont is built again only when the grid's font differs from the one it was built from;
  // qfontValid_ covers the first call.
  if (qfontValid_ && qfontOf_ == Font()) return;
  const TGridFont& f = Font();
  QFont q(ToQ(f.Name));
  // A font size outside 1..200 is clamped, so 0 gives 1 and 300 gives 200.
  q.setPointSize(UsablePointSize(f.Size));
  q.setBold(f.Bold);
  q.setItalic(f.Italic);
  q.setUnderline(f.Underline);
  q.setStrikeOut(f.StrikeOut);
  qfont_ = q;
  qfontOf_ = f;
  qfontValid_ = true;
}

void TCellEdi::DrawCell(TCanvas& canvas, int col, int row, const QRect& rect, TGridDrawState drawState) {
  canvas.SetFont(qfont_);
  canvas.SetFontColor(GridFontColor());
  // Screen painting uses colour mode 1.
  PaintCell(canvas, col, row, rect, drawState, 1);
}

void TCellEdi::PaintCell(TCanvas& canvas, int gridCol, int gridRow, const QRect& rect,
                         TGridDrawState drawState, int colourMode) {
  // The plan works with edges: a QRect at (10,20) of size 30×15 becomes Left 10, Top 20, Right 40,
  // Bottom 35.
  const TRect r{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
  // The last argument tells the plan whether it draws on the screen rather than a printer.
  const TCellPlan plan = PlanCell(gridCol, gridRow, r, drawState, colourMode, !canvas.IsPrinter());
  if (plan.background) {
    canvas.SetBrushColor(ToQColor(*plan.background));
    canvas.FillRect(rect);
  }
  if (plan.textColor) canvas.SetFontColor(ToQColor(*plan.textColor));
  // Each strip draws its text in its own box and alignment, then a separator across the whole cell
  // height when separatorX is 0 or more.
  for (int i = 0; i < plan.strips; ++i) {
    const TStripBox& box = plan.boxes[size_t(i)];
    const AnsiString& text = plan.content.Text[size_t(i)];
    if (!text.empty())
      canvas.Text(ToQRect(box.text), ToQ(text),
                  AlignFor(plan.content.Just[size_t(i)]) | Qt::AlignTop | Qt::TextShowMnemonic);
    if (box.separatorX >= 0) canvas.Line(box.separatorX, r.Top, box.separatorX, r.Bottom);
  }
  // The handler draws through canvas_, so canvas_ points to this canvas for the call, a printer's
  // included, and the outer one comes back after it; the pen colour it may change is restored; the
  // handler gets data coordinates, one less than the grid's.
  if (plan.markHook) {
    const QColor pen = canvas.PenColor();
    TCanvas* outer = canvas_;
    canvas_ = &canvas;
    OnGrafOczko(*this, gridCol - 1, gridRow - 1, r.Left, r.Top);
    canvas_ = outer;
    canvas.SetPenColor(pen);
  }
  const TTekstOczka& c = plan.content;
  // Only the left and top edges carry borders, drawn black at their own width; pen colour and
  // width come back afterwards.
  if (c.LeftBorder || c.TopBorder) {
    const QColor pen = canvas.PenColor();
    const int width = canvas.PenWidth();
    canvas.SetPenColor(Qt::black);
    if (c.LeftBorder > 0) {
      canvas.SetPenWidth(c.LeftBorder);
      canvas.Line(r.Left, r.Top, r.Left, r.Bottom);
    }
    if (c.TopBorder > 0) {
      canvas.SetPenWidth(c.TopBorder);
      canvas.Line(r.Left, r.Top, r.Right, r.Top);
    }
    canvas.SetPenColor(pen);
    canvas.SetPenWidth(width);
  }
  // Each corner square takes the colour at its own position in kCornerSquareColors, with a white
  // outline 1 wide.
  if (plan.cornerMarks) {
    const QColor pen = canvas.PenColor(), brush = canvas.BrushColor();
    const int width = canvas.PenWidth();
    canvas.SetPenColor(Qt::white);
    canvas.SetPenWidth(1);
    for (size_t i = 0; i < plan.squares.size(); ++i) {
      canvas.SetBrushColor(ToQColor(kCornerSquareColors[i]));
      canvas.Rectangle(ToQRect(plan.squares[i]));
    }
    canvas.SetPenColor(pen);
    canvas.SetBrushColor(brush);
    canvas.SetPenWidth(width);
  }
}

void TCellEdi::HandleKey(unsigned key, TShiftState shift, std::optional<char> typed) {
  TCellEdiModel::HandleKey(key, shift, typed);
}

void TCellEdi::MouseDown(int button, TShiftState shift, int x, int y) {
  TCellEdiModel::MouseDown(button, shift, x, y);
}

void TCellEdi::CursorMoved() { PostCellChange(); }

// The cell-change event runs from the event loop, never inside a paint (its
// handlers open and close windows); the cursor calls of one command (a
// column, then a row) have all happened by then and make one event.
void TCellEdi::PostCellChange() {
  // While one event is pending, further moves add nothing; the handler reads the cell state when
  // it runs.
  if (cellChangePosted_) return;
  cellChangePosted_ = true;
  QTimer::singleShot(0, this, [this] {
    // The flag is cleared first, so a cursor move made by a handler posts a new event.
    cellChangePosted_ = false;
    if (!isVisible()) {
      cellChangeWaitsForShow_ = true;  // as a hidden grid paints nothing, it reports nothing yet
      return;
    }
    GuardEvent([this] { CheckCellChange(); });
  });
}

void TCellEdi::showEvent(QShowEvent* e) {
  TGridBase::showEvent(e);
  // A change held back while hidden is posted again, so it still runs from the event loop and not
  // inside the show.
  if (cellChangeWaitsForShow_) {
    cellChangeWaitsForShow_ = false;
    PostCellChange();
  }
}
