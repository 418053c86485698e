// The room timetable "Plan izb lekcyjnych": one column per room, one row per
// lesson slot, each cell with the classes that have a lesson in the room there.
#pragma once
#include "plan/ftimetable.h"
#include "platform/owned.h"

class Tffplansal : public TTimetableWindow {
  Q_OBJECT

 public:
  explicit Tffplansal(QWidget* parent = nullptr);

  // Opens or refreshes the window at slot m and room r (Tffplan::SyncAuxiliaryWindows).
  void ShowForRoom(uint32_t m, uint8_t r) { ShowForResource(m, r); }
  // The room's cell with the plan window's display options.
  static void RoomCellText(TTekstOczka& cell, uint8_t r, uint32_t m);

 protected:
  uint32_t ResourceCount() const override;
  const AnsiString& ResourceName(uint8_t r) const override;
  TColor ResourceColour(uint8_t r) const override;
  const TDysp& ResourceDysp(uint8_t r) const override;
  void ResourceCellText(TTekstOczka& cell, uint8_t r, uint32_t m) const override { RoomCellText(cell, r, m); }
};

extern TOwned<Tffplansal> ffplansal;
