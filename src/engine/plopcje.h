// The plan options the engine reads while it places lessons: which rejected
// candidates the manual choice lists (one signal per reason code), six
// placement options, their saved copy for the missing-lessons mode, the two
// presets for manual and automatic work and the options record of the data
// file. The options window is a view of this value; nothing here knows it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "data/text.h"
#include "data/trailer.h"
#include "data/uniwers.h"

// ---- reason codes

constexpr int kVariantCodeCount = 27;  // reason codes 0..26, one signal each
constexpr int kVariantAccepted = 100;  // an accepted candidate; it has no signal

// The signal box of a reason code and the message shown with a candidate
// rejected for it: one text for both.
struct TVariantCodeText {
  const char* component;  // the signal box's name
  const char* caption;    // UTF-8; VariantCodeCaption gives the CP1250 text
};
// Codes 0..26; null for any other code.
const TVariantCodeText* VariantCodeText(int code);
// CP1250; empty for a code without a signal (100 included).
AnsiString VariantCodeCaption(int code);
// Codes 20..26 are reserve signals: no check reports them and their boxes are hidden.
constexpr bool VariantCodeVisible(int code) { return code >= 0 && code < 20; }

// ---- the options value

// In the order of the saved copy.
enum class PlacementOption : uint8_t {
  BezKasu,                // "Nie zmieniaj istniejących wpisów"
  BezOkienekOddz,         // "Plan bez okienek uczniowskich"
  SzczegWOczku,           // "Pokazuj szczegóły w każdym oczku": manual choice
  WpisujSale,             // "Po przedmiocie wpisz salę"
  ZespBlokCalyWeWsadzie,  // "Zespoły/bloki całe we Wsadzie"
  TylkoPrzedmDziel,       // "Łącz tylko Przedmioty Dzielone"
};
constexpr int kPlacementOptionCount = 6;

constexpr size_t kPlanOptionsRecordSize = 37;  // bytes in the data file
static_assert(TPlanOptionsRecord::kSignalBoxes == 27);

struct TPlanOptions {
  std::array<bool, kVariantCodeCount> signalStates;  // all on in a new value
  bool signalsEnabled = true;  // the user may change the signals (the manual preset's state); not stored
  bool bezKasu = true;
  bool bezOkienekOddz = true;
  bool szczegWOczku = true;
  bool wpisujSale = true;
  bool zespBlokCalyWeWsadzie = false;
  bool tylkoPrzedmDziel = true;
  bool optionsSaved = false;  // a saved copy of the six options exists
  std::array<bool, kPlacementOptionCount> savedOptions{};
  int32_t reserved = 0;  // carried from the last record read, written back unchanged

  TPlanOptions() { signalStates.fill(true); }

  // A code without a signal (outside 0..26, 100 included) answers false.
  bool Signal(int code) const { return code >= 0 && code < kVariantCodeCount && signalStates[size_t(code)]; }
  void SetSignal(int code, bool on) {
    if (code >= 0 && code < kVariantCodeCount) signalStates[size_t(code)] = on;
  }
  bool& Option(PlacementOption o);
  bool Option(PlacementOption o) const;

  // Saves the six options for the missing-lessons mode; a second save before
  // the restore does nothing, so the first copy stays.
  void PushOptions();
  // Restores them and drops the copy; nothing without a copy.
  void PopOptions();
  // Forgets the copy without restoring it: the school it was saved in was
  // replaced, and the options now in force are the new one's.
  void DropOptions() { optionsSaved = false; }

  // The data file's options record (data/trailer.h, which reads and writes
  // its 37 bytes): the 27 signals, BezKasu, the reserved 32-bit value, then
  // the other five options. The enabled state and the saved copy are not in it.
  TPlanOptionsRecord ToRecord() const;
  void FromRecord(const TPlanOptionsRecord& record);
  // Through a stream: the record is read whole before anything changes, so a
  // short stream (EStreamError) leaves the options as they were.
  void Read(TStream& s);
  void Write(TStream& s) const;

  bool operator==(const TPlanOptions&) const = default;
};

// ---- check boxes of other windows that the presets set

// A check box's state held in the core. Setting a new state runs the
// handlers, in the order they subscribed, as a user's click would (the
// presets rely on it); setting the state it already has runs nothing, which
// is where a chain of handlers setting each other's boxes ends.
class TCheckState {
 public:
  using Handler = std::function<void(bool checked)>;

  explicit TCheckState(bool checked) : checked_(checked) {}
  TCheckState(const TCheckState&) = delete;
  TCheckState& operator=(const TCheckState&) = delete;

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  // The state alone, no handler run: a view following a loaded value, whose
  // options must not be overwritten by a preset.
  void SetCheckedQuietly(bool checked) { checked_ = checked; }
  // Enabling runs no handler.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  int Subscribe(Handler handler);
  void Unsubscribe(int id);

 private:
  bool checked_;
  bool enabled_ = true;
  int nextId_ = 1;
  std::vector<std::pair<int, Handler>> handlers_;
};

enum class PlanPreset : uint8_t { Manual, Automatic };

// The options together with the two boxes of other windows that the presets
// set: the plan window's "Wpisuj automatycznie", whose own handler runs the
// automatic preset when it becomes checked and the manual one when it becomes
// unchecked, and the scope's "Z pozycji kursora w Planie". The windows are
// views of these states. One object lives for the whole run (PlanSettings);
// the new-school command does not reset it.
class TPlanSettings {
 public:
  TPlanOptions options;
  TCheckState autoEntry{false};       // "Wpisuj automatycznie"
  TCheckState scopeFromCursor{true};  // "Z pozycji kursora w Planie"

  TPlanSettings();
  TPlanSettings(const TPlanSettings&) = delete;
  TPlanSettings& operator=(const TPlanSettings&) = delete;

  // "Nieautomatycznie": signals enabled; SzczegWOczku and TylkoPrzedmDziel on;
  // scopeFromCursor checked; autoEntry unchecked (which, when it was checked,
  // runs the manual preset once more from its handler).
  void ManualPreset();
  // "Automatycznie": signals disabled (their states stay and are still read);
  // SzczegWOczku off; TylkoPrzedmDziel on; autoEntry checked.
  void AutomaticPreset();
  // The options window's "Zamknij": autoEntry becomes checked exactly when
  // SzczegWOczku is off (its handler may run a preset).
  void SyncAutoEntry();

  // Told after every preset that ran, the nested ones included, innermost first.
  int SubscribePresets(std::function<void(PlanPreset)> handler);
  void UnsubscribePresets(int id);

  // Whether the variants are chosen by hand: SzczegWOczku, unless an
  // AutomaticChoice is in force. The engine reads this, never the option.
  bool ManualChoice() const { return options.szczegWOczku && automaticChoice_ == 0; }

  // The automatic, strict choice for the batches run while it lives (the
  // automaton's jobs), whatever the options say: the options window may have
  // been closed out of step with "Wpisuj automatycznie", and the options
  // themselves stay untouched, so the options record saved meanwhile is the
  // user's. Guards nest.
  class AutomaticChoice {
   public:
    explicit AutomaticChoice(TPlanSettings& s) : s_(s) { ++s_.automaticChoice_; }
    ~AutomaticChoice() { --s_.automaticChoice_; }
    AutomaticChoice(const AutomaticChoice&) = delete;
    AutomaticChoice& operator=(const AutomaticChoice&) = delete;

   private:
    TPlanSettings& s_;
  };

 private:
  int automaticChoice_ = 0;
  int nextId_ = 1;
  std::vector<std::pair<int, std::function<void(PlanPreset)>>> presetHandlers_;
  void Announce(PlanPreset p);
};

extern TPlanSettings PlanSettings;
