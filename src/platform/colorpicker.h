// The 16-colour picker the colour grids of the windows use: the palette in
// its fixed order, a left press chooses the foreground colour, a right press
// the background colour; OnClick follows either.
#pragma once
#include <QWidget>
#include <functional>

class TColorPicker : public QWidget {
  Q_OBJECT
 public:
  // columns x rows must hold the 16 colours: 4 x 4 or 8 x 2 as the windows lay them out.
  explicit TColorPicker(QWidget* parent = nullptr, int columns = 4);

  int ForegroundIndex() const { return foreground_; }
  int BackgroundIndex() const { return background_; }
  void SetForegroundIndex(int i);
  void SetBackgroundIndex(int i);
  // The palette index under a point, -1 when none.
  int IndexAt(const QPoint& p) const;
  QRect CellRect(int index) const;

  std::function<void()> OnClick;
  // Off: a right press chooses nothing (and OnClick does not follow it).
  void SetBackgroundSelection(bool on) { backgroundSelection_ = on; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  int columns_, rows_;
  int foreground_ = 0;
  int background_ = 15;
  bool backgroundSelection_ = true;
};
