// A small reader of rich text (RTF) of our own, for the information file:
// paragraphs with their spacing, bold, italic and the font size, \'xx escapes read as CP1250 and
// \uN characters; font tables, pictures and the other destinations are
// skipped. The file comes from outside, so the reader refuses what is not one
// complete document and never nests or loops beyond what the bytes hold.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One stretch of text in one format.
struct TRtfRun {
  std::string text;  // UTF-8
  bool bold = false;
  bool italic = false;
  int halfPoints = 0;  // the font size as \fsN gives it; 0 keeps the view's own
  bool operator==(const TRtfRun&) const = default;
};

struct TRtfParagraph {
  std::vector<TRtfRun> runs;
  int spaceBefore = 0;  // twips, \sbN and \saN
  int spaceAfter = 0;
  bool operator==(const TRtfParagraph&) const = default;
};

using TRtfDocument = std::vector<TRtfParagraph>;

// A larger file is not read at all.
constexpr size_t kRtfMaxBytes = size_t(4) << 20;
// Groups deeper than this are taken for a damaged or hostile file.
constexpr int kRtfMaxDepth = 256;

// The document, or nothing when the bytes are not one complete RTF group
// (no "{\rtf" at the start, a group left open, an escape cut short, nesting
// beyond kRtfMaxDepth, more than kRtfMaxBytes). What follows the closing
// brace of the document is ignored.
std::optional<TRtfDocument> ReadRtf(std::string_view bytes);

// The file read whole and then as above; nothing when it is missing, not a
// plain file, cannot be read or holds more than kRtfMaxBytes.
std::optional<TRtfDocument> ReadRtfFile(const std::filesystem::path& path);
