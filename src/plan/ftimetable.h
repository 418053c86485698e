// What the teacher and room timetables share: one column per resource (a
// teacher or a room), one row per lesson slot, the cells built by the
// toolkit-free functions of plan/ttcells.h with the plan window's display
// options, the press that moves the plan cursor to a lesson's class, "Ukryj",
// Esc, the colour picker and the layout record. Each twin gives its own form
// (borders, key preview, components) and its resource list.
#pragma once
#include <QWidget>
#include <cstdint>

#include "data/notify.h"
#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "grid/keys.h"
#include "plan/ttcells.h"

class QFrame;
class QLabel;
class QToolButton;
class TCellEdi;
class TColorPicker;
class TDysp;

// How a twin is designed.
struct TTimetableDesign {
  const char* objectName;
  const char* caption;       // UTF-8
  const char* panelCaption;  // right-justified on the tool panel
  int helpContext;
  QRect bounds;
  Qt::WindowFlags flags;
  TrailerWindow dataWindow;  // the resources' data window, for the header colours
  IndexKind noteKind;        // the retouch notes' kind: teachers' or rooms'
  const char* pageText;      // UTF-8: the published page's text before the table
};

class TTimetableWindow : public QWidget {
  Q_OBJECT

 public:
  ~TTimetableWindow() override;

  QFrame* Panel1;
  QLabel* Panel1Caption;
  QToolButton* SpeedButton1;  // "Drukuj"
  QToolButton* SpeedButton3;  // "Publikuj w Internecie"
  QToolButton* SpeedButton4;  // "Retusz oczka"
  QToolButton* SpeedButton2;  // "Ukryj"
  TColorPicker* ColorGrid1;
  TCellEdi* CellEdi1;
  int HelpContext;

  // ---- data cells: column 0 the slot labels, row 0 the resource headers
  static int ColumnOfResource(int r) { return r + 1; }
  static int RowOfSlot(int m) { return m + 1; }
  static int ResourceOfColumn(int x) { return x - 1; }
  static int SlotOfRow(int y) { return y - 1; }

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

  // The grid's events.
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const;
  void CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState shift);
  void ColorGrid1Click();
  void SpeedButton1Click();  // print
  void SpeedButton3Click();  // the web page
  void SpeedButton4Click();  // retouch note of the cursor cell
  void SpeedButton2Click();  // "Ukryj"

 protected:
  explicit TTimetableWindow(const TTimetableDesign& design, QWidget* parent = nullptr);

  // Opens or refreshes the window at slot m and resource r; an index outside
  // the period or the list leaves that cursor coordinate where it is.
  void ShowForResource(uint32_t m, uint8_t r);

  virtual uint32_t ResourceCount() const = 0;
  virtual const AnsiString& ResourceName(uint8_t r) const = 0;
  virtual TColor ResourceColour(uint8_t r) const = 0;
  // The resource's slot records: the classes it has at each slot.
  virtual const TDysp& ResourceDysp(uint8_t r) const = 0;
  virtual void ResourceCellText(TTekstOczka& cell, uint8_t r, uint32_t m) const = 0;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TTimetableDesign design_;
  TSubscription changes_;
  bool editing_ = false;  // this window's own edit is running

  // The counts follow the data: one column a resource, one row a slot.
  void FitGrid();
  void DataChangedElsewhere(TChange change);
};

// The plan window's "Co widać?" ticks as the cells take them; all ticked and
// no colours while there is no plan window.
TTimetableView PlanView();
