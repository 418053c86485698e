// Connects a window's handlers to its grid's events once, so every window
// binds the same way: BindGrid(*CellEdi1, *this).Oczko(&W::CellEdi1Oczko)...
// Each handler is a member of the window taking the event's arguments
// without the sender (a handler that needs fewer arguments still takes
// them all, unnamed). The grid options dialog on the corner is one call.
#pragma once
#include "grid/windows/celledi.h"
#include "grid/windows/fopcje.h"

template <typename W>
class TGridBinding {
 public:
  TGridBinding(TCellEdi& grid, W& window) : grid_(grid), w_(window) {}

  template <typename F>
  TGridBinding& Oczko(F f) {
    grid_.OnOczko = [w = &w_, f](TCellEdiModel&, int x, int y, TTekstOczka& c) { (w->*f)(x, y, c); };
    return *this;
  }
  template <typename F>
  TGridBinding& LeftInfo(F f) {
    grid_.OnLeftInfo = [w = &w_, f](TCellEdiModel&, int poz, TTekstOczka& c) { (w->*f)(poz, c); };
    return *this;
  }
  template <typename F>
  TGridBinding& TopInfo(F f) {
    grid_.OnTopInfo = [w = &w_, f](TCellEdiModel&, int poz, TTekstOczka& c) { (w->*f)(poz, c); };
    return *this;
  }
  template <typename F>
  TGridBinding& GrafOczko(F f) {
    grid_.OnGrafOczko = [w = &w_, f](TCellEdiModel&, int x, int y, int x0, int y0) { (w->*f)(x, y, x0, y0); };
    return *this;
  }
  template <typename F>
  TGridBinding& OczkoToClipboard(F f) {
    grid_.OnOczkoToClipboard = [w = &w_, f](TCellEdiModel&, int x, int y, AnsiString& t) {
      (w->*f)(x, y, t);
    };
    return *this;
  }
  template <typename F>
  TGridBinding& ClipboardToOczko(F f) {
    grid_.OnClipboardToOczko = [w = &w_, f](TCellEdiModel&, int x, int y, AnsiString& t) { (w->*f)(x, y, t); };
    return *this;
  }
  template <typename F>
  TGridBinding& AkcjaEdit(F f) {
    grid_.OnAkcjaEdit = [w = &w_, f](TCellEdiModel&, int x, int y, char& key, int button) {
      (w->*f)(x, y, key, button);
    };
    return *this;
  }
  template <typename F>
  TGridBinding& TopInfoAkcja(F f) {
    grid_.OnTopInfoAkcja = [w = &w_, f](TCellEdiModel&, int poz, int button, TShiftState shift) {
      (w->*f)(poz, button, shift);
    };
    return *this;
  }
  template <typename F>
  TGridBinding& LeftInfoAkcja(F f) {
    grid_.OnLeftInfoAkcja = [w = &w_, f](TCellEdiModel&, int poz, int button, TShiftState shift) {
      (w->*f)(poz, button, shift);
    };
    return *this;
  }
  template <typename F>
  TGridBinding& Akcja(F f) {
    grid_.OnAkcja = [w = &w_, f](TCellEdiModel&, int x, int y, unsigned& key, int button, TShiftState shift) {
      (w->*f)(x, y, key, button, shift);
    };
    return *this;
  }
  template <typename F>
  TGridBinding& ZmianaKomorki(F f) {
    grid_.OnZmianaKomorki = [w = &w_, f](TCellEdiModel&, int oldx, int oldy) { (w->*f)(oldx, oldy); };
    return *this;
  }
  // A press on the grid's corner opens the grid options dialog on this grid,
  // unless mayOpen (when given) says the window cannot take it now.
  template <typename F>
  TGridBinding& OptionsOnCorner(bool proportional, bool showFreeze, F mayOpen) {
    grid_.OnLeftTopAkcja = [g = &grid_, w = &w_, mayOpen, proportional, showFreeze](TCellEdiModel&, int,
                                                                                    TShiftState) {
      if (ffopcje && (w->*mayOpen)()) ffopcje->ShowForGrid(g, proportional, showFreeze);
    };
    return *this;
  }
  TGridBinding& OptionsOnCorner(bool proportional, bool showFreeze) {
    grid_.OnLeftTopAkcja = [g = &grid_, proportional, showFreeze](TCellEdiModel&, int, TShiftState) {
      if (ffopcje) ffopcje->ShowForGrid(g, proportional, showFreeze);
    };
    return *this;
  }

 private:
  TCellEdi& grid_;
  W& w_;
};

template <typename W>
TGridBinding<W> BindGrid(TCellEdi& grid, W& window) {
  return TGridBinding<W>(grid, window);
}
