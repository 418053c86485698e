// The plan options value, its record in the data file, the presets and the
// captions of the reason codes.
#include "engine/plopcje.h"

#include <algorithm>

#include "data/notify.h"

// Lives for the whole run; its constructor subscribes the handler that ties the "Wpisuj
// automatycznie" box to the two presets.
TPlanSettings PlanSettings;

namespace {
// Indexed by reason code, so the entries keep the order of the codes and number exactly
// kVariantCodeCount.
const TVariantCodeText kCodes[kVariantCodeCount] = {
    {"NauczZakazBox", "Nauczyciel ma zakaz wpisu"},
    {"OddzZakazBox", "Oddział ma zakaz wpisu"},
    {"PrzedmPozaProgBox", "Przedmiotu nie ma w programie"},
    {"ProgZrealizBox", "Program został zrealizowany"},
    {"OkienkoOddzWpisBox", "Okienko wpisywanego oddziału"},
    {"OkienkoOddzKasBox", "Okienko kasowanego oddziału"},
    {"OkienkoNauczWpisBox", "Okienko wpisywanego nauczyciela"},
    {"OkienkoNauczKasBox", "Okienko kasowanego nauczyciela"},
    {"NoWsadNauczBox", "Wsad nie obejmuje nauczyciela"},
    {"NoWsadPrzedmBox", "Wsad nie obejmuje przedmiotu"},
    {"NoWsadZespBlokBox", "Zespół lub blok poza Wsadem"},
    {"NoPrzedmDzielBox", "Nie można skleić przedmiotów"},
    {"BlokadaBox", "Zablokowano zmiany oczka"},
    {"SalaZakazBox", "Sala ma zakaz wpisu"},
    {"SalaNiedostBox", "Sala jest zajęta"},
    {"NoSalaDlaNauczBox", "Nauczyciel wymaga innej sali"},
    {"NoSalaDlaOddzBox", "Oddział wymaga innej sali"},
    {"NoSalaDlaPrzedmBox", "Przedmiot wymaga innej sali"},
    {"NoWsadSalaBox", "Wsad nie obejmuje sali"},
    {"NoSalaZPrzydzBox", "W Przydziale określono inną salę"},
    {"Rezerwa1Box", "Rezerwa1"},
    {"Rezerwa2Box", "Rezerwa2"},
    {"Rezerwa3Box", "Rezerwa3"},
    {"Rezerwa4Box", "Rezerwa4"},
    {"Rezerwa5Box", "Rezerwa5"},
    {"Rezerwa6Box", "Rezerwa6"},
    {"Rezerwa7Box", "Rezerwa7"},
};
}  // namespace

const TVariantCodeText* VariantCodeText(int code) {
  // Any code outside 0..26, such as 100 for an accepted candidate or -1, gets null.
  return code >= 0 && code < kVariantCodeCount ? &kCodes[code] : nullptr;
}

AnsiString VariantCodeCaption(int code) {
  const TVariantCodeText* t = VariantCodeText(code);
  return t ? PL(t->caption) : AnsiString();
}

// ------------------------------------------------------------ the value

bool& TPlanOptions::Option(PlacementOption o) {
  // Every enumerator maps to one field; TylkoPrzedmDziel breaks out so the function ends in a
  // return on every path.
  switch (o) {
    case PlacementOption::BezKasu:
      return bezKasu;
    case PlacementOption::BezOkienekOddz:
      return bezOkienekOddz;
    case PlacementOption::SzczegWOczku:
      return szczegWOczku;
    case PlacementOption::WpisujSale:
      return wpisujSale;
    case PlacementOption::ZespBlokCalyWeWsadzie:
      return zespBlokCalyWeWsadzie;
    case PlacementOption::TylkoPrzedmDziel:
      break;
  }
  // A value outside the enumeration also lands here, so the reference is never dangling.
  return tylkoPrzedmDziel;
}

// Reuses the writable overload for the lookup; the const_cast only reads through the returned
// reference.
bool TPlanOptions::Option(PlacementOption o) const { return const_cast<TPlanOptions*>(this)->Option(o); }

void TPlanOptions::PushOptions() {
  if (optionsSaved) return;
  // The loop index is the enumerator's value, so savedOptions[i] holds option i in the
  // enumeration's order.
  for (int i = 0; i < kPlacementOptionCount; ++i) savedOptions[size_t(i)] = Option(PlacementOption(i));
  optionsSaved = true;
}

void TPlanOptions::PopOptions() {
  if (!optionsSaved) return;
  // Option answers a reference, so this assignment writes straight into the matching field.
  for (int i = 0; i < kPlacementOptionCount; ++i) Option(PlacementOption(i)) = savedOptions[size_t(i)];
  optionsSaved = false;
}

TPlanOptionsRecord TPlanOptions::ToRecord() const {
  TPlanOptionsRecord r;
  // signalsEnabled, optionsSaved and savedOptions have no place in the record and are left out.
  r.signalBoxes = signalStates;
  r.BezKasuBox = bezKasu;
  r.reserved = reserved;
  r.BezOkienekOddzBox = bezOkienekOddz;
  r.SzczegWOczkuBox = szczegWOczku;
  r.WpisujSaleBox = wpisujSale;
  r.ZespBlokCalyWeWsadzieBox = zespBlokCalyWeWsadzie;
  r.TylkoPrzedmDzielBox = tylkoPrzedmDziel;
  return r;
}

void TPlanOptions::FromRecord(const TPlanOptionsRecord& r) {
  signalStates = r.signalBoxes;
  bezKasu = r.BezKasuBox;
  reserved = r.reserved;
  bezOkienekOddz = r.BezOkienekOddzBox;
  szczegWOczku = r.SzczegWOczkuBox;
  wpisujSale = r.WpisujSaleBox;
  zespBlokCalyWeWsadzie = r.ZespBlokCalyWeWsadzieBox;
  tylkoPrzedmDziel = r.TylkoPrzedmDzielBox;
}

void TPlanOptions::Read(TStream& s) {
  TPlanOptionsRecord r;
  r.Read(s);
  FromRecord(r);
}

void TPlanOptions::Write(TStream& s) const { ToRecord().Write(s); }

// ------------------------------------------------------------ check states

void TCheckState::SetChecked(bool checked) {
  // Checking before changing is what stops two handlers that set each other's boxes from looping.
  if (checked == checked_) return;
  checked_ = checked;
  // A handler may subscribe or unsubscribe while the others run.
  const auto handlers = handlers_;
  // With the copy, a handler unsubscribed during this loop still runs this once, and one
  // subscribed during it waits for the next change.
  for (const auto& [id, h] : handlers) h(checked);
}

int TCheckState::Subscribe(Handler handler) {
  handlers_.emplace_back(nextId_, std::move(handler));
  // Ids start at 1 and only grow, so an old id never matches a newer handler; Unsubscribe with an
  // unknown id removes nothing.
  return nextId_++;
}

void TCheckState::Unsubscribe(int id) {
  std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
}

// ------------------------------------------------------------ presets

TPlanSettings::TPlanSettings() {
  // The plan window's own handler of its check box.
  autoEntry.Subscribe([this](bool checked) {
    // Runs only on a real change of state, whether from a click or from a preset.
    if (checked)
      AutomaticPreset();
    else
      ManualPreset();
  });
}

void TPlanSettings::ManualPreset() {
  TEditScope edit(TChange::PlanOptions, TEditScope::Counted, TEditScope::Unmarked);
  options.signalsEnabled = true;
  options.szczegWOczku = true;
  options.tylkoPrzedmDziel = true;
  scopeFromCursor.SetChecked(true);
  // When autoEntry was checked, this runs its handler, which runs ManualPreset nested; there the
  // box is already unchecked, so the chain stops, and Manual is announced twice, inner first.
  autoEntry.SetChecked(false);
  Announce(PlanPreset::Manual);
}

void TPlanSettings::AutomaticPreset() {
  TEditScope edit(TChange::PlanOptions, TEditScope::Counted, TEditScope::Unmarked);
  options.signalsEnabled = false;
  options.szczegWOczku = false;
  options.tylkoPrzedmDziel = true;
  // When autoEntry was unchecked, the handler runs AutomaticPreset once more nested, so Automatic
  // is announced twice; scopeFromCursor is left as it was.
  autoEntry.SetChecked(true);
  Announce(PlanPreset::Automatic);
}

// Example: with szczegWOczku off and the box unchecked, the box becomes checked and its handler
// runs the whole automatic preset, signalsEnabled included.
void TPlanSettings::SyncAutoEntry() { autoEntry.SetChecked(!options.szczegWOczku); }

int TPlanSettings::SubscribePresets(std::function<void(PlanPreset)> handler) {
  presetHandlers_.emplace_back(nextId_, std::move(handler));
  return nextId_++;
}

void TPlanSettings::UnsubscribePresets(int id) {
  std::erase_if(presetHandlers_, [id](const auto& e) { return e.first == id; });
}

void TPlanSettings::Announce(PlanPreset p) {
  // Copied for the same reason as in TCheckState::SetChecked: a handler may subscribe or
  // unsubscribe during the loop.
  const auto handlers = presetHandlers_;
  for (const auto& [id, h] : handlers) h(p);
}
