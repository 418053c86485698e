#include "data/rtf.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "data/cp1250.h"

namespace {

// RTF's own limits on a control word: at most 32 letters, a parameter of at
// most 10 digits. Longer ones are no RTF a writer makes.
constexpr size_t kMaxWordLetters = 32;
constexpr size_t kMaxParamDigits = 10;

// Groups whose text is never shown. A group opened with \* is skipped too.
constexpr std::array<std::string_view, 33> kDestinations = {
    "author",    "buptim",     "colortbl", "comment",   "creatim", "datastore", "doccomm",
    "fldinst",   "fonttbl",    "footer",   "footerf",   "footerl", "footerr",   "footnote",
    "header",    "headerf",    "headerl",  "headerr",   "info",    "keywords",  "listoverridetable",
    "listtable", "object",     "operator", "pict",      "pn",      "printim",   "revtim",
    "rsidtbl",   "stylesheet", "subject",  "themedata", "title"};

bool IsDestination(std::string_view word) {
  return std::find(kDestinations.begin(), kDestinations.end(), word) != kDestinations.end();
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What a group carries and gives back at its closing brace.
struct TGroupState {
  bool bold = false;
  bool italic = false;
  int halfPoints = 0;
  int fallbackChars = 1;  // \ucN: characters that stand in for each \uN
  int spaceBefore = 0;    // of the paragraph, in twips
  int spaceAfter = 0;
  bool skipped = false;
};

class TRtfReader {
 public:
  explicit TRtfReader(std::string_view bytes) : s_(bytes) {}

  std::optional<TRtfDocument> Read() {
    if (s_.size() > kRtfMaxBytes || s_.substr(0, 5) != "{\\rtf") return std::nullopt;
    // Every step consumes at least one byte, so the loop ends with the input.
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == '{') {
        ++pos_;
        if (stack_.size() >= size_t(kRtfMaxDepth)) return std::nullopt;
        stack_.push_back(state_);
        fallbackLeft_ = 0;
      } else if (c == '}') {
        ++pos_;
        if (stack_.empty()) return std::nullopt;  // cannot happen: the document ends below
        state_ = stack_.back();
        stack_.pop_back();
        fallbackLeft_ = 0;
        if (stack_.empty()) return Finish();
      } else if (c == '\\') {
        if (!ControlWord()) return std::nullopt;
      } else {
        ++pos_;
        // Line ends in the file are no text; a tab is one.
        if (c == '\r' || c == '\n') continue;
        if (c == '\t')
          Character(U'\t');
        else if (static_cast<unsigned char>(c) >= 0x20)
          Character(cp1250::ToUnicode(static_cast<unsigned char>(c)));
      }
    }
    // The bytes ended inside a group: a file cut short.
    return std::nullopt;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
  std::vector<TGroupState> stack_;
  TGroupState state_;
  int fallbackLeft_ = 0;
  char32_t highSurrogate_ = 0;
  TRtfDocument doc_;
  TRtfParagraph paragraph_;

  std::optional<TRtfDocument> Finish() {
    EndSurrogate();
    if (!paragraph_.runs.empty()) TakeParagraph();
    return std::move(doc_);
  }

  // A character of the text, unless it stands in for the \uN before it.
  void Character(char32_t cp) {
    if (fallbackLeft_ > 0) {
      --fallbackLeft_;
      return;
    }
    Emit(cp);
  }

  void Emit(char32_t cp) {
    if (state_.skipped || (cp < 0x20 && cp != U'\t')) return;
    if (cp >= 0xDC00 && cp <= 0xDFFF && highSurrogate_) {
      cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
      highSurrogate_ = 0;
    } else {
      EndSurrogate();
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        highSurrogate_ = cp;
        return;
      }
      if (cp >= 0xDC00 && cp <= 0xDFFF) cp = 0xFFFD;
    }
    Append(cp);
  }

  // A high surrogate with no low one after it.
  void EndSurrogate() {
    if (!highSurrogate_) return;
    highSurrogate_ = 0;
    Append(0xFFFD);
  }

  void Append(char32_t cp) {
    std::vector<TRtfRun>& runs = paragraph_.runs;
    if (runs.empty() || runs.back().bold != state_.bold || runs.back().italic != state_.italic ||
        runs.back().halfPoints != state_.halfPoints)
      runs.push_back({std::string(), state_.bold, state_.italic, state_.halfPoints});
    cp1250::AppendUtf8(runs.back().text, cp);
  }

  void EndParagraph() {
    if (state_.skipped) return;
    EndSurrogate();
    TakeParagraph();
  }

  // A paragraph takes the paragraph format in force at its end.
  void TakeParagraph() {
    paragraph_.spaceBefore = state_.spaceBefore;
    paragraph_.spaceAfter = state_.spaceAfter;
    doc_.push_back(std::move(paragraph_));
    paragraph_ = TRtfParagraph();
  }

  // At a backslash: one control word or control symbol. False when it is cut
  // short or malformed.
  bool ControlWord() {
    ++pos_;
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    if (!IsLetter(c)) return ControlSymbol(c);

    const size_t start = pos_;
    while (pos_ < s_.size() && IsLetter(s_[pos_])) ++pos_;
    if (pos_ - start > kMaxWordLetters) return false;
    const std::string_view word = s_.substr(start, pos_ - start);

    bool hasParam = false;
    bool negative = false;
    int64_t param = 0;
    if (pos_ < s_.size() && s_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    const size_t digits = pos_;
    while (pos_ < s_.size() && IsDigit(s_[pos_])) {
      if (pos_ - digits >= kMaxParamDigits) return false;
      param = param * 10 + (s_[pos_] - '0');
      ++pos_;
    }
    hasParam = pos_ > digits;
    if (negative && !hasParam) return false;
    if (negative) param = -param;
    // One blank ends the word and belongs to it.
    if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;

    if (word == "bin") {
      // Raw bytes follow; they may hold braces and are never text.
      if (param < 0 || uint64_t(param) > s_.size() - pos_) return false;
      pos_ += size_t(param);
      return true;
    }
    if (fallbackLeft_ > 0) {
      // A control word in the stand-in text counts as one of its characters.
      --fallbackLeft_;
      return true;
    }
    Word(word, hasParam, param);
    return true;
  }

  bool ControlSymbol(char c) {
    ++pos_;
    switch (c) {
      case '\'': {
        if (pos_ + 2 > s_.size()) return false;
        const int high = HexValue(s_[pos_]);
        const int low = HexValue(s_[pos_ + 1]);
        if (high < 0 || low < 0) return false;
        pos_ += 2;
        Character(cp1250::ToUnicode(static_cast<unsigned char>(high * 16 + low)));
        return true;
      }
      case '*':
        state_.skipped = true;
        return true;
      case '\\':
      case '{':
      case '}':
        Character(char32_t(c));
        return true;
      case '~':
        Character(0x00A0);
        return true;
      case '_':
        Character(0x2011);
        return true;
      case '\r':
      case '\n':
        if (fallbackLeft_ > 0) {
          --fallbackLeft_;
          return true;
        }
        EndParagraph();
        return true;
      default:
        // \- (optional hyphen), \| , \: and the rest show nothing.
        if (fallbackLeft_ > 0) --fallbackLeft_;
        return true;
    }
  }

  void Word(std::string_view word, bool hasParam, int64_t param) {
    const bool on = !hasParam || param != 0;
    if (word == "par" || word == "sect" || word == "page" || word == "row") {
      EndParagraph();
    } else if (word == "b") {
      state_.bold = on;
    } else if (word == "i") {
      state_.italic = on;
    } else if (word == "fs") {
      state_.halfPoints = hasParam ? int(std::clamp<int64_t>(param, 2, 400)) : 24;
    } else if (word == "sb" || word == "sa") {
      // At most two inches: more is no spacing a writer means.
      (word == "sb" ? state_.spaceBefore : state_.spaceAfter) = int(std::clamp<int64_t>(param, 0, 2880));
    } else if (word == "pard") {
      state_.spaceBefore = state_.spaceAfter = 0;
    } else if (word == "plain") {
      state_.bold = state_.italic = false;
      state_.halfPoints = 0;
    } else if (word == "uc") {
      state_.fallbackChars = int(std::clamp<int64_t>(param, 0, 0xFFFF));
    } else if (word == "u") {
      // A signed 16-bit number: negative values are the upper half.
      const int64_t unit = param < 0 ? param + 0x10000 : param;
      if (unit > 0 && unit <= 0xFFFF) Emit(char32_t(unit));
      fallbackLeft_ = state_.fallbackChars;
    } else if (word == "line") {
      Emit(0x2028);
    } else if (word == "tab" || word == "cell") {
      Emit(U'\t');
    } else if (word == "emdash") {
      Emit(0x2014);
    } else if (word == "endash") {
      Emit(0x2013);
    } else if (word == "lquote") {
      Emit(0x2018);
    } else if (word == "rquote") {
      Emit(0x2019);
    } else if (word == "ldblquote") {
      Emit(0x201C);
    } else if (word == "rdblquote") {
      Emit(0x201D);
    } else if (word == "bullet") {
      Emit(0x2022);
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
      Emit(U' ');
    } else if (IsDestination(word)) {
      state_.skipped = true;
    }
    // Every other word sets something the view does not show.
  }
};

}  // namespace

std::optional<TRtfDocument> ReadRtf(std::string_view bytes) { return TRtfReader(bytes).Read(); }

std::optional<TRtfDocument> ReadRtfFile(const std::filesystem::path& path) {
  std::error_code error;
  // Not a fifo or a device: reading one could wait for ever.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kRtfMaxBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte more than measured tells a file that changed while it was read.
  std::string bytes(size_t(size) + 1, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  if (in.bad() || uintmax_t(in.gcount()) != size) return std::nullopt;
  bytes.resize(size_t(size));
  return ReadRtf(bytes);
}
