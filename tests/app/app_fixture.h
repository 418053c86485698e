// The program as main() builds it, with the numbered messages recorded and
// every dialog answered by the test; a folder of its own for the files.
#pragma once
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

#include "app/fmenu.h"
#include "app/plosa.h"
#include "app/safefile.h"
#include "app/trm_main.h"
#include "platform/modal.h"
#include "support/program_state.h"
#include "support/school_fixture.h"

// A dialog as the test saw it.
struct SeenDialog {
  QString title;
  QString text;
  QStringList filters;
};

class AppTest : public ::testing::Test {
 protected:
  ErrorRecorder errors;
  QTemporaryDir dir;

  void SetUp() override {
    modal::Reset();
    modal::SetRequireAnswers(true);
    ResetProgramState();
    StartProgram();
    SetErrorReporter(&errors);
    ASSERT_TRUE(dir.isValid());
    fplosa->programDir = dir.path() + QLatin1Char('/');
  }
  void TearDown() override {
    EXPECT_EQ(modal::Pending(), 0) << "a dialog the test expected never came";
    EXPECT_EQ(modal::UnansweredCount(), 0) << "a dialog came that the test did not expect";
    SetErrorReporter(nullptr);
    EndProgram();
    EndProgramState();
    modal::Reset();
    modal::SetRequireAnswers(false);
  }

  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

  // The next message box is answered with the button.
  static void AnswerBox(QMessageBox::StandardButton button, SeenDialog* seen = nullptr) {
    modal::Arm([button, seen](QDialog& d) {
      auto* box = qobject_cast<QMessageBox*>(&d);
      EXPECT_NE(box, nullptr) << "expected a message box";
      if (box && seen) {
        seen->title = box->windowTitle();
        seen->text = box->text();
      }
      return int(button);
    });
  }
  // The next file dialog chooses the file (or is cancelled for an empty name).
  static void AnswerFile(const QString& file, SeenDialog* seen = nullptr) {
    modal::Arm([file, seen](QDialog& d) {
      auto* fd = qobject_cast<QFileDialog*>(&d);
      EXPECT_NE(fd, nullptr) << "expected a file dialog";
      if (!fd) return int(QDialog::Rejected);
      if (seen) {
        seen->title = fd->windowTitle();
        seen->filters = fd->nameFilters();
      }
      if (file.isEmpty()) return int(QDialog::Rejected);
      fd->selectFile(file);
      return int(QDialog::Accepted);
    });
  }
};

// Whole-file helpers.
std::vector<uint8_t> FileBytes(const QString& path);
void WriteBytes(const QString& path, const std::vector<uint8_t>& bytes);
// The files in a folder, hidden ones too.
QStringList FolderEntries(const QString& dir);

// The safe disk with one of its steps failing (Interrupted: every other write
// is interrupted by a signal before it writes anything, which is no failure).
class FailingDisk : public TSafeFileLayer {
 public:
  enum Step {
    None,
    Create,
    Owner,
    Mode,
    Write,
    PartialWrite,
    Interrupted,
    Shorten,
    Sync,
    Link,
    Close,
    Rename
  };
  explicit FailingDisk(Step step, bool unnamedTemp = true) : step_(step) { unnamedTemp_ = unnamedTemp; }
  int interruptions = 0;

 protected:
  int CreateTemp(const std::string& dir, const std::string& prefix, std::string& name, mode_t mode) override;
  int SetOwner(int fd, uid_t uid, gid_t gid) override;
  int SetMode(int fd, mode_t mode) override;
  ssize_t WriteSome(int fd, const uint8_t* data, size_t n) override;
  int Truncate(int fd, off_t length) override;
  int Flush(int fd) override;
  int LinkTemp(int fd, const std::string& name) override;
  int CloseFile(int fd) override;
  int RenameFile(const std::string& from, const std::string& to) override;

 private:
  Step step_;
  bool wroteOnce_ = false;
};

// Every stored field of the school, the jobs included.
std::string FullDump();
