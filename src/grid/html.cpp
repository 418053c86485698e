// The grid's table and the page around it.
#include "grid/html.h"

#include <string>

#include "data/weblink.h"
#include "grid/celledi_model.h"
#include "grid/cellpaint.h"
#include "grid/palette.h"

namespace {
// Every line the page writes ends in CR LF.
constexpr char kCrLf[] = "\r\n";
// A label that carries no colour of its own shows the form's face colour.
constexpr TColor kLabelFace = 0x8000000F;

void AppendInt(AnsiString& out, int64_t v) { out += std::to_string(v); }

// The font and colour are read from a streamed label; a label with no colour of its own gets
// kLabelFace.
THtmlStyle StyleOf(const TStreamedComponent& label) {
  const TFontSpec f = LabelFont(label, TFontSpec());
  THtmlStyle s;
  s.fontName = f.name;
  s.fontSize = f.SizeInPoints();
  s.bold = f.bold;
  s.italic = f.italic;
  s.fontColour = f.colour;
  s.colour = LabelColour(label, kLabelFace);
  return s;
}

// The font name comes from the data file: inside its CSS string only letters,
// digits and a few harmless signs stand as they are; other signs go as hex
// escapes (so nothing can close the string, the rule or the style element),
// control bytes are dropped, and a name left empty is the default font.
AnsiString CssFontName(const AnsiString& name) {
  // Letters are tested case-free through c | 0x20, and bytes from 0x80 up pass unchanged. For
  // example "A;B" becomes "A\3B B".
  static const char kHex[] = "0123456789ABCDEF";
  AnsiString out;
  for (char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) continue;
    if (c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == ' ' ||
        c == '-' || c == '_' || c == '.' || c == ',') {
      out += ch;
      continue;
    }
    out += '\\';
    out += kHex[c >> 4];
    out += kHex[c & 0xFu];
    out += ' ';  // ends the escape, so a following hex digit stays a letter
  }
  // An empty result, or one holding only spaces, gives the default font name instead.
  if (out.find_first_not_of(' ') == AnsiString::npos) return THtmlStyle().fontName;
  return out;
}

// Browsers drop a quoted size or keyword, so the values go unquoted with
// their units; only the font name is quoted.
void AppendFontPieces(AnsiString& out, const THtmlStyle& s) {
  out += "font-family:\"";
  out += CssFontName(s.fontName);
  out += "\";font-size:";
  AppendInt(out, s.fontSize);
  out += "pt;font-weight:";
  out += s.bold ? "bold" : "normal";
  out += ";font-style:";
  out += s.italic ? "italic" : "normal";
  out += ';';
}

// Header cells use th. A per-cell bgcolor is written only with gridColours; otherwise the CSS
// rules set the background.
void AppendCell(AnsiString& out, const TTekstOczka& cell, bool header, bool link, bool gridColours) {
  const char* tag = header ? "th" : "td";
  out += '<';
  out += tag;
  if (gridColours) {
    out += " bgcolor=";
    AppendHtmlColour(out, cell.Color);
  }
  out += '>';
  const int n = StripCount(cell);
  for (int i = 0; i < n; ++i) {
    // Strips are joined with " | ", and an empty strip shows as "...".
    if (i > 0) out += " | ";
    const AnsiString& t = cell.Text[size_t(i)];
    if (t.empty())
      out += "...";
    else if (link)
      out += t;  // our own markup
    else
      AppendHtmlEscaped(out, t);
  }
  out += "</";
  out += tag;
  out += '>';
}
}  // namespace

// The text between special characters is copied in runs; for example "a<b" becomes "a&lt;b".
void AppendHtmlEscaped(AnsiString& out, const AnsiString& text) {
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* entity = nullptr;
    switch (text[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      default:
        continue;
    }
    out.append(text, from, i - from);
    out += entity;
    from = i + 1;
  }
  out.append(text, from, AnsiString::npos);
}

void AppendHtmlColour(AnsiString& out, TColor colour) {
  static const char kHex[] = "0123456789ABCDEF";
  // The byte at shift 0 is written first, so the low byte becomes the first pair of #RRGGBB; for
  // example 0x0000FF gives #FF0000.
  const TColor rgb = ColorToRGB(colour);
  out += '#';
  for (int shift : {0, 8, 16}) {
    const unsigned byte = (rgb >> shift) & 0xFFu;
    out += kHex[byte >> 4];
    out += kHex[byte & 0xFu];
  }
}

THtmlPageSpec PageSpecOf(const THtmlSettings& settings, const AnsiString& title, const AnsiString& text) {
  THtmlPageSpec p;
  p.title = title;
  p.text = text;
  p.page = StyleOf(settings.pageSample);
  p.header = StyleOf(settings.headerSample);
  p.cell = StyleOf(settings.cellSample);
  p.headerWidth = settings.headerWidth;
  p.cellWidth = settings.cellWidth;
  p.cellSpacing = settings.cellSpacing;
  p.gridColours = settings.gridColours;
  p.rules = settings.borders;
  return p;
}

void AppendBodyRule(AnsiString& out, const THtmlStyle& page) {
  out += "body {";
  AppendFontPieces(out, page);
  out += "background-color:";
  AppendHtmlColour(out, page.colour);
  out += ";color:";
  AppendHtmlColour(out, page.fontColour);
  out += '}';
  out += kCrLf;
}

void AppendCellRule(AnsiString& out, const char* tag, int32_t width, const THtmlStyle& style,
                    bool withBackground) {
  out += tag;
  out += " {width:";
  AppendInt(out, width);
  out += "px;";
  AppendFontPieces(out, style);
  out += "color:";
  AppendHtmlColour(out, style.fontColour);
  out += ';';
  // The background is left out when cells carry their own bgcolor, so the rule does not override
  // them.
  if (withBackground) {
    out += "background-color:";
    AppendHtmlColour(out, style.colour);
  }
  out += '}';
  out += kCrLf;
}

void TCellEdiModel::ToHtml(AnsiString& text, bool gridColours, int cellSpacing, bool rules) {
  text += "<table cellspacing=\"";
  AppendInt(text, cellSpacing);
  text += rules ? "\" rules=all>" : "\" rules=none>";
  text += kCrLf;
  // Without an OnTopInfo handler, row 0 and column 0 are left out of the table entirely.
  const int first = OnTopInfo ? 0 : 1;
  const int cols = ColCount(), rows = RowCount();
  const int fixedCols = FixedCols(), fixedRows = FixedRows();
  AnsiString link = "<a href=\"";
  link += kKeltoAddress;
  link += "\">Kelto</a>";
  for (int r = first; r < rows; ++r) {
    text += "<tr>";
    for (int c = first; c < cols; ++c) {
      // Row 0 and column 0 take infoKolor_, every other cell takes oczkoKolor_.
      TTekstOczka cell(r == 0 || c == 0 ? infoKolor_ : oczkoKolor_, defaultJust_);
      // The top-left output cell always holds the link instead of any data.
      const bool isLink = r == first && c == first;
      if (isLink) {
        cell.Text[0] = link;
      } else if (r == 0) {
        // The handlers get indices counted from the first data line, hence c - 1 and r - 1.
        if (OnTopInfo) OnTopInfo(*this, c - 1, cell);
      } else if (c == 0) {
        if (OnLeftInfo) OnLeftInfo(*this, r - 1, cell);
      } else if (OnOczko) {
        OnOczko(*this, c - 1, r - 1, cell);
      }
      // Whether a cell is a header follows the grid's fixed counts, not the skipped first row or
      // column.
      AppendCell(text, cell, c < fixedCols || r < fixedRows, isLink, gridColours);
    }
    text += "</tr>";
    text += kCrLf;
  }
  text += "</table>";
  text += kCrLf;
}

void AppendHtmlPage(TCellEdiModel& grid, const THtmlPageSpec& spec, AnsiString& out) {
  out += "<html>\r\n<head>\r\n";
  // The head, with its meta tags and style rules, comes first, then the caller's text, then the
  // table.
  out += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">\r\n";
  out += PL("<meta name=\"Classification\" content=\"Komputery,oprogramowanie,szkoła,plan,kelto\">\r\n");
  out += PL("<meta name=\"KeyWords\" content=\"plan,rozkład,lekcje,kelto\">\r\n");
  out += "<meta name=\"Description\" content=\"Tygodniowy plan lekcji w Internecie\">\r\n";
  out += "<title>";
  AppendHtmlEscaped(out, spec.title);
  out += "</title>\r\n";
  out += "<style type=\"text/css\">\r\n";
  AppendBodyRule(out, spec.page);
  AppendCellRule(out, "th", spec.headerWidth, spec.header, !spec.gridColours);
  AppendCellRule(out, "td", spec.cellWidth, spec.cell, !spec.gridColours);
  out += "</style>\r\n</head>\r\n<body>\r\n";
  out += spec.text;
  out += kCrLf;
  grid.ToHtml(out, spec.gridColours, spec.cellSpacing, spec.rules);
  out += "</body>\r\n</html>";
}

void WriteHtmlPage(IFileLayer& files, const std::filesystem::path& path, const AnsiString& page) {
  // The page's bytes are written unchanged, with no conversion.
  files.WriteFileBytes(path, std::vector<uint8_t>(page.begin(), page.end()));
}
