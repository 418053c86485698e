// Change notices: what an edit changed, told once to every window that
// subscribed, when the outermost edit scope around it closes. Windows repaint
// from a notice; reopening windows stays with a data window's closing
// (Tffmenu::DataChanged), which no notice ever does.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What changed. The first seven are the kinds a closing window reports to
// Tffmenu::DataChanged, in its numbering (days 0 ... plan 6).
enum class TChange : uint8_t {
  Days,  // days, hours, dates
  Teachers,
  Classes,
  Subjects,
  Rooms,
  Curriculum,  // curriculum, duty assignment, way of teaching
  Plan,        // the plan window's own kind; changes nothing of itself
  Timetable,   // lessons placed, moved or removed, rooms given
  Bans,        // entry bans and class locks
  Notes,       // retouch notes
  Jobs,        // the automaton's job list: names, scopes, flags, colours, counts
  PlanOptions,
  // A window's own record of the data file: the colour chosen for its grid.
  // Only the windows that show other windows' grid colours repaint on it.
  WindowRecord,
  // A file opened, "&Nowy (kasuj wszystko)", the import: every data object
  // was replaced, and nothing may hold on to the old ones.
  SchoolReplaced,
};
constexpr int kChangeKinds = int(TChange::SchoolReplaced) + 1;

// The kind as Tffmenu::DataChanged numbers it (0 ... 6); -1 for the others.
int DataKindOf(TChange change);

// A subscriber's hold on its notices: they stop when it is destroyed (or
// reset), so a window keeps one as a member and is never called dead.
class TSubscription {
 public:
  TSubscription() = default;
  TSubscription(TSubscription&&) noexcept = default;
  TSubscription& operator=(TSubscription&& other) noexcept;
  TSubscription(const TSubscription&) = delete;
  TSubscription& operator=(const TSubscription&) = delete;
  ~TSubscription() { Reset(); }
  void Reset();
  bool Active() const;

 private:
  friend class TChangeNotifier;
  struct Entries;
  TSubscription(std::weak_ptr<Entries> entries, int id) : entries_(std::move(entries)), id_(id) {}
  std::weak_ptr<Entries> entries_;
  int id_ = 0;
};

class TChangeNotifier {
 public:
  using Handler = std::function<void(TChange)>;

  TChangeNotifier();
  TChangeNotifier(const TChangeNotifier&) = delete;
  TChangeNotifier& operator=(const TChangeNotifier&) = delete;

  // The handler hears every kind, in the order the kinds are declared, one
  // call per kind and notice.
  [[nodiscard]] TSubscription Subscribe(Handler handler);
  // Tells each subscriber, in the order they subscribed, each kind of the set.
  // A subscriber that ends its subscription (or another's) meanwhile is not
  // called again; one that joins meanwhile hears the next notice only.
  void Notify(uint32_t kinds);
  size_t Subscribers() const;

 private:
  std::shared_ptr<TSubscription::Entries> entries_;
};

// The program's one notifier.
TChangeNotifier& Changes();

constexpr uint32_t ChangeBit(TChange c) { return 1u << uint32_t(c); }

// One edit as the user sees it: a command, a typed cell, a load. Scopes nest;
// when the outermost closes and something changed inside any of them, the
// data generation is bumped, the data-modified flag (Prog->modified) is set
// unless every change was made in unmarked scopes, and every subscriber hears
// each kind that changed once; a replaced school is the one notice then, as
// it stands for every kind.
class TEditScope {
 public:
  // Unmarked: the edits that do not count as unsaved work (the start date and
  // "Pokazuj daty", the two "Przenieś z poprzedniej kolumny" commands, two
  // repairs of the data check, a load, a window filling itself as it shows).
  enum Marking : uint8_t { Marked, Unmarked };
  // How the change was written. Direct: straight into the records (bans,
  // locks, notes); the scope bumps the data generation so that the engine
  // rebuilds its tables. Counted: by the data model's operations or the
  // engine's placement transaction, which bumped the generation themselves;
  // the engine's transaction also kept its tables fresh, which a further bump
  // would undo, so the scope adds none.
  enum Writes : uint8_t { Direct, Counted };

  explicit TEditScope(Marking marking = Marked);
  TEditScope(TChange change, Writes writes, Marking marking = Marked);
  TEditScope(const TEditScope&) = delete;
  TEditScope& operator=(const TEditScope&) = delete;
  ~TEditScope();

  // Records that this kind changed; a scope in which nothing is recorded
  // sends nothing, marks nothing and bumps nothing.
  void Changed(TChange change, Writes writes);

  // Whether an edit scope is open (tests, and code that must not run inside one).
  static bool Open();

 private:
  Marking marking_;
};

// While a window's own edit runs, the notices it sends come back to it, and
// it has repainted what it changed already: the window's flag is set for the
// scope and given back as it was.
class TOwnEdit {
 public:
  explicit TOwnEdit(bool& editing) : editing_(editing), was_(editing) { editing_ = true; }
  ~TOwnEdit() { editing_ = was_; }
  TOwnEdit(const TOwnEdit&) = delete;
  TOwnEdit& operator=(const TOwnEdit&) = delete;

 private:
  bool& editing_;
  bool was_;
};
