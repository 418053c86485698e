// A fresh school, a fresh engine, the plan options as a new window has them
// and an empty variant list without a chooser, for every engine test that
// uses the program's globals (Plan, PlanSettings, ListaWariantow).
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/iterator.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "engine/warianty.h"
#include "support/school_fixture.h"

// SchoolTest's reset covers the engine's globals too.
using EngineTest = SchoolTest;

// A rejected candidate as the checks report it.
struct Rejection {
  uint32_t slot;
  uint8_t cls, subject, block;
  int32_t code;
  uint8_t written, removed;
  bool operator==(const Rejection&) const = default;
};

inline std::vector<Rejection> Rejections() {
  std::vector<Rejection> out;
  for (const TPozycjaMenuPrzedm& v : ListaWariantow.variants)
    if (v.code != vcAccepted)
      out.push_back({v.slot, v.cls, v.subject, v.block, v.code, v.written, v.removed});
  return out;
}

inline void PrintTo(const Rejection& r, std::ostream* os) {
  *os << "{slot " << r.slot << " class " << int(r.cls) << " subject " << int(r.subject) << " block "
      << int(r.block) << " code " << r.code << " W/K " << int(r.written) << '/' << int(r.removed) << '}';
}

inline void PrintTo(const TPlanIteratorPoz& p, std::ostream* os) {
  *os << '(' << int(p.cls) << ',' << int(p.position) << ',' << int(p.offset) << ')';
}

inline void PrintTo(const TPozycjaMenuSal& r, std::ostream* os) {
  *os << "{room " << int(r.room) << " code " << r.code << " score " << r.score << '}';
}
