// The information window and the contact window: our RTF reader as the
// window shows a document, damaged and hostile files passed over in silence,
// the once-only and force rules from the main window, the window's size and
// its place in the middle of the screen, and the contact window's link
// handed to the desktop.
#include "app/windows/fintro.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <cstdlib>
#include <string>

#include "app/windows/fkelto.h"
#include "app_fixture.h"
#include "data/kelto.h"
#include "data/uniwers.h"
#include "data/weblink.h"
#include "support/test_paths.h"

namespace {

// The view's document with its formats marked: <b>..</>, <i>..</>, <bi>..</>,
// a size in points after the letters; paragraphs on lines of their own.
std::string Marked(const QTextDocument& doc) {
  // Built up block by block, with each fragment of a block wrapped in a tag that names its format,
  // so a change of format within a paragraph starts a new tag.
  std::string out;
  for (QTextBlock b = doc.begin(); b != doc.end(); b = b.next()) {
    // The newline goes before every block but the first, so N blocks give N-1 newlines; the
    // information-file test relies on newlines plus one equalling the paragraph count.
    if (b != doc.begin()) out += '\n';
    // Each fragment is a run of text with a single character format.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const QTextCharFormat fmt = f.charFormat();
      std::string tag;
      // Any weight at or above bold counts as bold; the font family is not looked at.
      if (fmt.fontWeight() >= QFont::Bold) tag += 'b';
      if (fmt.fontItalic()) tag += 'i';
      // A point size of zero means the fragment sets none, so no number is added; bold italic at
      // 16 points gives the tag "bi16", and bold alone at 16 gives "b16".
      if (fmt.fontPointSize() > 0) tag += std::to_string(int(fmt.fontPointSize()));
      const std::string text = f.text().toStdString();
      // Unformatted text goes in bare; bold "a" becomes "<b>a</>".
      out += tag.empty() ? text : "<" + tag + ">" + text + "</>";
    }
  }
  return out;
}

// Receives what would have gone to the browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Kept in the order they were handed over; the contact test expects exactly one.
  QList<QUrl> opened;
 public Q_SLOTS:
  // Registered by name as the https handler, so it must stay a slot; the moc include at the end of
  // the file is what makes Q_OBJECT work here.
  void Open(const QUrl& url) { opened << url; }
};

// Writes the document the information window reads, and arms answers for the window's modal
// showing.
class IntroTest : public AppTest {
 protected:
  // The window reads this path, so each test writes or copies its document here before triggering
  // the window.
  QString InfoFile() const { return Path("tarm2001.rtf"); }
  void WriteInfo(const std::string& bytes) {
    // The bytes go to disk as they are, so a case can hold broken or cut-off RTF.
    WriteBytes(InfoFile(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  // The next showing of the information window: what it showed, then closed
  // by Esc as a user would.
  static void AnswerInfo(std::string* marked, int* shown = nullptr) {
    // The pointers are captured by value because the handler runs later, during the showing the
    // caller triggers; either may be null.
    modal::Arm([marked, shown](QDialog& d) {
      // Fails if the modal that came is any dialog other than the information window.
      EXPECT_EQ(&d, static_cast<QDialog*>(ffintro.get()));
      if (marked) *marked = Marked(*ffintro->RichEdit1->document());
      if (shown) ++*shown;
      // Esc on the text view is how a user closes it; the check that follows proves this alone hid
      // the dialog.
      QTest::keyClick(ffintro->RichEdit1, Qt::Key_Escape);
      EXPECT_FALSE(d.isVisible()) << "Esc did not close the window";
      return int(QDialog::Rejected);
    });
  }
  // The main window made active, as a user's click makes it; after a showing
  // of the information window the window system gives the activation back,
  // and that is one more activation.
  void Activate(const int& shown) {
    // Copied now because an armed answer may increment `shown` while the wait below runs.
    const int before = shown;
    ffmenu->show();
    ffmenu->activateWindow();
    // Ends when the main window is active, or when a showing happened, since a showing takes the
    // activation away.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activeWindow() == ffmenu.get() || shown != before; }));
    // The activation that comes back after a showing must not cause a second showing; the
    // once-only test depends on this.
    if (shown != before) {
      ffmenu->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(ffmenu));
    }
    // Lets pending activation events arrive before the caller reads the counters.
    QApplication::processEvents();
  }
};

// A reader case: file bytes and the expected marked text, which is empty where the window must not
// show.
struct RtfCase {
  const char* name;
  std::string rtf;
  std::string marked;  // UTF-8
};

TEST_F(IntroTest, TheReaderShowsTextFormatsAndPolishLetters) {
  const RtfCase cases[] = {
      {"CP1250 escapes",
       R"({\rtf1\ansi\ansicpg1250 Za\'bf\'f3\'b3\'e6 g\'ea\'9cl\'b9 ja\'9f\'f1. \'a3\'8c\'af\'8f\'a5\par})",
       "Zażółć gęślą jaźń. ŁŚŻŹĄ"},
      {"\\u with its stand-in skipped", R"({\rtf1 \u379?\u243?\u322?w, \uc2\u321??\uc0\u261 a\par})",
       "Żółw, Łąa"},
      {"negative \\u and a surrogate pair", R"({\rtf1 \u-223?\u-10179?\u-8704?\par})", "Ａ\U0001F600"},
      {"a stand-in ends with its group", R"({\rtf1 {\uc3\u261 a}bc\par})", "ąbc"},
      {"bold and italic", R"({\rtf1 {\b Gruby} zwyk\'b3y {\i pochy\'b3y} \b\i oba\b0 tylko\i0  nic\par})",
       "<b>Gruby</> zwykły <i>pochyły</> <bi>oba</><i>tylko</> nic"},
      {"groups give back the format", R"({\rtf1 \b a{\b0\i b}c\plain d\par})", "<b>a</><i>b</><b>c</>d"},
      {"font size", R"({\rtf1 \fs32 Du\'bfy\fs20 ma\'b3y\par})", "<16>Duży</><10>mały</>"},
      {"destinations skipped",
       R"({\rtf1\ansi{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red0\green0\blue0;}{\*\generator Pisak 1.0;})"
       R"({\info{\title Tytu\'b3}{\author Kto\'9c}}{\stylesheet{\s0 Normal;}}Tekst{\*\bkmkstart x}.\par})",
       "Tekst."},
      {"binary data with braces", "{\\rtf1 A{\\pict\\bin4 }}{{}B\\par}", "AB"},
      {"paragraphs, lines and tabs", R"({\rtf1 Jeden\par Dwa\line trzy\tab cztery\par\par Pi\'ea\'e6})",
       "Jeden\nDwa\u2028trzy\tcztery\n\nPięć"},
      {"escaped braces and backslash", R"({\rtf1 \{a\}\\\par})", "{a}\\"},
      {"line ends of the file are no text", "{\\rtf1 ab\r\ncd\nef\\par}", "abcdef"},
      {"what follows the document is ignored", "{\\rtf1 a\\par}}}{\\b x", "a"},
  };
  // For each case the file is written, an answer is armed and the menu item is triggered.
  for (const RtfCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteInfo(c.rtf);
    std::string marked;
    AnswerInfo(&marked);
    ffmenu->Info1->trigger();
    // Pending is zero only if the armed answer was used, that is, the window did appear.
    EXPECT_EQ(modal::Pending(), 0) << "the window did not show";
    // Clears leftover arming so that a failing case does not spill into the next one.
    modal::Reset();
    EXPECT_EQ(marked, c.marked);
  }
  EXPECT_TRUE(errors.shown.empty());

  // Paragraph spacing, in twips, kept until \pard; 15 twips to the pixel.
  WriteInfo(R"({\rtf1\sb300\sa150 A\par B\par\pard C\par})");
  struct Spacing {
    qreal top, bottom;
  };
  // One entry per block, in document order.
  std::vector<Spacing> spacing;
  modal::Arm([&](QDialog&) {
    const QTextDocument& doc = *ffintro->RichEdit1->document();
    for (QTextBlock b = doc.begin(); b != doc.end(); b = b.next())
      spacing.push_back({b.blockFormat().topMargin(), b.blockFormat().bottomMargin()});
    return int(QDialog::Rejected);
  });
  ffmenu->Info1->trigger();
  // Three blocks come from the three \par in the file.
  ASSERT_EQ(spacing.size(), 3u);
  // 300 twips / 15 = 20 pixels above, and 150 / 15 = 10 pixels below.
  EXPECT_EQ(spacing[0].top, 20);
  EXPECT_EQ(spacing[0].bottom, 10);
  // The second paragraph keeps the spacing because no \pard came before it.
  EXPECT_EQ(spacing[1].top, 20);
  // \pard resets both margins to zero for the third paragraph.
  EXPECT_EQ(spacing[2].top, 0);
  EXPECT_EQ(spacing[2].bottom, 0);
}

TEST_F(IntroTest, ADamagedOrHostileFileLeavesTheWindowUnshownSilently) {
  // A document of exactly the largest size, its bulk in a skipped group.
  auto sized = [](size_t total) {
    // The filler goes in a \* group, which the reader skips, so only the tail's text shows.
    const std::string head = "{\\rtf1 {\\*\\x ", tail = "}Koniec\\par}";
    // The filler is the total less head and tail, so the result is exactly `total` bytes; `total`
    // must exceed their combined length, or the size_t subtraction wraps.
    return head + std::string(total - head.size() - tail.size(), 'a') + tail;
  };
  const RtfCase cases[] = {
      {"no RTF", "Zwykły tekst\n", ""},
      {"empty", "", ""},
      {"a whole group that is no RTF", R"({\b Nie RTF\par})", ""},
      {"a group left open", R"({\rtf1 {\b tekst\par})", ""},
      {"the document left open", R"({\rtf1 tekst\par)", ""},
      {"cut in a hex escape", R"({\rtf1 ab\'b)", ""},
      {"cut after the quote", R"({\rtf1 ab\')", ""},
      {"cut after the backslash", R"({\rtf1 ab\)", ""},
      {"a hex escape that is none", R"({\rtf1 ab\'zz}})", ""},
      {"nesting without end", "{\\rtf1 " + std::string(200000, '{') + "x", ""},
      {"balanced but too deep", "{\\rtf1 " + std::string(300, '{') + "x" + std::string(301, '}'), ""},
      {"binary past the end", R"({\rtf1 \bin999999 ab})", ""},
      {"negative binary length", R"({\rtf1 \bin-5 ab})", ""},
      {"a control word too long", "{\\rtf1 \\" + std::string(40, 'a') + " x}", ""},
      {"a parameter too long", R"({\rtf1 \fs12345678901 x})", ""},
      {"one byte over the limit", sized(kRtfMaxBytes + 1), ""},
  };
  for (const RtfCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Marked as due, so the check after the trigger shows that a file which fails to read leaves
    // the showing unused.
    ffintro->notYetShown = 1;
    WriteInfo(c.rtf);
    ffmenu->Info1->trigger();
    // No answer is armed here, so any showing is counted as unanswered.
    EXPECT_EQ(modal::UnansweredCount(), 0) << "the window showed";
    modal::Reset();
    EXPECT_FALSE(ffintro->isVisible());
    EXPECT_EQ(ffintro->notYetShown, 1);
  }
  EXPECT_TRUE(errors.shown.empty());

  // The same bulk at the limit itself is read.
  WriteInfo(sized(kRtfMaxBytes));
  std::string marked;
  AnswerInfo(&marked);
  ffmenu->Info1->trigger();
  EXPECT_EQ(modal::Pending(), 0);
  EXPECT_EQ(marked, "Koniec");
}

TEST_F(IntroTest, ShownOnceOnTheFirstActivationAndEveryTimeByInfo) {
  // With the file missing, an activation shows nothing and keeps the window due.
  int shown = 0;
  // The file is not there yet, so this activation cannot show anything.
  Activate(shown);
  EXPECT_EQ(ffintro->notYetShown, 1);
  // The error from the missing file is cleared so that the final check covers only the later
  // steps.
  errors.shown.clear();  // the example file is missing here too

  QFile::copy(QStringLiteral(TARM_PROGRAM_DIR "/tarm2001.rtf"), InfoFile());
  std::string marked;
  AnswerInfo(&marked, &shown);
  // A second top-level window takes the activation, so the next Activate is a real change of
  // active window.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  Activate(shown);
  // The first activation with the file present shows it once and clears notYetShown.
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(ffintro->notYetShown, 0);

  // Away and back again: not a second time.
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  // notYetShown is now zero, so this activation shows nothing.
  Activate(shown);
  EXPECT_EQ(shown, 1);

  // "&Info" every time.
  ASSERT_TRUE(ffmenu->Info1->isEnabled());
  // Every trigger needs an answer armed of its own.
  AnswerInfo(nullptr, &shown);
  ffmenu->Info1->trigger();
  AnswerInfo(nullptr, &shown);
  ffmenu->Info1->trigger();
  // One showing from the activation plus two from the menu.
  EXPECT_EQ(shown, 3);
  EXPECT_TRUE(errors.shown.empty());

  // Our information file shows whole: a paragraph for every \par, the
  // title bold and large, the last sentence to its end.
  const std::vector<uint8_t> bytes = FileBytes(InfoFile());
  const std::string file(bytes.begin(), bytes.end());
  size_t pars = 0;
  // Counts \par but not \pard by checking the character after the four letters; a \par at the very
  // end of the file is not counted.
  for (size_t at = file.find("\\par"); at != std::string::npos; at = file.find("\\par", at + 1))
    if (at + 4 < file.size() && file[at + 4] != 'd') ++pars;
  ASSERT_GT(pars, 1u);
  // Marked separates blocks with newlines, so the paragraph count is the newlines plus one.
  EXPECT_EQ(size_t(std::count(marked.begin(), marked.end(), '\n')) + 1, pars);
  // rfind at position 0 is a prefix test: the text must open with the bold 16-point title as a
  // paragraph of its own.
  EXPECT_EQ(marked.rfind("<b16>Tarmino 2001</>\n", 0), 0u) << marked;
  EXPECT_NE(marked.find("układania"), std::string::npos);
  const std::string end = "zapisany w całości.</>";
  // Compares the tail, so the last sentence must end the text and still be inside its format tag.
  EXPECT_EQ(marked.compare(marked.size() - end.size(), end.size(), end), 0) << marked;
}

TEST_F(IntroTest, TheRulesOfAShowing) {
  struct Rule {
    const char* name;
    bool notYetShown, checked, force, onceOnly, shows;
  };
  // Each row gives the state before the call, the call's arguments, and whether the window shows.
  const Rule rules[] = {
      {"first unforced once-only", true, false, false, true, true},
      {"once-only after a showing", false, false, true, true, false},
      {"forced after a showing", false, false, true, false, true},
      {"unforced with the box checked", true, true, false, false, false},
      {"forced with the box checked", false, true, true, false, true},
      {"unforced, not once-only, box clear", false, false, false, false, true},
  };
  WriteInfo(R"({\rtf1 Info\par})");
  for (const Rule& r : rules) {
    SCOPED_TRACE(r.name);
    ffintro->notYetShown = r.notYetShown;
    ffintro->CheckBox1->setChecked(r.checked);
    int shown = 0;
    // An answer is armed only where a showing is expected; an unexpected showing stays unanswered
    // and is caught below.
    if (r.shows) AnswerInfo(nullptr, &shown);
    ffintro->ShowFile(InfoFile(), r.force, false, r.onceOnly, kAqua);
    EXPECT_EQ(shown, r.shows ? 1 : 0);
    EXPECT_EQ(modal::UnansweredCount(), 0) << "shown against the rules";
    modal::Reset();
    // A showing clears notYetShown; no showing leaves it as it was set.
    EXPECT_EQ(ffintro->notYetShown, r.shows ? 0 : r.notYetShown);
  }
}

TEST_F(IntroTest, TheWindowFillsTheScreenLessEightyWithItsMargin) {
  QFile::copy(QStringLiteral(TARM_PROGRAM_DIR "/tarm2001.rtf"), InfoFile());
  // The whole screen, not the available area, is the reference for this size.
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  ffintro->CheckBox1->show();
  modal::Arm([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral(" Info"));
    // The whole window; the inner area is smaller by the frame.
    EXPECT_EQ(d.frameGeometry().size(), screen - QSize(80, 80));
    EXPECT_LT(d.width(), screen.width() - 80);
    const int panel = ffintro->Panel1->height();
    EXPECT_EQ(panel, 41);
    EXPECT_EQ(ffintro->Panel1->width(), d.width());
    // The text view sits 10 pixels inside each edge and below the panel, so it is the inner size
    // less 20 each way and less the panel height.
    EXPECT_EQ(ffintro->RichEdit1->geometry(), QRect(10, panel + 10, d.width() - 20, d.height() - panel - 20));
    // The button is placed from the frame's width, 48 pixels from its right edge.
    EXPECT_EQ(ffintro->SpeedButton1->x(), d.frameGeometry().width() - 48);
    // The box was shown before this showing, so the window itself must have hidden it.
    EXPECT_FALSE(ffintro->CheckBox1->isVisible()) << "the program's callers hide the check box";
    EXPECT_TRUE(ffintro->RichEdit1->isReadOnly());
    EXPECT_EQ(ffintro->RichEdit1->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_TRUE(d.grab().save(QString::fromStdString(TestOutputDir() + "/info_window.png")));
    // The close button alone must hide the dialog.
    ffintro->SpeedButton1->click();
    EXPECT_FALSE(d.isVisible()) << "the button did not close the window";
    return int(QDialog::Rejected);
  });
  ffmenu->Info1->trigger();
}

// In the middle of the screen's available area, frame and all: as much room
// left of it as right of it, above it as below it.
TEST_F(IntroTest, TheWindowStandsInTheMiddleOfTheScreen) {
  QFile::copy(QStringLiteral(TARM_PROGRAM_DIR "/tarm2001.rtf"), InfoFile());
  // The available area leaves out the parts of the screen the desktop reserves.
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  QRect frame;
  modal::Arm([&](QDialog& d) {
    // The frame geometry is known only once the window system has exposed the window.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    frame = d.frameGeometry();
    return int(QDialog::Rejected);
  });
  ffmenu->Info1->trigger();
  ASSERT_EQ(modal::Pending(), 0) << "the window did not show";
  // With no frame the measurement would cover only the inner area, so the test stops here.
  ASSERT_NE(frame.size(), ffintro->size()) << "the window system gave the window no frame";
  const struct {
    const char* way;
    int before, after;
  } rooms[] = {
      {"left and right", frame.left() - avail.left(), avail.right() - frame.right()},
      {"above and below", frame.top() - avail.top(), avail.bottom() - frame.bottom()},
  };
  for (const auto& r : rooms) {
    SCOPED_TRACE(r.way);
    // Room on the near side must be positive, meaning the window lies wholly inside.
    EXPECT_GT(r.before, 0);
    // A difference of one pixel is allowed for an odd remainder: 101 spare pixels split as 50 and
    // 51.
    EXPECT_LE(std::abs(r.before - r.after), 1) << r.before << " and " << r.after << " pixels";
  }
}

TEST_F(IntroTest, TheCheckBoxTravelsAsOneByte) {
  struct Setting {
    uint8_t byte;
    bool checked;
    uint8_t written;
  };
  // Byte 7 reads as checked and is written back as 1: any nonzero byte loads as checked, and
  // saving writes only 0 or 1.
  for (const Setting& s : {Setting{0, false, 0}, Setting{1, true, 1}, Setting{7, true, 1}}) {
    SCOPED_TRACE(int(s.byte));
    // The box is first set to the opposite state, so the load must change it.
    ffintro->CheckBox1->setChecked(!s.checked);
    TMemoryStream in({s.byte});
    ffintro->LoadSettings(in);
    EXPECT_EQ(ffintro->CheckBox1->isChecked(), s.checked);
    TMemoryStream out;
    ffintro->SaveSettings(out);
    EXPECT_EQ(out.Bytes(), std::vector<uint8_t>({s.written}));
  }
}

TEST_F(IntroTest, TheContactWindowOpensItsAddressThroughTheDesktop) {
  UrlCatcher catcher;
  // For the rest of the test, https URLs go to the catcher's Open slot instead of a browser.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
  ASSERT_TRUE(ffmenu->Internet1->isEnabled());
  modal::Arm([&](QDialog& d) {
    EXPECT_EQ(&d, static_cast<QDialog*>(ffkelto.get()));
    EXPECT_EQ(d.windowTitle(), QStringLiteral(" "));
    EXPECT_EQ(d.size(), QSize(248, 110));
    EXPECT_FALSE(ffkelto->Image1->pixmap().isNull());
    EXPECT_EQ(ffkelto->Label1->text(), QString::fromLatin1(kKeltoAddress));
    for (QLabel* label : {ffkelto->Label1, ffkelto->Label2, ffkelto->Label3}) {
      EXPECT_FALSE(label->text().isEmpty());
      // Each label must stay clear of the logo and lie wholly within the window.
      EXPECT_FALSE(label->geometry().intersects(ffkelto->Image1->geometry())) << "under the logo";
      EXPECT_TRUE(d.rect().contains(label->geometry())) << "cut off";
    }
    EXPECT_TRUE(d.grab().save(QString::fromStdString(TestOutputDir() + "/contact_window.png")));
    // A click beside the address opens nothing.
    QTest::mouseClick(ffkelto->Label2, Qt::LeftButton);
    EXPECT_TRUE(catcher.opened.isEmpty());
    QTest::mouseClick(ffkelto->Label1, Qt::LeftButton);
    return int(QDialog::Rejected);
  });
  ffmenu->Internet1->trigger();
  // Removed before the asserts, so a failing assert cannot leave the handler registered.
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(catcher.opened.size(), 1);
  const QUrl url = catcher.opened.front();
  EXPECT_EQ(url, QUrl(QString::fromLatin1(kKeltoAddress)));
  EXPECT_EQ(url.scheme(), QStringLiteral("https"));
  // The host must be the domain itself or one of its subdomains.
  EXPECT_TRUE(url.host() == QStringLiteral("example.org") ||
              url.host().endsWith(QStringLiteral(".example.org")));
}

}  // namespace

#include "fintro_test.moc"
