// The groups editor "Zespoły na wybranym przedmiocie": the groups of classes
// taught one subject together, as 15 member columns by 20 group rows. The
// matrix is a working copy; closing the window, by any road, stores it.
#pragma once
#include <QDialog>
#include <array>
#include <cstdint>
#include <vector>

#include "data/containers.h"
#include "data/limits.h"
#include "data/notify.h"
#include "data/tekstoczka.h"
#include "data/trailer.h"
#include "grid/keys.h"
#include "platform/owned.h"

class QFrame;
class QLabel;
class QToolButton;
class TCellEdi;

class Tffzesp : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMembers = 15;
  static constexpr int kGroups = 20;

  explicit Tffzesp(QWidget* parent = nullptr);
  ~Tffzesp() override;

  QFrame* P_gorny;
  QLabel* P_gornyCaption;     // the subject's name, right-justified
  QToolButton* SpeedButton1;  // "Wydrukuj"
  QToolButton* SpeedButton2;  // "Zamknij"
  TCellEdi* CellEdi1;
  int HelpContext = 150;

  uint32_t subject = kNone;
  // Element [m][g]: member m of group g, a class index or kNone.
  std::array<std::array<uint8_t, kGroups>, kMembers> matrix{};

  // Binds the window to a subject and fills the matrix; the caller then
  // shows it modally (modal::Exec).
  void ShowForSubject(uint32_t subject);
  void LoadGroups();
  void StoreGroups();
  // The pick-list of the classes that stand nowhere in the subject's groups;
  // the one chosen goes into place (member, group).
  void ChooseClass(int member, int group, char first = 0);
  // -1 when class k stands in some place (shown or not), else k.
  int IsClassFree(uint8_t k) const;

  void LoadLayout(const TWindowLayout& layout);
  void SaveLayout(TWindowLayout& layout) const;

  // The grid's events.
  void CellEdi1LeftInfo(int y, TTekstOczka& cell) const;
  void CellEdi1TopInfo(int x, TTekstOczka& cell) const;
  void CellEdi1Oczko(int x, int y, TTekstOczka& cell) const;
  void CellEdi1Akcja(int x, int y, unsigned& key, int button, TShiftState shift);

 protected:
  // Every way out (Esc, "Zamknij", the close box) comes through here.
  void done(int r) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the matrix cannot show of a subject whose groups exceed it: the
  // members of a shown group past column 15, and the groups past row 20.
  // They are stored back with the edited groups, untouched.
  std::array<std::vector<uint8_t>, kGroups> hiddenMembers_;
  std::vector<TUCharWektor> hiddenGroups_;
  TSubscription changes_;

  bool SubjectValid() const;
  void Clear();
  // Marks the data modified after an edit of the matrix.
  void MarkEdited();
};

extern TOwned<Tffzesp> ffzesp;
