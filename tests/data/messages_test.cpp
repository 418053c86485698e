// The numbered message table and the one seam through which EKeltoError reports.
#include <gtest/gtest.h>

#include "data/fpl_err.h"
#include "data/text.h"
#include "support/school_fixture.h"

// The expected table is sized kMessageCount, so any row left unlisted is value-initialised to
// nullptr and expected to read as empty text. Row 33 is the one listed gap in the 35 rows, codes 0
// to 34.
TEST(Messages, TableHoldsEveryTextAsShipped) {
  // Transcribed from the program's message list, message 3's spelling included.
  const char* const expected[kMessageCount] = {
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
  for (int code = 0; code < kMessageCount; ++code) {
    SCOPED_TRACE(code);
    // SCOPED_TRACE tags any failure in this pass with the code, so a mismatch among the 35 rows
    // names its row.
    const AnsiString text = KeltoMessageText(code);
    if (!expected[code]) {
      EXPECT_EQ(text, "");
      continue;
    }
    // PL turns the literal into the stored form before comparing. The checks after it require each
    // present text to begin with exactly one space, followed by a non-space character.
    EXPECT_EQ(text, PL(expected[code]));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], ' ');
    EXPECT_NE(text[1], ' ');
  }
  // Stored as CP1250 bytes: "ł" of message 0 is one byte, 0xB3.
  EXPECT_EQ(KeltoMessageText(0).substr(0, 8), std::string(" Za ma\xB3o"));
  // The test pins the "archiwun" spelling, so correcting that row's text breaks this check on
  // purpose.
  EXPECT_NE(KeltoMessageText(3).find("archiwun"), std::string::npos);
}

TEST(Messages, CodesWithoutARowHaveNoText) {
  // -1 lies below the table, 33 is its empty row, 35 is one past code 34, and 1000 is far beyond.
  // All four must give an empty string, not fail.
  for (int code : {-1, 33, 35, 1000}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(KeltoMessageText(code), "");
  }
}

TEST(Messages, HelpTopicIs2000PlusTenTimesTheCode) {
  // The topic is computed as 2000 + 10 * code. For example, code 5 gives 2000 + 50 = 2050, and
  // code 34 gives 2340.
  EXPECT_EQ(KeltoHelpTopic(0), 2000);
  EXPECT_EQ(KeltoHelpTopic(5), 2050);
  EXPECT_EQ(KeltoHelpTopic(34), 2340);
}

// The fixture's errors recorder collects each reported error. Constructing the exception is the
// report, and the throw and catch around it add nothing.
TEST_F(SchoolTest, ConstructingTheErrorReportsCodeTextAndTopicOnce) {
  try {
    throw EKeltoError(16);
  } catch (const EKeltoError& e) {
    EXPECT_EQ(e.Code(), 16);
  }
  // Only one entry is allowed, even though throwing may copy the exception object.
  ASSERT_EQ(errors.shown.size(), 1u);
  EXPECT_EQ(errors.shown[0].code, 16);
  EXPECT_EQ(errors.shown[0].text, PL(" Okienka nauczyciela ponad limitem"));
  EXPECT_EQ(errors.shown[0].helpTopic, 2160);

  // Copying or rethrowing the object shows nothing further.
  try {
    try {
      // The object is rethrown and then caught by value, which copies it. The recorder must still
      // gain only the one entry made when code 34 was constructed.
      throw EKeltoError(34);
    } catch (const EKeltoError&) {
      throw;
    }
  } catch (EKeltoError e) {
    EXPECT_EQ(e.Code(), 34);
  }
  // Codes() lists the reported codes in report order, so this also shows the first test's entry
  // stayed first.
  EXPECT_EQ(errors.Codes(), (std::vector<int>{16, 34}));
  EXPECT_EQ(errors.shown[1].helpTopic, 2340);
}

TEST_F(SchoolTest, AnErrorNotToBeShownReachesNoReporter) {
  // A false second argument builds the error without reporting it, while the code is still kept.
  EKeltoError quiet(5, false);
  EXPECT_EQ(quiet.Code(), 5);
  EXPECT_TRUE(errors.shown.empty());
}

TEST(Messages, WithoutAReporterAnErrorGoesNowhere) {
  // This is a plain TEST with no fixture, so nothing records here. It shows that constructing with
  // a null reporter still works and leaves the reporter null.
  SetErrorReporter(nullptr);
  EKeltoError e(9);
  EXPECT_EQ(e.Code(), 9);
  EXPECT_EQ(GetErrorReporter(), nullptr);
}
