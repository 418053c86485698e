// The print dialog ("Drukowanie"): title, size, page range, selection only,
// headers, colouring and whether the sheet is ejected after this table. Every
// table window prints through PrintGrid; tables share one sheet while the
// eject option is off, since the job stays open between them.
#pragma once
#include <QDialog>

#include "data/text.h"
#include "grid/print.h"
#include "grid/windows/printer.h"
#include "platform/owned.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TCellEdi;

class Tffdruk : public QDialog {
  Q_OBJECT
 public:
  explicit Tffdruk(QWidget* parent = nullptr);
  ~Tffdruk() override;

  // The one entry point: counts the grid's pages and shows the dialog
  // modally. A failure while counting shows "Wydruk się nie powiódł..."
  // and the dialog does not open.
  void PrintGrid(TCellEdi* grid, const AnsiString& title);
  // The main window's "Ustawienia drukarki": ends an open job keeping its
  // pages (the printer must not change under it), then the printer set-up.
  void PrinterSetup();
  // At exit: a job still open ends, its pages kept.
  void EndOpenJob();

  int PagePos() const { return session_.PagePos; }
  TQtPrinter& SharedPrinter() { return printer_; }

  TCellEdi* Grid = nullptr;

  QLabel *Panel_gorny, *Label6;
  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label5;
  QSpinBox* SpinEdit3;
  QCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
  QLabel *Label2, *Label3, *Label4;
  QSpinBox *SpinEdit1, *SpinEdit2;
  QGroupBox* RadioGroup1;
  QRadioButton* RadioButtons[3];
  QCheckBox* CheckBox4;
  QLabel* Panel4;
  QPushButton *Button3, *Button1, *Button2;

  void CountPages();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void SpinEdit3Change();

 public Q_SLOTS:
  void reject() override;  // "Anuluj", Esc and the close box: the open job is aborted

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  int ColourMode() const;
  // Counts, or shows the failure; false then.
  bool CountOrReport();
  void RunPrinterSetup();
  // The PDF file a job would write: the one chosen last, else one beside the
  // open school's file and named after it.
  QString PdfFileByTheSchool() const;
  // A PDF job asks for its file when it starts; false when none was chosen.
  bool ChooseFile();

  TQtPrinter printer_;
  TPrintSession session_;
  QButtonGroup* colours_ = nullptr;
  QString chosenFile_;  // the PDF file the file dialog gave last
};

extern TOwned<Tffdruk> ffdruk;

// What every window's print command calls.
void PrintGrid(TCellEdi& grid, const AnsiString& title);
