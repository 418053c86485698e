// A file torn by an interrupted in-place save, restored the way the failed
// load's message tells: "Odczytaj wszystko" offers the kept copy, chosen and
// shown in its folder, and "Zapisz pod nową nazwą" then offers the damaged
// file's name, so that the planner accepts two dialogs and types nothing.
#include <sys/stat.h>

#include <QAbstractProxyModel>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QListView>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app_fixture.h"
#include "data/archive.h"
#include "data/school.h"
#include "gen_school.h"

namespace fs = std::filesystem;

namespace {
// The program's disk with a full disk once `failAt` bytes of the file with
// inode `target` are written; where `noCopyIn` names the file's folder,
// nothing can be made there, so the copy goes to the state folder.
class TearingDisk : public TSafeFileLayer {
 public:
  ino_t target = 0;
  off_t failAt = 4096;
  fs::path noCopyIn;

 protected:
  int CreateTemp(const std::string& dir, const std::string& prefix, std::string& name, mode_t mode) override {
    std::error_code ec;
    if (!noCopyIn.empty() && fs::equivalent(dir, noCopyIn, ec)) return errno = EACCES, -1;
    return TSafeFileLayer::CreateTemp(dir, prefix, name, mode);
  }
  ssize_t WriteSome(int fd, const uint8_t* data, size_t n) override {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_ino == target) {
      const off_t at = ::lseek(fd, 0, SEEK_CUR);
      if (at >= failAt) return errno = ENOSPC, -1;
      n = std::min(n, size_t(failAt - at));
    }
    return TSafeFileLayer::WriteSome(fd, data, n);
  }
};

ino_t InodeOf(const QString& p) {
  struct stat st {};
  return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_ino : 0;
}

// Lets the dialog's file list fill from its own thread, up to ten seconds.
template <typename Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

// What an open or save dialog offered when it came up: the file its name box
// holds, the folder, the filter, whether hidden files are listed, and whether
// its list shows the offered file (in the folder shown, not filtered out)
// and has it selected.
struct Offered {
  QString file, folder, filter;
  bool hidden = false, listed = false, selected = false;
};

// Arms the next file dialog to take what it offers (accepted, or cancelled
// when `accept` is false) and to record the offer.
void TakeTheOffer(Offered* seen, bool accept) {
  modal::Arm([seen, accept](QDialog& d) {
    auto* fd = qobject_cast<QFileDialog*>(&d);
    EXPECT_NE(fd, nullptr) << "expected a file dialog";
    if (!fd) return int(QDialog::Rejected);
    const QStringList files = fd->selectedFiles();
    seen->file = files.size() == 1 ? files.front() : QString();
    seen->folder = fd->directory().absolutePath();
    seen->filter = fd->selectedNameFilter();
    seen->hidden = (fd->filter() & QDir::Hidden) != 0;
    // The list shows the file model through the dialog's proxy.
    auto* list = fd->findChild<QListView*>(QStringLiteral("listView"));
    auto* proxy = fd->proxyModel();
    auto* model = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
    EXPECT_TRUE(list && model && list->model() == proxy);
    if (list && model && list->model() == proxy && !seen->file.isEmpty()) {
      const QString file = seen->file;
      seen->listed = WaitFor([&] { return model->index(file).isValid(); });
      const QModelIndex at = proxy->mapFromSource(model->index(file));
      seen->listed =
          seen->listed && at.isValid() && at.parent() == list->rootIndex() && !list->isRowHidden(at.row());
      seen->selected = seen->listed && list->selectionModel()->isSelected(at);
    }
    return int(accept ? QDialog::Accepted : QDialog::Rejected);
  });
}
}  // namespace

class KeptCopyAppTest : public AppTest {
 protected:
  std::optional<std::string> oldState, oldCache;
  QString stateHome;

  void SetUp() override {
    AppTest::SetUp();
    if (const char* v = std::getenv("XDG_STATE_HOME")) oldState = v;
    if (const char* v = std::getenv("XDG_CACHE_HOME")) oldCache = v;
    // A home of the test's own: the state folder lies in a hidden folder there.
    stateHome = Path("home/.local/state");
    ASSERT_TRUE(QDir().mkpath(stateHome));
    ASSERT_TRUE(QDir().mkpath(Path("home/.cache")));
    ::setenv("XDG_STATE_HOME", QFile::encodeName(stateHome).constData(), 1);
    ::setenv("XDG_CACHE_HOME", QFile::encodeName(Path("home/.cache")).constData(), 1);
  }
  void TearDown() override {
    for (const auto& [name, old] : {std::pair{"XDG_STATE_HOME", &oldState}, {"XDG_CACHE_HOME", &oldCache}})
      if (*old)
        ::setenv(name, (*old)->c_str(), 1);
      else
        ::unsetenv(name);
    fplosa->files = &SafeFileLayer();
    AppTest::TearDown();
  }

  // The save of another school over `file` (hard-linked as `link`, so
  // written in place) torn part-way; the copy the save kept.
  QString TearBySave(const QString& file, const QString& link, bool copyInStateFolder) {
    EXPECT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    GenerateSchool(SchoolProfile::small, 22);
    Prog->modified = 1;
    TearingDisk disk;
    disk.target = InodeOf(file);
    if (copyInStateFolder) disk.noCopyIn = QFile::encodeName(QFileInfo(file).absolutePath()).toStdString();
    fplosa->files = &disk;
    fplosa->saveFileName = file;
    EXPECT_FALSE(ffmenu->MenuZapisClick());
    fplosa->files = &SafeFileLayer();
    EXPECT_EQ(errors.Codes(), std::vector<int>({3}));
    errors.shown.clear();
    const fs::path copy = SafeFileLayer().KeptCopyOf(QFile::encodeName(file).toStdString());
    return QFile::decodeName(QByteArray::fromStdString(copy.string()));
  }

  // A folder of the case's own and the file "plan.tmr" to be in it, with
  // the school a save would write there in the program; the file's name.
  QString CaseFile(int n) {
    errors.shown.clear();
    const QString folder = Path(("data" + std::to_string(n)).c_str());
    EXPECT_TRUE(QDir().mkpath(folder));
    GenerateSchool(SchoolProfile::small, 21);
    Prog->fileVersion = kArchiveVersion;  // as a file of our own leaves it
    return folder + QStringLiteral("/plan.tmr");
  }

  // "Odczytaj wszystko" on the file, refused, with the planner's work let go.
  void FailToOpen(const QString& file) {
    AnswerBox(QMessageBox::No);
    AnswerFile(file);
    EXPECT_FALSE(ffmenu->MenuOdczytClick());
    EXPECT_EQ(errors.Codes(), std::vector<int>({1}));
  }
};

TEST_F(KeptCopyAppTest, TheFailedLoadsStepsRestoreATornFileFromItsCopy) {
  const struct {
    const char* name;
    bool copyInStateFolder;
  } cases[] = {
      {"the copy beside the file", false},
      {"the copy in the state folder", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = CaseFile(n++);
    const QString folder = QFileInfo(file).absolutePath();
    const QString link = folder + QStringLiteral("/link.tmr");
    fplosa->saveFileName = file;
    ASSERT_TRUE(fplosa->Save());
    const std::string school = FullDump();

    const QString copy = TearBySave(file, link, c.copyInStateFolder);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(QFileInfo(copy).absolutePath(),
              c.copyInStateFolder ? stateHome + QStringLiteral("/tarmino") : folder);
    EXPECT_TRUE(copy.contains(QStringLiteral("/."))) << "the copy does not lie hidden";

    FailToOpen(file);
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_NE(errors.shown[0].detail.find("„" + copy.toStdString() + "”. Otwórz tę kopię"), std::string::npos)
        << errors.shown[0].detail;
    errors.shown.clear();

    // "Odczytaj wszystko" again: the copy chosen and listed in its folder.
    Offered open;
    AnswerBox(QMessageBox::No);
    TakeTheOffer(&open, true);
    ASSERT_TRUE(ffmenu->MenuOdczytClick());
    EXPECT_EQ(open.file, copy);
    EXPECT_EQ(open.folder, QFileInfo(copy).absolutePath());
    EXPECT_TRUE(open.hidden);
    EXPECT_EQ(open.filter, QStringLiteral("Wszystkie pliki (*.*)"));
    EXPECT_TRUE(open.listed) << "the copy is not in the dialog's list";
    EXPECT_TRUE(open.selected);
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(FullDump(), school);

    // "Zapisz pod nową nazwą": the damaged file's name, accepted as offered.
    Offered save;
    TakeTheOffer(&save, true);
    ASSERT_TRUE(ffmenu->MenuZapisJakoClick());
    EXPECT_EQ(save.file, file);
    EXPECT_EQ(save.folder, folder);
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_FALSE(QFileInfo::exists(copy)) << "the copy stayed after the file was restored";
    EXPECT_EQ(FileBytes(link), FileBytes(file)) << "the hard link was split";

    // The offer is used up: the next opening offers the file itself.
    Offered next;
    TakeTheOffer(&next, false);
    EXPECT_FALSE(ffmenu->MenuOdczytClick());
    EXPECT_EQ(next.file, file);
    EXPECT_FALSE(next.hidden);

    // The restored file loads and holds the school.
    GenerateSchool(SchoolProfile::small, 23);
    fplosa->openFileName1 = file;
    ASSERT_TRUE(fplosa->Load(kArchiveOwn));
    EXPECT_EQ(FullDump(), school);
    EXPECT_TRUE(errors.shown.empty());
  }
}

// Only a copy that holds the school is offered: not the copy of a file that
// was damaged already, no copy once another file's load failed without one,
// and none that a later save over the file has taken away.
TEST_F(KeptCopyAppTest, NoCopyIsOfferedThatDoesNotHoldTheSchool) {
  const struct {
    const char* name;
    bool damagedBefore;
    bool anotherFailedLoad;
    bool savedOver;
  } cases[] = {
      {"a copy of damaged bytes", true, false, false},
      {"a whole copy, then another file's failed load without one", false, true, false},
      {"a whole copy, then the file saved whole again", false, false, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = CaseFile(n++);
    const QString folder = QFileInfo(file).absolutePath();
    if (c.damagedBefore) {
      WriteBytes(file, std::vector<uint8_t>(40000, 0x5a));
    } else {
      fplosa->saveFileName = file;
      ASSERT_TRUE(fplosa->Save());
    }
    const QString copy = TearBySave(file, folder + QStringLiteral("/link.tmr"), false);
    ASSERT_FALSE(copy.isEmpty());
    FailToOpen(file);
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_NE(errors.shown[0].detail.find(copy.toStdString()), std::string::npos) << errors.shown[0].detail;
    errors.shown.clear();
    QString expected = file;
    if (c.anotherFailedLoad) {
      expected = folder + QStringLiteral("/other.tmr");
      const std::vector<uint8_t> image = WriteArchiveImage(TArchiveTrailer());
      WriteBytes(expected, std::vector<uint8_t>(image.begin(), image.begin() + long(image.size() / 2)));
      FailToOpen(expected);
      errors.shown.clear();
    }
    if (c.savedOver) {
      fplosa->saveFileName = file;
      ASSERT_TRUE(fplosa->Save());
      ASSERT_FALSE(QFileInfo::exists(copy));
    }

    Offered open;
    if (!c.savedOver) AnswerBox(QMessageBox::No);  // the work the torn save did not write
    TakeTheOffer(&open, false);
    EXPECT_FALSE(ffmenu->MenuOdczytClick());
    EXPECT_EQ(open.file, expected);
    EXPECT_FALSE(open.hidden);
    EXPECT_EQ(open.filter, QStringLiteral("Pliki Tarmino (*.tmr)"));
    EXPECT_EQ(QFileInfo::exists(copy), !c.savedOver);
  }
}
