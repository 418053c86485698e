// The teacher timetable "Plan nauczycieli": one column per teacher, one row
// per lesson slot, each cell with the classes the teacher teaches there and
// the sign of the teacher's entry ban.
#pragma once
#include "plan/ftimetable.h"
#include "platform/owned.h"

class Tffplannaucz : public TTimetableWindow {
  Q_OBJECT

 public:
  explicit Tffplannaucz(QWidget* parent = nullptr);

  QLabel* Label1;  // as designed, behind the grid

  // Opens or refreshes the window at slot m and teacher t (Tffplan::SyncAuxiliaryWindows).
  void ShowForTeacher(uint32_t m, uint8_t t) { ShowForResource(m, t); }
  // The teacher's cell with the plan window's display options.
  static void TeacherCellText(TTekstOczka& cell, uint8_t t, uint32_t m);
  void CellEdi1GrafOczko(int x, int y, int x0, int y0);

 protected:
  uint32_t ResourceCount() const override;
  const AnsiString& ResourceName(uint8_t r) const override;
  TColor ResourceColour(uint8_t r) const override;
  const TDysp& ResourceDysp(uint8_t r) const override;
  void ResourceCellText(TTekstOczka& cell, uint8_t r, uint32_t m) const override {
    TeacherCellText(cell, r, m);
  }
};

extern TOwned<Tffplannaucz> ffplannaucz;
