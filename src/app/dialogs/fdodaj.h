// The how-many dialog "Dodaj": how many records to add to a list that holds
// countSoFar of at most maximum. Shared by the data windows and the
// automaton's job list, so it sits below both in the libraries.
#pragma once
#include <QDialog>
#include <cstdint>

#include "platform/owned.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;

class Tffdodaj : public QDialog {
  Q_OBJECT

 public:
  explicit Tffdodaj(QWidget* parent = nullptr);

  QFrame* Panel1;
  QToolButton* SpeedButton1;  // "Zamknij": takes the typed number
  QLabel* Label1;             // "Dotychczas:"
  QLabel* Label2;             // the count so far
  QFrame* Bevel1;
  QLabel* Label3;    // "Ile dodać?"
  QLineEdit* Edit1;  // at most 3 characters

  int32_t countSoFar = 0;
  int32_t maximum = 1;
  int32_t result = 1;

  // Shows the dialog modally; the number to add, clamped to
  // 0 ... maximum - countSoFar when typed, 0 on Esc, the default when the
  // window's close box closed it.
  int AskHowMany(int countSoFar, int maximum, int def);
  // The same fields, labels and edit, without showing the dialog.
  void SetValues(int countSoFar, int maximum, int def);

  void SpeedButton1Click();

 protected:
  // Enter takes the number and Esc gives 0, before QDialog turns Esc into
  // the same reject() as the close box, which keeps the default.
  void keyPressEvent(QKeyEvent* event) override;
};

extern TOwned<Tffdodaj> ffdodaj;
