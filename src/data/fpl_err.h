// The system's numbered messages. Constructing EKeltoError shows its message
// through the reporter seam; a data operation then throws it.
#pragma once
#include <string>

#include "data/text.h"

constexpr int kMessageCount = 35;  // codes 0..34; 33 has no text

// The message text for a code (CP1250, with its leading blank); empty when the
// table has no row for it.
AnsiString KeltoMessageText(int code);
inline int KeltoHelpTopic(int code) { return 2000 + 10 * code; }

// Where a message goes. The program installs the error window; tests install a
// recorder; with none installed a message goes nowhere.
class IErrorReporter {
 public:
  virtual ~IErrorReporter() = default;
  virtual void ShowError(int code, const AnsiString& text, int helpTopic) = 0;
  // The reason behind the next message (what happened to a file, in the
  // planner's words, UTF-8), given just before ShowError; empty when there is none.
  virtual void SetDetail(const std::string& detail) { (void)detail; }
};

void SetErrorReporter(IErrorReporter* reporter);
IErrorReporter* GetErrorReporter();

class EKeltoError {
 public:
  // A detail (the technical reason of a file's failure) goes into the log
  // (standard error); the reporter gets `shown` with the message, the same
  // reason in the planner's words (Polish, UTF-8), or the detail without one.
  explicit EKeltoError(int code, bool show = true, const std::string& detail = std::string(),
                       const std::string& shown = std::string());
  int Code() const { return code_; }

 private:
  int code_;
};
