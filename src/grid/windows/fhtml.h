// The web page window ("Tworzenie strony internetowej"): the page title, the
// text before the table, the fonts and colours of the page, the header cells
// and the data cells, widths, spacing, borders and the grid's own colours;
// "Utwórz plik HTML" writes the bound grid's page. The settings travel in the
// data file; the title and the text do not.
#pragma once
#include <QDialog>
#include <QString>

#include "data/trailer.h"
#include "platform/owned.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TCellEdi;
class TColorPicker;
class TGridFontDialog;

class Tffhtml : public QDialog {
  Q_OBJECT
 public:
  explicit Tffhtml(QWidget* parent = nullptr);

  // Binds the grid and shows the window modally; an empty title or text
  // keeps the one the user left last time.
  void ShowForGrid(TCellEdi* grid, const QString& title, const QString& text);

  // The settings record: reading applies the place, the three samples, the
  // spin values and the check boxes.
  void LoadSettings(const THtmlSettings& s);
  void SaveSettings(THtmlSettings& s) const;

  // The whole page of the bound grid as it would be written now.
  AnsiString PageText();

  TCellEdi* Grid = nullptr;  // not owned; bound by each ShowForGrid
  QString FileName;          // SaveDialog1's file

  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
  QLineEdit* ftyt_strony;
  QPlainTextEdit* fkomentarz;
  TColorPicker *fkolor_strony, *fkolor_oczek, *fkolor_naglowkow;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
  TGridFontDialog *ffont_strony, *ffont_oczka, *ffont_naglowka;
  QSpinBox *fszer_naglowka, *fszer_oczka, *fgrubosc;
  QCheckBox *CheckBox1, *CheckBox2;
  QFrame *Bevel1, *Bevel2;

  void Button1Click();
  void Button5Click();
  void Button2Click();
  void fkolor_stronyClick();
  void fkolor_oczekClick();
  void fkolor_naglowkowClick();
  void CheckBox1Click();
  void Button3Click();
  void Button4Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // Each sample as the data file streams it (so a record read comes back
  // whole), and its label showing it.
  void ShowSamples();
  bool RunFontDialog(TGridFontDialog& dialog, TStreamedComponent& sample);
  QString RunSaveDialog();

  TStreamedComponent page_, header_, cell_;  // Label5, Label3, Label2
};

extern TOwned<Tffhtml> ffhtml;
