// The candidate placements of one timetable cell (variants) with the rooms of
// each, their reason codes, warning bits and scores, their orders and the
// choice among them: automatic by the best total, or by hand through the
// chooser. One list serves the whole engine (ListaWariantow).
#pragma once
#include <cstdint>
#include <vector>

#include "data/limits.h"
#include "data/text.h"
#include "engine/plopcje.h"

class IVariantChooser;

// Why a candidate or a room was rejected: the index of the plan options'
// signal for it, whose caption is the message shown (VariantCodeCaption).
enum VariantCode : int32_t {
  vcNauczZakaz = 0,        // the teacher is banned at a slot of the block
  vcOddzZakaz = 1,         // the class is banned there
  vcPrzedmPozaProg = 2,    // the subject has no hours in the class
  vcProgZrealiz = 3,       // all its hours are placed
  vcOkienkoOddzWpis = 4,   // an inserted class gains a gap
  vcOkienkoOddzKas = 5,    // a class losing a lesson gains a gap
  vcOkienkoNauczWpis = 6,  // an inserted teacher exceeds the gap limit
  vcOkienkoNauczKas = 7,   // a teacher losing a lesson exceeds it
  vcNoWsadNaucz = 8,       // the teacher is outside the scope
  vcNoWsadPrzedm = 9,      // the subject is outside the scope
  vcNoWsadZespBlok = 10,   // the group or block reaches outside the scope
  vcNoPrzedmDziel = 11,    // reported by no check
  vcBlokada = 12,          // a cell involved is locked
  vcSalaZakaz = 13,        // room: banned at a slot
  vcSalaNiedost = 14,      // room: occupied at a slot
  vcNoSalaDlaNaucz = 15,   // room: does not admit the teacher
  vcNoSalaDlaOddz = 16,    // room: does not admit the class
  vcNoSalaDlaPrzedm = 17,  // room: does not admit the subject
  vcNoWsadSala = 18,       // room: outside the scope
  vcNoSalaZPrzydz = 19,    // room: the assignment names another room
  vcRezerwa1 = 20,         // 20..26: reserve signals, reported by no check
  vcAccepted = 100,
};
static_assert(vcAccepted == kVariantAccepted);
static_assert(vcRezerwa1 + 7 == kVariantCodeCount);

// The warning bits of an accepted candidate.
enum VariantFlag : uint8_t {
  vfPrzebudowa = 1,        // displaces a lesson of another class, or more than one lesson
  vfPrzedmWDniu = 2,       // the subject already has a lesson in the class that day
  vfNieLaczyc = 4,         // the lesson would share a cell with another subject
  vfDopchnij = 8,          // the split partner stands alone elsewhere
  vfDuzoLekcjiOddz = 16,   // a class's day would exceed its ceiling
  vfDuzoGodzinNaucz = 32,  // a teacher's day would exceed its ceiling
  vfOkienkoOddz = 64,      // a class gains a gap while gaps are allowed
};
constexpr int kVariantFlagCount = 7;
// The legend label of one bit (CP1250); empty for anything but a single bit above.
AnsiString VariantFlagCaption(uint8_t bit);

// One room for a candidate.
struct TPozycjaMenuSal {
  uint8_t room = kNone;
  uint8_t flag = 0;  // 0 as the engine produces it
  int32_t code = vcAccepted;
  int32_t score = -1;  // -1 for a rejection
};

// One candidate placement.
struct TPozycjaMenuPrzedm {
  uint32_t slot = kNoSlot;  // first slot of the block; kNoSlot: the subject as a whole
  uint8_t cls = kNone;
  uint8_t subject = kNone;
  uint8_t block = kNone;  // block length
  uint8_t flags = 0;      // VariantFlag bits
  int32_t code = vcAccepted;
  int32_t score = -1;  // "Moc": higher is better; -1 for a rejection
  uint8_t usable = 0;  // can be applied without a further choice
  std::vector<TPozycjaMenuSal> rooms;
  uint8_t written = 0;  // lesson positions the transaction writes
  uint8_t removed = 0;  // lessons it displaces

  uint32_t RoomCount() const { return uint32_t(rooms.size()); }
};

// The orders of the choice windows' columns. Candidates: 0 day, 1 hour (a
// candidate without a slot counts as day 0, hour 0), 2 class, 3 subject,
// 4 teacher of (class, subject), 5 block, 6 score ascending, 7 score
// descending; rooms: 0 room, 1 score ascending, 2 score descending. Any other
// mode compares equal. Equal keys put the higher score first.
bool VariantBefore(const TPozycjaMenuPrzedm& a, const TPozycjaMenuPrzedm& b, int32_t mode);
bool RoomBefore(const TPozycjaMenuSal& a, const TPozycjaMenuSal& b, int32_t mode);

// Options are read from PlanSettings.options while the list is filled and a
// choice is made: SzczegWOczku (manual choice, rejected candidates listed by
// their signals; read through PlanSettings.ManualChoice, which an automatic
// run overrides), WpisujSale (rooms wanted) and BezKasu.
class TListaWariantow {
 public:
  uint8_t strict = 0;       // drop every candidate carrying a flag
  uint8_t stopAtFirst = 0;  // accept nothing more once a usable candidate exists
  uint8_t found = 0;        // a usable candidate has been added
  int32_t variantSort = 0;
  int32_t roomSort = 0;
  int32_t cancelled = 0;  // set when the user cancels a manual choice
  std::vector<TPozycjaMenuPrzedm> variants;

  uint32_t Count() const { return uint32_t(variants.size()); }

  // Stores both flags, clears found and empties the list; once per visited cell.
  void Reset(uint8_t strictFlag, uint8_t stopAtFirstFlag);

  // An accepted candidate (code 100, score 0 or more) is stored with score 0
  // when flagged and at least 1 when not; a rejected one only in manual mode
  // and when its signal is on. Answers whether it was added.
  bool AddVariant(int32_t score, uint32_t slot, uint8_t cls, uint8_t subject, uint8_t block, int32_t code,
                  uint8_t flags, uint8_t written, uint8_t removed);
  // Adds a room to the last candidate; nothing with an empty list.
  void AddRoomVariant(int32_t score, uint8_t room, int32_t code, uint8_t flag);
  // AddRoomVariant for each of n rooms in turn (their room, score, code and
  // flag), without a call per room.
  void AddRoomVariants(const TPozycjaMenuSal* rooms, uint32_t n);

  // Unless forced, nothing (false) when the mode is the current one or a
  // column that does not sort (6 and 8 for candidates, 1 for rooms).
  // Stable: equal entries keep their generation order on every platform.
  bool SortVariants(int32_t mode, bool force);
  bool SortRooms(int32_t mode, bool force);

  // -2 cancelled, -1 nothing chosen, else the chosen candidate's own score.
  // Automatic: the best score plus best room score, the earliest on a tie;
  // manual: through the chooser (none installed counts as a cancel). The room
  // is 251 when rooms are not wanted.
  int32_t ChooseBest(uint32_t& slot, uint8_t& cls, uint8_t& subject, uint8_t& room, uint8_t& block,
                     uint8_t& flags);

  // Whether the row (and, when rooms are wanted, the room row) may be applied.
  // Rows are indexes into the list; a negative row is never valid (the
  // windows pass their cursor rows).
  bool IsChoiceValid(int32_t row, int32_t roomRow) const;

  // The manual choice; not owned. Null: no manual choice can be made.
  void SetChooser(IVariantChooser* chooser) { chooser_ = chooser; }
  IVariantChooser* Chooser() const { return chooser_; }

 private:
  IVariantChooser* chooser_ = nullptr;
  // The room lists of the cell before, emptied, for the next cell's
  // candidates: a batch fills the list once per cell.
  std::vector<std::vector<TPozycjaMenuSal>> spareRooms_;
  std::vector<TPozycjaMenuSal> sortScratch_;
  void Append(TPozycjaMenuPrzedm&& v);  // with a spare room list
};

extern TListaWariantow ListaWariantow;
