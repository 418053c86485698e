// The manual choice among the candidates of one cell, as the engine sees it:
// it hands over the list and gets back a row and a room row, or a cancel. The
// variant choice windows implement it; tests stand in with a scripted one.
#pragma once
#include <cstdint>

class TListaWariantow;

struct TVariantChoice {
  bool cancelled = true;
  int32_t row = -1;      // a candidate of the list, in its order when Choose returns
  int32_t roomRow = -1;  // a room of that candidate; read only when rooms are wanted
};

class IVariantChooser {
 public:
  virtual ~IVariantChooser() = default;
  // Called with at least one candidate, sorted best first (rooms too), the
  // candidates that cannot be applied at score -1. The chooser may sort the
  // list again; it must not add or drop candidates. A choice for which
  // TListaWariantow::IsChoiceValid does not hold is taken as nothing chosen.
  virtual TVariantChoice Choose(TListaWariantow& list) = 0;
};
