// The pattern the teachers, classes and rooms windows share: one record per
// grid row, typing through MiniEdi, copy and paste, the colour of the
// selected rows, "Dodaj" before the cursor row, "Skasuj", and on closing the
// report of the window's kind of data to the main window. Each window gives
// its list, its columns and the actions of its own columns.
#pragma once
#include <QWidget>
#include <cstdint>

#include "data/notify.h"
#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "grid/keys.h"

class QFrame;
class QToolButton;
class TCellEdi;
class TColorPicker;

// What a window is, as designed.
struct TDataWindowDesign {
  const char* objectName;
  const char* caption;  // UTF-8
  int helpContext;
  QRect bounds;  // the design size at its place
  int columns, headerWidth, headerHeight, columnWidth, rowHeight;
  TChange kind;      // the data kind reported on closing
  int emptyError;    // the message for a key on an empty list
  int closeButtonX;  // "Zamknij" stands at (x, 8)
};

class TDataListWindow : public QWidget {
  Q_OBJECT

 public:
  ~TDataListWindow() override;

  QFrame* P_gorny;
  QToolButton* SpeedButton1;  // "Dodaj"
  QToolButton* SpeedButton2;  // "Skasuj"
  QToolButton* SpeedButton3;  // "Wydrukuj"
  QToolButton* SpeedButton4;  // "Zamknij"
  TColorPicker* ColorGrid1;
  TCellEdi* CellEdi1;
  int HelpContext;

  // The list's records; an empty list still shows one row.
  virtual uint32_t Count() const = 0;

  // The handlers of the pattern, by the grid's events and the buttons.
  void FormShow();
  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1OczkoToClipboard(int x, int y, AnsiString& text) const;
  void CellEdi1ClipboardToOczko(int x, int y, AnsiString& text);
  void CellEdi1AkcjaEdit(int x, int y, char& key, int button);
  void ColorGrid1Click();
  void SpeedButton1Click();  // "Dodaj"
  void SpeedButton2Click();  // "Skasuj"
  void SpeedButton3Click();  // "Wydrukuj"
  void SpeedButton4Click();  // "Zamknij"

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

  // The grid's data-cell colour, against which the plan's colour rules compare.
  TColor CellColour() const;

 protected:
  explicit TDataListWindow(const TDataWindowDesign& design, QWidget* parent = nullptr);

  // A column's header and record y's text in it.
  virtual const char* Header(int x) const = 0;
  virtual AnsiString Text(int x, int y) const = 0;
  virtual TColor RowColour(int y) const = 0;
  virtual void SetRowColour(int y, TColor colour) = 0;
  // The name column x of record y types into, with its typing limit; null
  // for the other columns.
  virtual AnsiString* TypedText(int x, int y, int& maxLength) = 0;
  // A typed key or a press on another column of a record.
  virtual void ColumnAction(int x, int y, char& key, int button) = 0;
  virtual void Insert(uint32_t i) = 0;
  virtual void Delete(uint32_t i) = 0;
  // The teachers window marks a paste into any column of a record.
  virtual bool PasteMarksEveryColumn() const { return false; }
  // The subjects window: Enter types a line break into a name.
  virtual bool NameTakesLineBreaks() const { return false; }
  // Whether column x shows the record's colour; the others keep the grid's.
  virtual bool TakesRowColour(int) const { return true; }

  const TDataWindowDesign& Design() const { return design_; }
  // A panel under the grid (the rooms window's hint).
  void AddBottomPanel(QWidget* panel);

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDataWindowDesign design_;
  TSubscription changes_;
  // The grid has one row per record, at least one.
  void FitRows();
  void FormClose();
  // Another window or a load changed the data.
  void DataChangedElsewhere(TChange change);
  bool editing_ = false;  // this window's own edit is running
};
