/*
 * Supports the application tests with whole-file byte helpers, a folder listing, a disk layer that
 * fails one chosen step, and a school dump for comparing state. Each FailingDisk override checks
 * the step chosen at construction: the matching step sets errno and returns -1 as a system call
 * would, and every other step passes to TSafeFileLayer, so a save runs normally up to the failing
 * point.
 */
#include "app_fixture.h"

#include <QDir>
#include <QFile>
#include <cctype>
#include <cerrno>

#include "data/school.h"
#include "support/school_builder.h"

// An unreadable file yields an empty vector, the same as an empty file.
std::vector<uint8_t> FileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  return std::vector<uint8_t>(b.begin(), b.end());
}

void WriteBytes(const QString& path, const std::vector<uint8_t>& bytes) {
  QFile f(path);
  // ASSERT_TRUE returns from this void function on failure, so nothing is written when the file
  // did not open.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

QStringList FolderEntries(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

int FailingDisk::CreateTemp(const std::string& dir, const std::string& prefix, std::string& name,
                            mode_t mode) {
  // The comma expression sets errno before returning -1.
  if (step_ == Create) return errno = ENOSPC, -1;
  return TSafeFileLayer::CreateTemp(dir, prefix, name, mode);
}

int FailingDisk::SetOwner(int fd, uid_t uid, gid_t gid) {
  if (step_ == Owner) return errno = EIO, -1;
  return TSafeFileLayer::SetOwner(fd, uid, gid);
}

int FailingDisk::SetMode(int fd, mode_t mode) {
  if (step_ == Mode) return errno = EIO, -1;
  return TSafeFileLayer::SetMode(fd, mode);
}

ssize_t FailingDisk::WriteSome(int fd, const uint8_t* data, size_t n) {
  if (step_ == Write) return errno = EIO, -1;
  // The first call writes half its bytes (n = 1000 writes 500); every later call fails with
  // ENOSPC.
  if (step_ == PartialWrite) {
    // Half of the image reaches the disk, then the disk is full.
    if (wroteOnce_) return errno = ENOSPC, -1;
    wroteOnce_ = true;
    return TSafeFileLayer::WriteSome(fd, data, n / 2);
  }
  if (step_ == Interrupted) {
    // Toggling makes odd calls fail with EINTR, counted in interruptions, and even calls write: n
    // = 10000 writes 5000, n = 3000 writes all 3000.
    wroteOnce_ = !wroteOnce_;
    if (wroteOnce_) return ++interruptions, errno = EINTR, -1;
    // A short write, so that the save has to come back for the rest.
    return TSafeFileLayer::WriteSome(fd, data, n > 4096 ? n / 2 : n);
  }
  return TSafeFileLayer::WriteSome(fd, data, n);
}

int FailingDisk::Truncate(int fd, off_t length) {
  if (step_ == Shorten) return errno = EIO, -1;
  return TSafeFileLayer::Truncate(fd, length);
}

int FailingDisk::Flush(int fd) {
  if (step_ == Sync) return errno = EIO, -1;
  return TSafeFileLayer::Flush(fd);
}

int FailingDisk::LinkTemp(int fd, const std::string& name) {
  if (step_ == Link) return errno = EMLINK, -1;
  return TSafeFileLayer::LinkTemp(fd, name);
}

int FailingDisk::CloseFile(int fd) {
  // The descriptor is closed for real before the failure is reported.
  int r = TSafeFileLayer::CloseFile(fd);
  if (step_ == Close) return errno = EIO, -1;
  return r;
}

int FailingDisk::RenameFile(const std::string& from, const std::string& to) {
  if (step_ == Rename) return errno = EXDEV, -1;
  return TSafeFileLayer::RenameFile(from, to);
}

namespace {
// The lists' search cursors ("c3 k16" after an opening bracket) are no stored data.
std::string WithoutCursors(const std::string& dump) {
  std::string out;
  for (size_t i = 0; i < dump.size(); ++i) {
    out += dump[i];
    // For example, "(c3 k16 x)" becomes "( x)"; after a bracket, "c" must be followed by digits, a
    // space, "k" and digits, otherwise the text is copied unchanged.
    if ((dump[i] != '(' && dump[i] != '{') || i + 1 >= dump.size() || dump[i + 1] != 'c') continue;
    size_t j = i + 2;
    while (j < dump.size() && std::isdigit(static_cast<unsigned char>(dump[j]))) ++j;
    if (j + 1 >= dump.size() || dump[j] != ' ' || dump[j + 1] != 'k') continue;
    j += 2;
    while (j < dump.size() && std::isdigit(static_cast<unsigned char>(dump[j]))) ++j;
    i = j - 1;  // the cursor is dropped, what follows it stays
  }
  return out;
}
}  // namespace

std::string FullDump() {
  std::string out = WithoutCursors(SchoolDump());
  // One line per job, with its name and entered count, is appended after the school's fields.
  for (const TAuto& job : Automat->items) out += "job " + job.name + " " + std::to_string(job.entered) + "\n";
  return out;
}
