// Every test of the data model starts from a fresh school and records the
// numbered messages instead of showing them.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "data/fpl_err.h"
#include "data/school.h"
#include "support/program_state.h"

class ErrorRecorder : public IErrorReporter {
 public:
  struct Shown {
    int code;
    AnsiString text;
    int helpTopic;
    std::string detail;  // the reason given with it, if any
  };
  std::vector<Shown> shown;
  void SetDetail(const std::string& detail) override { pendingDetail_ = detail; }
  void ShowError(int code, const AnsiString& text, int helpTopic) override {
    shown.push_back({code, text, helpTopic, pendingDetail_});
    pendingDetail_.clear();
  }
  std::vector<int> Codes() const {
    std::vector<int> c;
    for (const auto& s : shown) c.push_back(s.code);
    return c;
  }

 private:
  std::string pendingDetail_;
};

class SchoolTest : public ::testing::Test {
 protected:
  ErrorRecorder errors;
  void SetUp() override {
    SetErrorReporter(&errors);
    ResetProgramState();
  }
  void TearDown() override {
    EndProgramState();
    SetErrorReporter(nullptr);
  }
};

// Runs op, expects it to throw EKeltoError with `expected_code` after showing exactly that message.
#define EXPECT_KELTO_ERROR(op, expected_code)                    \
  do {                                                           \
    size_t before_ = errors.shown.size();                        \
    int got_ = -1;                                               \
    try {                                                        \
      op;                                                        \
    } catch (const EKeltoError& e_) {                            \
      got_ = e_.Code();                                          \
    }                                                            \
    EXPECT_EQ(got_, (expected_code)) << #op;                     \
    ASSERT_EQ(errors.shown.size(), before_ + 1) << #op;          \
    EXPECT_EQ(errors.shown.back().code, (expected_code)) << #op; \
  } while (0)
