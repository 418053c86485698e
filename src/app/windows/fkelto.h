// The contact window (caption " "): the maker's logo, street address,
// telephone number and web address, shown modally by "&Kelto"; a click on
// the address asks the desktop to open it in the user's browser.
#pragma once
#include <QDialog>

#include "platform/owned.h"

class QLabel;

class Tffkelto : public QDialog {
  Q_OBJECT

 public:
  explicit Tffkelto(QWidget* parent = nullptr);
  ~Tffkelto() override;

  QLabel* Image1;  // the logo
  QLabel* Label1;  // the web address
  QLabel* Label2;  // the street address
  QLabel* Label3;  // the telephone number

  int Execute();
  // The request goes out; whether a browser came is not checked.
  void Label1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TOwned<Tffkelto> ffkelto;
