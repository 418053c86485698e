// The pick-list " Wybierz": the teachers, classes, subjects or rooms a data
// window offers, by name, narrowed by up to three typed letters; the id of
// the accepted row, or -1.
#pragma once
#include <QDialog>
#include <cstdint>
#include <vector>

#include "data/containers.h"
#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "grid/keys.h"
#include "platform/owned.h"

class QFrame;
class QLabel;
class QToolButton;
class TCellEdi;

// One candidate: sorted by key, answered by id, named by its index in the
// list of its kind.
struct TPozycjaMenu {
  int32_t key;
  int32_t id;
  uint8_t index;
  TPozycjaMenu() = default;
  TPozycjaMenu(int32_t k, int32_t i, uint8_t x) : key(k), id(i), index(x) {}
  bool operator<(const TPozycjaMenu& o) const { return key < o.key; }
};

class Tfflistaa : public QDialog {
  Q_OBJECT

 public:
  explicit Tfflistaa(QWidget* parent = nullptr);

  QFrame* Panel1;
  QToolButton* SpeedButton1;  // "Zamknij": accepts the cursor row
  QFrame* Bevel1;             // "Ile pozycji?"
  QLabel* Label1;             // the number of rows shown
  QFrame* Bevel2;             // "Filtr"
  QLabel* Label2;             // the filter
  TCellEdi* CellEdi1;
  int HelpContext = 200;

  std::vector<TPozycjaMenu> items;
  TUCharWektor shown;  // positions in items of the candidates the filter lets pass
  uint8_t cancelled = 0;
  IndexKind kind = IndexKind::Teacher;  // what the candidates are
  AnsiString filter;

  // Begin, any number of AddItem, then Execute.
  void Begin(IndexKind kind, char first);
  void AddItem(int key, int id, uint8_t index);
  // The chosen candidate's id, or -1 (nothing to offer, nothing passes the
  // filter, Esc); the window shows only when there is something to choose.
  int Execute();

  // The name a candidate shows (a teacher's with his curriculum hours).
  AnsiString ItemText(const TPozycjaMenu& item) const;

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

  // The grid's events.
  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1AkcjaEdit(int x, int y, char& key, int button);
  void SpeedButton1Click();

 protected:
  // F1 before the grid takes it (the form's key preview).
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Every way out that is not an acceptance cancels: Esc reaching the
  // dialog itself, or the window manager closing it.
  void reject() override;

 private:
  void ApplyFilter();
  void UpdateLabels();
  void Refilter();
};

extern TOwned<Tfflistaa> fflistaa;
