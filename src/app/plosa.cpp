#include "app/plosa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <memory>

#include "app/safefile.h"
#include "data/fpl_err.h"
#include "data/notify.h"
#include "data/school.h"
#include "platform/cursor.h"
#include "platform/filedialog.h"
#include "platform/modal.h"
#include "platform/qtext.h"

namespace {

std::filesystem::path ToPath(const QString& name) {
  return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString FromPath(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

template <typename Record>
void Produce(const TRecordHook<Record>& hook, Record& record) {
  hook.save(record);
}

template <typename Record>
void Apply(const TRecordHook<Record>& hook, const Record& record) {
  hook.load(record);
}
}  // namespace

const TFileDialogSpec Tfplosa::kOpenDialog1 = {
    "Odczyt pliku planu lekcji", "Pliki Tarmino (*.tmr)|*.tmr|Wszystkie pliki (*.*)|*.*", "tmr"};
const TFileDialogSpec Tfplosa::kOpenDialog2 = {
    "Odczyt danych z Skorwel", "Pliki Skorwel (*.pro)|*.pro|Wszystkie pliki (*.*)|*.*", "pro"};
const TFileDialogSpec Tfplosa::kSaveDialog1 = {"Zapis pliku z rozkładem lekcji", "Pliki Tarmino|*.tmr",
                                               "tmr"};

TOwned<Tfplosa> fplosa;

QStringList QtNameFilters(const char* filterUtf8) {
  const QStringList parts = ToQ(PL(filterUtf8)).split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& text = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt takes the patterns from the parentheses; a text that shows them already keeps its words.
    out << (text.contains(QLatin1Char('(')) ? text
                                            : text + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return out;
}

namespace {
// The first "text|pattern" pair whose patterns take the file name, or -1.
qsizetype FilterTaking(const char* filterUtf8, const QString& fileName) {
  const QStringList parts = ToQ(PL(filterUtf8)).split(QLatin1Char('|'));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    if (QDir::match(parts[i + 1], fileName)) return i / 2;
  return -1;
}
}  // namespace

Tfplosa::Tfplosa(const QString& dir) : programDir(dir), files(&SafeFileLayer()) {
  if (programDir.isEmpty()) programDir = QCoreApplication::applicationDirPath();
  if (!programDir.endsWith(QLatin1Char('/'))) programDir += QLatin1Char('/');
}

bool Tfplosa::SetExampleFile() {
  openFileName1 = programDir + QStringLiteral("Przyklad.tmr");
  return true;
}

QString Tfplosa::RunDialog(const TFileDialogSpec& spec, bool save, const QString& current, bool shown) {
  QFileDialog dialog(dialogOwner, ToQ(PL(spec.title)));
  // Qt's own dialog, so that it runs through the modal seam like every other.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  UseProgramLocale(dialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(QtNameFilters(spec.filter));
  dialog.setDefaultSuffix(QString::fromLatin1(spec.defaultExt));
  if (shown) {
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    const QStringList filters = dialog.nameFilters();
    const qsizetype taking = FilterTaking(spec.filter, QFileInfo(current).fileName());
    if (taking >= 0 && taking < filters.size()) dialog.selectNameFilter(filters[taking]);
  }
  // Qt's Polish translation names the save button "Zachowaj"; the program's
  // own word for saving is "Zapisz".
  if (save) dialog.setLabelText(QFileDialog::Accept, ToQ(PL("Zapisz")));
  if (!current.isEmpty())
    dialog.selectFile(current);
  else
    dialog.setDirectory(programDir);
  if (modal::Exec(dialog) != QDialog::Accepted) return QString();
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.front();
}

bool Tfplosa::Open(int kind) {
  const bool skorwel = kind == kArchiveSkorwel;
  // The copy lies under a hidden name, often in a hidden folder: offered
  // chosen and shown, one acceptance loads it.
  if (!offeredCopy_.isEmpty() && !QFileInfo(offeredCopy_).isFile()) offeredCopy_ = offeredFor_ = QString();
  const bool offer = !skorwel && !offeredCopy_.isEmpty();
  const QString& current = offer ? offeredCopy_ : skorwel ? openFileName2 : openFileName1;
  QString name = RunDialog(skorwel ? kOpenDialog2 : kOpenDialog1, false, current, offer);
  if (name.isEmpty()) return false;
  (skorwel ? openFileName2 : openFileName1) = name;
  return Load(kind);
}

bool Tfplosa::Load(int kind) {
  const QString name = kind == kArchiveSkorwel ? openFileName2 : openFileName1;
  KlepsydrKursor hourglass;
  // The records start as the windows are now, so that what the file does not
  // carry keeps the windows' present state.
  GatherWindowRecords();
  TEditScope edit(TEditScope::Unmarked);
  TLoadResult result = LoadArchiveFile(ToPath(name), kind, records, *files);
  const bool copyLoaded =
      result && kind == kArchiveOwn && !offeredCopy_.isEmpty() && QFileInfo(name) == QFileInfo(offeredCopy_);
  const QString damaged = offeredFor_;
  // Only a copy that holds the school is offered; any other load ends the offer.
  offeredCopy_ = result ? QString() : FromPath(result.keptCopy);
  offeredFor_ = offeredCopy_.isEmpty() ? QString() : name;
  if (!result) return false;
  edit.Changed(TChange::SchoolReplaced, TEditScope::Counted);
  if (kind == kArchiveOwn) {
    if (result.trailerRead) ApplyWindowRecords(result.newRecordsRead);
    // The copy stands in for the damaged file: saving it there restores the
    // file, and the save that succeeds takes the copy away.
    if (copyLoaded) openFileName1 = damaged;
    saveFileName = copyLoaded ? damaged : name;
  }
  return true;
}

bool Tfplosa::Save() {
  KlepsydrKursor hourglass;
  if (saveFileName.isEmpty()) {
    EKeltoError(3);
    return false;
  }
  GatherWindowRecords();
  return SaveArchiveFile(ToPath(saveFileName), records, *files);
}

bool Tfplosa::SaveAs() {
  QString name = RunDialog(kSaveDialog1, true, saveFileName);
  if (name.isEmpty()) return false;
  const QString previous = saveFileName;
  saveFileName = name;
  if (Save()) return true;
  saveFileName = previous;
  return false;
}

void Tfplosa::ShowReadme(bool force, bool onceOnly) {
  if (showInfoFile) showInfoFile(programDir + QStringLiteral("tarm2001.rtf"), force, false, onceOnly, kAqua);
}

void Tfplosa::GatherWindowRecords() {
  Produce(hooks.mainWindow, records.mainWindow);
  for (size_t w = 0; w < size_t(TrailerWindow::count); ++w) Produce(hooks.layouts[w], records.layouts[w]);
  Produce(hooks.planOptions, records.planOptions);
  Produce(hooks.html, records.html);
}

void Tfplosa::ApplyWindowRecords(bool newRecords) {
  Apply(hooks.mainWindow, records.mainWindow);
  for (auto w = TrailerWindow::ffdni; w <= TrailerWindow::fflistac; w = TrailerWindow(uint8_t(w) + 1))
    Apply(hooks.Layout(w), records.Layout(w));
  Apply(hooks.planOptions, records.planOptions);
  for (auto w = TrailerWindow::ffspos; w <= TrailerWindow::ffplannaucz; w = TrailerWindow(uint8_t(w) + 1))
    Apply(hooks.Layout(w), records.Layout(w));
  if (!newRecords) return;
  Apply(hooks.Layout(TrailerWindow::ffautomat), records.Layout(TrailerWindow::ffautomat));
  Apply(hooks.html, records.html);
  Apply(hooks.Layout(TrailerWindow::ffplansal), records.Layout(TrailerWindow::ffplansal));
}
