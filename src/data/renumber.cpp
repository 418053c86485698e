// The one place that knows where indexes of each kind are stored. Insertion
// at i raises every v with i <= v < 251; deletion removes i from lists (a slot
// list its last occurrence), sets single fields equal to i to 251 and lowers
// every v with i < v < 251. Values from 251 up are never indexes. The
// automaton's job lists are deliberately left alone.
#include <cstdint>

#include "data/school.h"

namespace {
void RaiseFrom(uint8_t& v, uint8_t i) {
  if (v >= i && v < kNone) ++v;
}

void LowerAfterDelete(uint8_t& v, uint8_t i) {
  if (v == i)
    v = kNone;
  else if (v > i && v < kNone)
    --v;
}

// Every curriculum cell of every subject, the cells past the last class too:
// they are stored and saved like the others.
template <typename F>
void ForEachCell(F f) {
  for (TPrzedm& p : Przedmioty->items)
    for (TOczkoProg& c : p.row.cells) f(c);
}

}  // namespace

void RenumberOnInsert(IndexKind kind, uint8_t i) {
  switch (kind) {
    case IndexKind::Teacher:
      ForEachCell([i](TOczkoProg& c) { RaiseFrom(c.teacher, i); });
      Sale->RenumberOwnersOnInsert(i, IndexKind::Teacher);
      break;
    case IndexKind::Class:
      Przedmioty->InsertClassColumn(i);
      for (TNaucz& t : Nauczle->items) t.dysp.RenumberOnInsert(i);
      for (TPrzedm& p : Przedmioty->items) p.groups.RenumberOnClassInsert(i);
      for (TSala& r : Sale->items) r.dysp.RenumberOnInsert(i);
      Sale->RenumberOwnersOnInsert(i, IndexKind::Class);
      break;
    case IndexKind::Subject:
      for (TPrzedm& p : Przedmioty->items) RaiseFrom(p.splitWith, i);
      for (TOddz& c : Oddzialy->items) c.subjects.RenumberOnInsert(i);
      Sale->RenumberOwnersOnInsert(i, IndexKind::Subject);
      break;
    case IndexKind::Room:
      for (TOddz& c : Oddzialy->items) c.rooms.RenumberOnInsert(i);
      ForEachCell([i](TOczkoProg& c) { RaiseFrom(c.room, i); });
      break;
  }
  BumpDataGeneration();
}

void RenumberOnDelete(IndexKind kind, uint8_t i) {
  switch (kind) {
    case IndexKind::Teacher:
      ForEachCell([i](TOczkoProg& c) { LowerAfterDelete(c.teacher, i); });
      Sale->RenumberOwnersOnDelete(i, IndexKind::Teacher);
      break;
    case IndexKind::Class:
      Przedmioty->DeleteClassColumn(i);
      for (TNaucz& t : Nauczle->items) t.dysp.RenumberOnDelete(i);
      for (TPrzedm& p : Przedmioty->items) {
        p.groups.RenumberOnClassDelete(i);
        p.groups.Normalize();  // groups left with one member go
      }
      for (TSala& r : Sale->items) r.dysp.RenumberOnDelete(i);
      Sale->RenumberOwnersOnDelete(i, IndexKind::Class);
      break;
    case IndexKind::Subject:
      for (TPrzedm& p : Przedmioty->items) LowerAfterDelete(p.splitWith, i);
      for (TOddz& c : Oddzialy->items) c.subjects.RenumberOnDelete(i);
      Sale->RenumberOwnersOnDelete(i, IndexKind::Subject);
      break;
    case IndexKind::Room:
      for (TOddz& c : Oddzialy->items) c.rooms.RenumberOnDelete(i);
      ForEachCell([i](TOczkoProg& c) { LowerAfterDelete(c.room, i); });
      break;
  }
  BumpDataGeneration();
}
