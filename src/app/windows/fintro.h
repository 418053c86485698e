// The information window " Info": an RTF file (the program's information
// file) read by our own reader into a read-only view that fills almost the
// whole screen, shown modally once per run on the main window's first
// activation and on every "&Info". A file that cannot be read shows nothing.
#pragma once
#include <QDialog>
#include <cstdint>

#include "data/colours.h"
#include "data/rtf.h"
#include "platform/owned.h"

class QCheckBox;
class QFrame;
class QTextBrowser;
class QToolButton;
class TStream;

class Tffintro : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPanelHeight = 41;
  static constexpr int kMargin = 10;

  explicit Tffintro(QWidget* parent = nullptr);
  ~Tffintro() override;

  QFrame* Panel1;
  QCheckBox* CheckBox1;       // "Więcej nie pokazuj ..."
  QToolButton* SpeedButton1;  // "Zamknij"
  QTextBrowser* RichEdit1;

  // Cleared by the first showing that succeeds.
  uint8_t notYetShown = 1;

  // Shows the file modally unless onceOnly finds it shown already or, without
  // force, the check box says not to; a file that cannot be read leaves the
  // window unshown and nothing reported.
  void ShowFile(const QString& fileName, bool force, bool checkBoxVisible, bool onceOnly, TColor colour);
  // The check box as one byte: 1 checked, 0 not; any other value reads as checked.
  void LoadSettings(TStream& s);
  void SaveSettings(TStream& s) const;

  void FormKeyDown(int key);
  void SpeedButton1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fill(const TRtfDocument& doc);
  // The panel across the inner area, the text within its margin below it.
  void Arrange();
};

extern TOwned<Tffintro> ffintro;
