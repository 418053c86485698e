/*
 * A modal font chooser that a caller fills with SetGridFont, runs with Execute and reads back with
 * GridFont. SetGridFont keeps the font it was given, together with the family, size and colour
 * index that the widgets actually ended up showing. GridFont starts from that kept font and
 * replaces the name, size or colour only where a widget now differs from what it first showed. A
 * name the combo box could not match, a size the spin box clamped, or a colour outside the palette
 * therefore comes back unchanged. The four effect flags are always read from their boxes. Apply
 * hands the current choice to OnApply and leaves the dialog open.
 */
#include "grid/windows/fontdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "grid/palette.h"
#include "platform/colorpicker.h"
#include "platform/gridbase.h"
#include "platform/modal.h"
#include "platform/qtext.h"

TGridFontDialog::TGridFontDialog(QWidget* parent, int minSize, int maxSize) : QDialog(parent) {
  setWindowTitle(ToQ(PL("Czcionka")));
  Family = new QFontComboBox(this);
  Size = new QSpinBox(this);
  Size->setRange(minSize, maxSize);
  Bold = new QCheckBox(ToQ(PL("Pogrubiona")), this);
  Italic = new QCheckBox(ToQ(PL("Kursywa")), this);
  Underline = new QCheckBox(ToQ(PL("Podkreślenie")), this);
  StrikeOut = new QCheckBox(ToQ(PL("Przekreślenie")), this);
  Colour = new TColorPicker(this, 8);
  Colour->setMinimumSize(160, 40);
  OkButton = new QPushButton(ToQ(PL("OK")), this);
  CancelButton = new QPushButton(ToQ(PL("Anuluj")), this);
  ApplyButton = new QPushButton(ToQ(PL("Zastosuj")), this);
  OkButton->setDefault(true);

  auto* form = new QFormLayout;
  form->addRow(ToQ(PL("Czcionka:")), Family);
  form->addRow(ToQ(PL("Rozmiar:")), Size);
  auto* effects = new QHBoxLayout;
  for (QCheckBox* b : {Bold, Italic, Underline, StrikeOut}) effects->addWidget(b);
  form->addRow(effects);
  form->addRow(ToQ(PL("Kolor:")), Colour);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {OkButton, CancelButton, ApplyButton}) buttons->addWidget(b);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(buttons);

  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ApplyButton, &QPushButton::clicked, this, [this] {
    // Apply sends the font as GridFont would build it at this moment; with no OnApply set, the
    // press does nothing.
    if (OnApply) GuardEvent([this] { OnApply(GridFont()); });
  });
}

void TGridFontDialog::SetGridFont(const TGridFont& f) {
  initial_ = f;
  // With these blocked, filling the family and size boxes emits no change signals.
  const QSignalBlocker b1(Family), b2(Size);
  Family->setCurrentFont(QFont(ToQ(f.Name)));
  // The box's own family is stored rather than f.Name, because for a name it lacks the combo box
  // shows another family; if the user leaves it alone, GridFont keeps f.Name.
  initialFamily_ = Family->currentFont().family();
  Size->setValue(f.Size);  // held to the dialog's range by the box
  initialSize_ = Size->value();
  Bold->setChecked(f.Bold);
  Italic->setChecked(f.Italic);
  Underline->setChecked(f.Underline);
  StrikeOut->setChecked(f.StrikeOut);
  // A colour that is not in the palette gives a negative index, and the picker then shows entry 0.
  initialColour_ = TPaletteColor::FromColor(f.Color).Index;
  Colour->SetForegroundIndex(initialColour_ >= 0 ? initialColour_ : 0);
}

TGridFont TGridFontDialog::GridFont() const {
  TGridFont f = initial_;
  if (Family->currentFont().family() != initialFamily_) f.Name = FromQ(Family->currentFont().family());
  if (Size->value() != initialSize_) f.Size = Size->value();
  f.Bold = Bold->isChecked();
  f.Italic = Italic->isChecked();
  f.Underline = Underline->isChecked();
  f.StrikeOut = StrikeOut->isChecked();
  // Example: for a colour outside the palette, initialColour_ is negative and the picker shows 0.
  // If 0 is left chosen, f.Color is kept; if 3 is picked, the colour becomes kPalette[3].
  if (Colour->ForegroundIndex() != initialColour_ && !(initialColour_ < 0 && Colour->ForegroundIndex() == 0))
    f.Color = kPalette[size_t(Colour->ForegroundIndex())];
  return f;
}

bool TGridFontDialog::Execute() { return modal::Exec(*this) == QDialog::Accepted; }
