// The font dialog: name, size (6 to 20 points for the grids, another range
// where a window asks for one), bold, italic, underline, strike-out and one
// of the 16 colours, with an Apply button that hands the chosen font over
// while the dialog stays open.
#pragma once
#include <QDialog>
#include <functional>

#include "grid/celledi_model.h"

class QCheckBox;
class QFontComboBox;
class QPushButton;
class QSpinBox;
class TColorPicker;

class TGridFontDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinSize = 6;
  static constexpr int kMaxSize = 20;

  explicit TGridFontDialog(QWidget* parent = nullptr, int minSize = kMinSize, int maxSize = kMaxSize);

  // Shows the font; what the user leaves untouched comes back as it was
  // (a name this system has no font for, a size outside the dialog's range).
  void SetGridFont(const TGridFont& f);
  TGridFont GridFont() const;
  // Modal; true when closed with OK.
  bool Execute();

  std::function<void(const TGridFont&)> OnApply;

  QFontComboBox* Family;
  QSpinBox* Size;
  QCheckBox *Bold, *Italic, *Underline, *StrikeOut;
  TColorPicker* Colour;
  QPushButton *OkButton, *CancelButton, *ApplyButton;

 private:
  TGridFont initial_;
  QString initialFamily_;
  int initialSize_ = 0;
  int initialColour_ = -1;
};
