// The web page of a grid: the table the grid builds through the same content
// events as painting (TCellEdiModel::ToHtml), and the page around it with the
// style sheet of the HTML window's settings. Pages are CP1250 bytes with
// CR LF line ends, built in one buffer and written in one write.
#pragma once
#include <cstdint>
#include <filesystem>

#include "data/kelto.h"
#include "data/text.h"
#include "data/trailer.h"

class TCellEdiModel;

// One of the page's three samples (page, header cells, data cells): a
// label's font and its colour, which is the background it stands for.
struct THtmlStyle {
  AnsiString fontName = "Arial";
  int32_t fontSize = 10;  // points
  bool bold = false, italic = false;
  TColor fontColour = 0x000000;
  TColor colour = 0xFFFFFF;
};

struct THtmlPageSpec {
  AnsiString title;  // escaped on the page
  AnsiString text;   // before the table, raw HTML as the user typed it
  THtmlStyle page, header, cell;
  int32_t headerWidth = 50, cellWidth = 50, cellSpacing = 0;
  bool gridColours = true;  // the cells take the grid's own colours
  bool rules = true;        // lines between all cells
};

// The three labels' fonts and colours and the numbers of a settings record;
// what a label's stream does not carry is the platform's label default.
THtmlPageSpec PageSpecOf(const THtmlSettings& settings, const AnsiString& title, const AnsiString& text);

// Appends text with &, < and > written as entities.
void AppendHtmlEscaped(AnsiString& out, const AnsiString& text);
// "#RRGGBB", red first, a system colour resolved first.
void AppendHtmlColour(AnsiString& out, TColor colour);

// The style rules, each one line with its CR LF.
void AppendBodyRule(AnsiString& out, const THtmlStyle& page);
// tag "th" or "td"; the background only without the grid's own colours.
void AppendCellRule(AnsiString& out, const char* tag, int32_t width, const THtmlStyle& style,
                    bool withBackground);

// The whole page, the grid's table in it, appended to out; nothing follows
// the closing "</html>".
void AppendHtmlPage(TCellEdiModel& grid, const THtmlPageSpec& spec, AnsiString& out);

// The page as one whole-file write; the file layer's EStreamError passes on.
void WriteHtmlPage(IFileLayer& files, const std::filesystem::path& path, const AnsiString& page);
