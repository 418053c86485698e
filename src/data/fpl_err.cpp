/*
 * Maps message codes to their fixed texts and raises them as errors. Constructing EKeltoError logs
 * any detail to standard error. If it is asked to show the error and a reporter has been
 * registered, it also hands the text and the converted message to that reporter. The reporter is
 * one process-wide pointer that SetErrorReporter replaces, and nothing is shown until one is set.
 */
#include "data/fpl_err.h"

#include <cstdio>

namespace {
// Texts as the program has always shown them (message 3's spelling included).
const char* const kMessages[kMessageCount] = {
    " Za mało pamięci w komputerze",
    " Odczyt danych z archiwum nie powiódł się",
    " Odczyt danych z Skorwel nie powiódł się",
    " Zapis danych do archiwun nie powiódł się",
    " Niewłaściwa wersja pliku z danymi o szkole",
    " Limit godzin w dniu jest już wyczerpany",
    " Godzina nie jest zdefiniowana i nie może być usunięta",
    " Operacja spowoduje przekroczenie limitu okienek",
    " Limit dni jest już wyczerpany",
    " Nie zdefiniowano dnia",
    " Nie zdefiniowano ani jednej godziny lekcyjnej",
    " Limit nauczycieli jest już wyczerpany",
    " Tutaj nie ma nauczyciela",
    " Ten nauczyciel uczestniczy w planie",
    " Nie zdefiniowano ani jednego nauczyciela",
    " Nowy nauczyciel nie może zamienić starego",
    " Okienka nauczyciela ponad limitem",
    " Limit oddziałów jest już wyczerpany",
    " Tutaj nie ma oddziału",
    " Ten oddział uczestniczy w planie",
    " Nie zdefiniowano ani jednego oddziału",
    " Okienka uczniowskie",
    " Limit przedmiotów jest już wyczerpany",
    " Tutaj nie ma przedmiotu",
    " Ten przedmiot uczestniczy w planie",
    " Nie zdefiniowano ani jednego przedmiotu",
    " Limit sal jest już wyczerpany",
    " Tutaj nie ma sali lekcyjnej",
    " Ta sala uczestniczy w planie",
    " Nie zdefiniowano ani jednej sali",
    " Niekompletny Przydział Czynności",
    " Limit retuszy jest już wyczerpany",
    " Wydruk nie powiódł się",
    nullptr,
    " Nieznany błąd (F1 - komentarz)",
};

// Only stored here, never deleted. Passing nullptr to SetErrorReporter turns display off.
IErrorReporter* g_reporter = nullptr;
}  // namespace

AnsiString KeltoMessageText(int code) {
  // Codes outside the table, and the one entry without text, give an empty string instead of
  // reading past the array.
  if (code < 0 || code >= kMessageCount || !kMessages[code]) return AnsiString();
  return PL(kMessages[code]);
}

void SetErrorReporter(IErrorReporter* reporter) { g_reporter = reporter; }
IErrorReporter* GetErrorReporter() { return g_reporter; }

EKeltoError::EKeltoError(int code, bool show, const std::string& detail, const std::string& shown)
    : code_(code) {
  // Logging happens whether or not the error is shown or a reporter exists, so hidden errors still
  // leave a trace.
  if (!detail.empty()) std::fprintf(stderr, "tarmino: message %d: %s\n", code, detail.c_str());
  if (!show || !g_reporter) return;
  // shown, when given, replaces detail as the text the user sees, while the log keeps detail.
  g_reporter->SetDetail(shown.empty() ? detail : shown);
  g_reporter->ShowError(code, KeltoMessageText(code), KeltoHelpTopic(code));
}
