// The web page of a grid, read back through an HTML parser: the table's
// structure, header and data cells, colours, strips, escaping and the link
// cell; the style sheet declaration by declaration; the page's bytes.
#include "grid/html.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/cp1250.h"
#include "data/weblink.h"
#include "grid/celledi_model.h"
#include "support/html_doc.h"

namespace {

using Cells = std::vector<std::vector<std::pair<std::string, std::string>>>;
using Decls = std::vector<std::pair<std::string, std::string>>;

// A grid whose window names its columns "Kx", its rows "Wy" and fills its
// cells with "x,y".
class HtmlTest : public ::testing::Test {
 protected:
  TCellEdiModel grid;

  void SetUp() override {
    grid.SetIlx(2);
    grid.SetIly(2);
    grid.OnTopInfo = [](TCellEdiModel&, int poz, TTekstOczka& a) { a.Text[0] = "K" + std::to_string(poz); };
    grid.OnLeftInfo = [](TCellEdiModel&, int poz, TTekstOczka& a) { a.Text[0] = "W" + std::to_string(poz); };
    grid.OnOczko = [](TCellEdiModel&, int x, int y, TTekstOczka& a) {
      a.Text[0] = std::to_string(x) + "," + std::to_string(y);
    };
  }
  std::string Table(bool gridColours = false, int spacing = 0, bool rules = true) {
    AnsiString t;
    grid.ToHtml(t, gridColours, spacing, rules);
    return t;
  }
  // The table inside a page of its own, parsed.
  static HtmlDoc Parse(const std::string& table) {
    return HtmlDoc("<html><body>" + table + "</body></html>");
  }
  std::string Page(const THtmlPageSpec& spec) {
    AnsiString p;
    AppendHtmlPage(grid, spec, p);
    return p;
  }
};

TEST_F(HtmlTest, TableHasTheLinkTheHeadersAndTheDataCells) {
  const std::string t = Table();
  EXPECT_EQ(t.substr(0, t.find('\n') + 1), "<table cellspacing=\"0\" rules=all>\r\n");
  ASSERT_GE(t.size(), 10u);
  EXPECT_EQ(t.substr(t.size() - 10), "</table>\r\n");
  HtmlDoc doc = Parse(t);
  ASSERT_TRUE(doc.ok());
  ASSERT_EQ(doc.All("table").size(), 1u);
  EXPECT_EQ(HtmlDoc::Attr(doc.All("table")[0], "cellspacing"), "0");
  EXPECT_EQ(HtmlDoc::Attr(doc.All("table")[0], "rules"), "all");
  const Cells expected = {
      {{"th", "Kelto"}, {"th", "K0"}, {"th", "K1"}},
      {{"th", "W0"}, {"td", "0,0"}, {"td", "1,0"}},
      {{"th", "W1"}, {"td", "0,1"}, {"td", "1,1"}},
  };
  EXPECT_EQ(TableCells(doc), expected);
  // The first cell stays a link, to the program's address.
  const auto links = doc.All("a");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(HtmlDoc::Attr(links[0], "href"), kKeltoAddress);
  EXPECT_EQ(HtmlDoc::Name(links[0]->parent), "th");
}

TEST_F(HtmlTest, FrozenMarginsAreHeaderCellsAndRulesFollowTheBox) {
  grid.SetIlx(3);
  grid.SetIly(3);
  grid.ApplyFreezeMargins();
  HtmlDoc doc = Parse(Table(false, 7, false));
  EXPECT_EQ(HtmlDoc::Attr(doc.All("table")[0], "cellspacing"), "7");
  EXPECT_EQ(HtmlDoc::Attr(doc.All("table")[0], "rules"), "none");
  const Cells cells = TableCells(doc);
  ASSERT_EQ(cells.size(), 4u);
  for (size_t r = 0; r < 4; ++r) {
    ASSERT_EQ(cells[r].size(), 4u);
    for (size_t c = 0; c < 4; ++c) {
      SCOPED_TRACE(testing::Message() << "grid cell " << c << "," << r);
      // The header row and column, and the frozen first data row and column.
      EXPECT_EQ(cells[r][c].first, (r < 2 || c < 2) ? "th" : "td");
    }
  }
}

TEST_F(HtmlTest, WithoutColumnNamesTheTableStartsAtTheFirstDataCell) {
  grid.OnTopInfo = nullptr;
  bool leftAsked = false;
  grid.OnLeftInfo = [&](TCellEdiModel&, int, TTekstOczka&) { leftAsked = true; };
  const Cells expected = {
      {{"td", "Kelto"}, {"td", "1,0"}},
      {{"td", "0,1"}, {"td", "1,1"}},
  };
  EXPECT_EQ(TableCells(Parse(Table())), expected);
  EXPECT_FALSE(leftAsked);
}

TEST_F(HtmlTest, UnhandledHeadersShowDots) {
  grid.OnLeftInfo = nullptr;
  const Cells cells = TableCells(Parse(Table()));
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[1][0], (std::pair<std::string, std::string>{"th", "..."}));
  EXPECT_EQ(cells[2][0], (std::pair<std::string, std::string>{"th", "..."}));
}

TEST_F(HtmlTest, GridColoursGiveEachCellItsResolvedBackground) {
  grid.OnOczko = [](TCellEdiModel&, int x, int y, TTekstOczka& a) {
    if (x == 1 && y == 0) a.Color = 0x0000FF;
    if (x == 1 && y == 1) a.Color = 0x8000000F;  // the face colour, a system colour
  };
  const std::string t = Table(true);
  EXPECT_NE(t.find("<td bgcolor=#FFFF00>"), std::string::npos) << t;
  HtmlDoc doc = Parse(t);
  const auto trs = doc.All("tr");
  ASSERT_EQ(trs.size(), 3u);
  struct Case {
    size_t row, col;
    const char* bgcolor;
  } cases[] = {
      {0, 0, "#C0C0C0"},                                        // the link cell, a header
      {0, 1, "#C0C0C0"}, {1, 0, "#C0C0C0"}, {1, 1, "#FFFF00"},  // the grid's data-cell colour 0x00FFFF
      {1, 2, "#FF0000"}, {2, 2, "#D4D0C8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
    EXPECT_EQ(HtmlDoc::Attr(HtmlDoc::Children(trs[c.row])[c.col], "bgcolor"), c.bgcolor);
  }
  // Without the grid's colours no cell carries one.
  HtmlDoc plain = Parse(Table(false));
  for (xmlNodePtr tr : plain.All("tr"))
    for (xmlNodePtr cell : HtmlDoc::Children(tr)) EXPECT_EQ(HtmlDoc::Attr(cell, "bgcolor"), "<none>");
}

TEST_F(HtmlTest, StripsAreJoinedAndEmptyOnesShowDots) {
  struct Case {
    int count;
    std::vector<std::string> texts;
    std::string shown;
  } cases[] = {
      {3, {"a", "", "c"}, "a | ... | c"},
      {1, {""}, "..."},
      {2, {"x", "y", "unused"}, "x | y"},
      {0, {"only"}, "only"},  // below the range: one strip
      {12, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "0 | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    grid.OnOczko = [&c](TCellEdiModel&, int, int, TTekstOczka& a) {
      a.Count = c.count;
      for (size_t i = 0; i < c.texts.size(); ++i) a.Text[i] = c.texts[i];
    };
    const Cells cells = TableCells(Parse(Table()));
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1][1].second, c.shown);
  }
}

TEST_F(HtmlTest, TextsShowAsTypedAndTheTextBeforeTheTableIsMarkup) {
  grid.OnTopInfo = [](TCellEdiModel&, int, TTekstOczka& a) { a.Text[0] = "J&K"; };
  grid.OnLeftInfo = [](TCellEdiModel&, int, TTekstOczka& a) { a.Text[0] = "<b>W</b>"; };
  grid.OnOczko = [](TCellEdiModel&, int, int, TTekstOczka& a) {
    a.Count = 2;
    a.Text[0] = "Fizyka <R>";
    a.Text[1] = "a&amp;b";
  };
  THtmlPageSpec spec;
  spec.gridColours = false;
  spec.title = "Plan <1> & 2 </title>";
  spec.text = "Wst\xEAp<p>akapit</p>";
  const std::string page = Page(spec);
  EXPECT_NE(page.find("<td>Fizyka &lt;R&gt; | a&amp;amp;b</td>"), std::string::npos);
  EXPECT_NE(page.find("<title>Plan &lt;1&gt; &amp; 2 &lt;/title&gt;</title>"), std::string::npos);
  HtmlDoc doc(page);
  ASSERT_TRUE(doc.ok());
  ASSERT_EQ(doc.All("title").size(), 1u);
  EXPECT_EQ(HtmlDoc::Text(doc.All("title")[0]), "Plan <1> & 2 </title>");
  const Cells cells = TableCells(doc);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0][1].second, "J&K");
  EXPECT_EQ(cells[1][0].second, "<b>W</b>");
  EXPECT_EQ(cells[1][1].second, "Fizyka <R> | a&amp;b");
  EXPECT_TRUE(doc.All("b").empty()) << "a cell's markup must not reach the page";
  // The link is still a link, and the user's text is the page's markup.
  ASSERT_EQ(doc.All("a").size(), 1u);
  ASSERT_EQ(doc.All("p").size(), 1u);
  EXPECT_EQ(HtmlDoc::Text(doc.All("p")[0]), "akapit");
}

TEST(HtmlStyle, RulesCarryTheSamplesDeclarationByDeclaration) {
  THtmlStyle plain;  // Arial 10, normal, black on white
  THtmlStyle bold;
  bold.bold = true;
  THtmlStyle italic;
  italic.fontName = "Times New Roman";
  italic.fontSize = 14;
  italic.italic = true;
  italic.fontColour = 0x0000FF;
  italic.colour = 0x80000005;  // the window colour, a system colour: white
  THtmlStyle face;
  face.colour = 0x8000000F;
  struct Case {
    const char* name;
    THtmlStyle style;
    Decls body;
  } cases[] = {
      {"bold Arial 10, white page, black text",
       bold,
       {{"font-family", "\"Arial\""},
        {"font-size", "10pt"},
        {"font-weight", "bold"},
        {"font-style", "normal"},
        {"background-color", "#FFFFFF"},
        {"color", "#000000"}}},
      {"italic Times 14, red text",
       italic,
       {{"font-family", "\"Times New Roman\""},
        {"font-size", "14pt"},
        {"font-weight", "normal"},
        {"font-style", "italic"},
        {"background-color", "#FFFFFF"},
        {"color", "#FF0000"}}},
      {"face colour",
       face,
       {{"font-family", "\"Arial\""},
        {"font-size", "10pt"},
        {"font-weight", "normal"},
        {"font-style", "normal"},
        {"background-color", "#D4D0C8"},
        {"color", "#000000"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnsiString sheet;
    AppendBodyRule(sheet, c.style);
    EXPECT_EQ(RuleDeclarations(sheet, "body"), c.body);
    ASSERT_GE(sheet.size(), 3u);
    EXPECT_EQ(sheet.substr(sheet.size() - 3), "}\r\n");

    // A cell rule: the width in pixels first, then the font, its colour,
    // and the background only when the grid's own colours are off.
    for (bool withBackground : {false, true}) {
      SCOPED_TRACE(withBackground ? "with background" : "grid colours");
      AnsiString rule;
      AppendCellRule(rule, "td", 60, c.style, withBackground);
      Decls expected = {{"width", "60px"}};
      expected.insert(expected.end(), c.body.begin(), c.body.begin() + 4);
      expected.push_back(c.body[5]);  // color
      if (withBackground) expected.emplace_back("background-color", c.body[4].second);
      EXPECT_EQ(RuleDeclarations(rule, "td"), expected);
    }
  }
}

TEST_F(HtmlTest, PageTakesTheSettingsRecordsLabels) {
  THtmlSettings s;
  TFontSpec header;
  header.name = "Verdana";
  header.SetSizeInPoints(12);
  header.bold = true;
  header.colour = 0x800000;
  SetLabelFont(s.headerSample, header);
  SetLabelColour(s.headerSample, 0x00FF00);
  SetLabelColour(s.cellSample, 0xFFFF00);
  s.headerWidth = 80;
  s.cellWidth = 120;
  s.cellSpacing = 3;
  s.gridColours = false;
  s.borders = false;
  HtmlDoc doc(Page(PageSpecOf(s, "T", "x")));
  ASSERT_EQ(doc.All("style").size(), 1u);
  const std::string sheet = HtmlDoc::Text(doc.All("style")[0]);
  EXPECT_EQ(RuleDeclarations(sheet, "th"), (Decls{{"width", "80px"},
                                                  {"font-family", "\"Verdana\""},
                                                  {"font-size", "12pt"},
                                                  {"font-weight", "bold"},
                                                  {"font-style", "normal"},
                                                  {"color", "#000080"},
                                                  {"background-color", "#00FF00"}}));
  const Decls td = RuleDeclarations(sheet, "td");
  ASSERT_EQ(td.size(), 7u);
  EXPECT_EQ(td[0], (std::pair<std::string, std::string>{"width", "120px"}));
  EXPECT_EQ(td[6], (std::pair<std::string, std::string>{"background-color", "#00FFFF"}));
  // The design's page sample: Arial 10 on white.
  EXPECT_EQ(RuleDeclarations(sheet, "body")[1], (std::pair<std::string, std::string>{"font-size", "10pt"}));
  EXPECT_EQ(RuleDeclarations(sheet, "body")[4],
            (std::pair<std::string, std::string>{"background-color", "#FFFFFF"}));
  const auto tables = doc.All("table");
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(HtmlDoc::Attr(tables[0], "cellspacing"), "3");
  EXPECT_EQ(HtmlDoc::Attr(tables[0], "rules"), "none");
  // The grid's own colours are off, so no cell carries one.
  EXPECT_EQ(HtmlDoc::Attr(doc.All("td")[0], "bgcolor"), "<none>");
}

// The value of a rule's font-family as a browser reads the CSS string of a
// windows-1250 page, in UTF-8: the name between the quotes, each byte as the
// page's code page reads it and each escape as the code point it names (not
// a byte of the page); "" when the rule has none or its string does not end.
std::string CssFontFamily(const std::string& sheet, const std::string& selector) {
  const size_t rule = sheet.find(selector + " {");
  if (rule == std::string::npos) return "";
  const std::string key = "font-family:\"";
  size_t i = sheet.find(key, rule);
  if (i == std::string::npos) return "";
  std::string name;
  for (i += key.size(); i < sheet.size(); ++i) {
    const char c = sheet[i];
    if (c == '"') return name;
    if (c == '\n' || c == '\r') return "";  // a bare line end breaks the string
    if (c != '\\') {
      cp1250::AppendUtf8(name, cp1250::ToUnicode(static_cast<unsigned char>(c)));
      continue;
    }
    size_t j = i + 1, digits = 0;
    char32_t code = 0;
    while (j < sheet.size() && digits < 6 && std::isxdigit(static_cast<unsigned char>(sheet[j]))) {
      code = code * 16 + char32_t(std::stoi(std::string(1, sheet[j]), nullptr, 16));
      ++j, ++digits;
    }
    if (digits == 0) {
      if (j < sheet.size() && sheet[j] == '\r' && j + 1 < sheet.size() && sheet[j + 1] == '\n') ++j;
      // An escaped line end continues the string; any other sign stands for itself.
      if (j < sheet.size() && sheet[j] != '\n' && sheet[j] != '\r' && sheet[j] != '\f')
        cp1250::AppendUtf8(name, cp1250::ToUnicode(static_cast<unsigned char>(sheet[j])));
      i = j;
      continue;
    }
    // One white space sign after the digits ends the escape.
    if (j + 1 < sheet.size() && sheet[j] == '\r' && sheet[j + 1] == '\n')
      j += 2;
    else if (j < sheet.size() && std::string(" \t\n\r\f").find(sheet[j]) != std::string::npos)
      ++j;
    // Zero, a surrogate or past the last code point reads as the replacement sign.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
    cp1250::AppendUtf8(name, code);
    i = j - 1;
  }
  return "";
}

TEST_F(HtmlTest, HostileFontNamesStayInsideTheStyleSheet) {
  const std::string longName = std::string(120, 'A') + "</style";
  const struct {
    const char* name;
    std::string font;
    std::string shown;  // the name the browser reads from the rules, in the page's code page
  } cases[] = {
      {"quotes", "Ar\"ial'", "Ar\"ial'"},
      {"a backslash before the quote", "Arial\\\"", "Arial\\\""},
      {"closing the style element", "x</style><script>alert(1)</script>", "x</style><script>alert(1)</script>"},
      {"upper case closing tag", "</STYLE ><script>s()</script >", "</STYLE ><script>s()</script >"},
      {"a script alone", "<script src=//example.org/x.js></script>",
       "<script src=//example.org/x.js></script>"},
      {"braces closing the rule", "Arial\"}body{background:url(x)}", "Arial\"}body{background:url(x)}"},
      {"semicolons", "Arial;color:red;", "Arial;color:red;"},
      {"a comment", "Arial/*", "Arial/*"},
      {"CR and LF", "Ari\r\nal\n", "Arial"},
      {"a hex digit after an escaped sign", "a<b", "a<b"},
      {"127 bytes", longName, longName},
      {"nothing but control bytes", "\r\n\t\x1B", "Arial"},
      {"empty", "", "Arial"},
      {"Polish letters", PL("Czcionka łódzka"), PL("Czcionka łódzka")},
  };
  ASSERT_EQ(longName.size(), 127u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THtmlSettings s;
    TFontSpec font;
    font.name = c.font;
    SetLabelFont(s.pageSample, font);
    SetLabelFont(s.headerSample, font);
    SetLabelFont(s.cellSample, font);
    const std::string page = Page(PageSpecOf(s, "T", "x"));
    HtmlDoc doc(page, "windows-1250");
    ASSERT_TRUE(doc.ok());
    // Only the page's own elements, each where the page puts it.
    const std::set<std::string> own = {"html", "head", "meta", "title", "style", "body",
                                       "table", "tr", "th", "td", "a"};
    std::function<void(xmlNodePtr)> walk = [&](xmlNodePtr n) {
      for (xmlNodePtr e : HtmlDoc::Children(n)) {
        EXPECT_TRUE(own.count(HtmlDoc::Name(e))) << "a foreign element <" << HtmlDoc::Name(e) << ">";
        walk(e);
      }
    };
    walk(doc.Root());
    ASSERT_EQ(doc.All("style").size(), 1u);
    EXPECT_EQ(HtmlDoc::Children(doc.All("head")[0], "style").size(), 1u);
    EXPECT_EQ(doc.All("a").size(), 1u);
    // The whole sheet is inside the one style element, each rule still
    // naming the font and keeping its declarations after the name.
    const std::string sheet = HtmlDoc::Text(doc.All("style")[0]);
    for (const char* selector : {"body", "th", "td"}) {
      SCOPED_TRACE(selector);
      EXPECT_EQ(CssFontFamily(page, selector), cp1250::ToUtf8(c.shown));
      const Decls decls = RuleDeclarations(sheet, selector);
      ASSERT_GE(decls.size(), 6u);
      const size_t at = selector == std::string("body") ? 0 : 1;
      EXPECT_EQ(decls[at].first, "font-family");
      EXPECT_EQ(decls[at + 1], (std::pair<std::string, std::string>{"font-size", "10pt"}));
      EXPECT_EQ(decls[at + 3], (std::pair<std::string, std::string>{"font-style", "normal"}));
    }
  }
}

TEST_F(HtmlTest, PageIsWindows1250WithCrLfLines) {
  grid.OnOczko = [](TCellEdiModel&, int, int, TTekstOczka& a) { a.Text[0] = PL("Język polski 1ą"); };
  THtmlPageSpec spec;
  spec.gridColours = false;
  spec.title = PL("Plan zajęć");
  spec.text = PL("Oto nasz plan lekcji ...<p>");
  const std::string page = Page(spec);

  const std::string head =
      "<html>\r\n<head>\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">\r\n"
      "<meta name=\"Classification\" content=\"Komputery,oprogramowanie,szko\xB3"
      "a,plan,kelto\">\r\n"
      "<meta name=\"KeyWords\" content=\"plan,rozk\xB3"
      "ad,lekcje,kelto\">\r\n"
      "<meta name=\"Description\" content=\"Tygodniowy plan lekcji w Internecie\">\r\n"
      "<title>Plan zaj\xEA\xE6</title>\r\n"
      "<style type=\"text/css\">\r\n";
  EXPECT_EQ(page.substr(0, head.size()), head);
  EXPECT_NE(page.find("</style>\r\n</head>\r\n<body>\r\nOto nasz plan lekcji ...<p>\r\n<table "),
            std::string::npos);
  EXPECT_NE(page.find("<td>J\xEAzyk polski 1\xB9</td>"), std::string::npos);
  const std::string tail = "</table>\r\n</body>\r\n</html>";
  ASSERT_GE(page.size(), tail.size());
  EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
  for (size_t i = 0; i < page.size(); ++i) {
    if (page[i] == '\n') {
      ASSERT_TRUE(i > 0 && page[i - 1] == '\r') << "a bare LF at " << i;
    }
    if (page[i] == '\r') {
      ASSERT_TRUE(i + 1 < page.size() && page[i + 1] == '\n') << "a bare CR at " << i;
    }
  }
  // Read as its meta line declares it, the Polish letters come back.
  HtmlDoc doc(page);
  EXPECT_EQ(HtmlDoc::Text(doc.All("title")[0]), "Plan zajęć");
  EXPECT_EQ(TableCells(doc)[1][1].second, "Język polski 1ą");
}

// The one write a page takes, through the file layer.
class RecordingLayer : public IFileLayer {
 public:
  std::vector<std::vector<uint8_t>> writes;
  bool fail = false;
  std::vector<uint8_t> ReadFileBytes(const std::filesystem::path&, uint64_t, const THeadCheck&) override {
    return {};
  }
  void WriteFileBytes(const std::filesystem::path&, const std::vector<uint8_t>& bytes) override {
    if (fail) throw EStreamError("disk full");
    writes.push_back(bytes);
  }
};

TEST(HtmlWrite, PageGoesInOneWriteAndAFailurePassesOn) {
  RecordingLayer layer;
  const AnsiString page = PL("<html>zażółć</html>");
  WriteHtmlPage(layer, "plan.html", page);
  ASSERT_EQ(layer.writes.size(), 1u);
  EXPECT_EQ(std::string(layer.writes[0].begin(), layer.writes[0].end()), page);
  layer.fail = true;
  EXPECT_THROW(WriteHtmlPage(layer, "plan.html", page), EStreamError);
}

}  // namespace
