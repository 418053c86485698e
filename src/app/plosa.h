// The data files: the open and save dialogs, loading a timetable file or
// importing a Skorwel file, saving, and the window records that travel in the
// file with the school. The archive (data/archive.h) reads and writes the
// bytes; here each window applies or produces its own record.
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "data/archive.h"
#include "platform/owned.h"

class QWidget;

// A window's side of its record in the data file: load applies a record just
// read, save fills the record from the window as it is now.
template <typename Record>
struct TRecordHook {
  std::function<void(const Record&)> load;
  std::function<void(Record&)> save;
  explicit operator bool() const { return bool(load) && bool(save); }
};

// Every record of the data file has its window; the owner hooks them all in
// before anything is loaded or saved.
struct TWindowRecordHooks {
  TRecordHook<TBoundsRect> mainWindow;
  std::array<TRecordHook<TWindowLayout>, size_t(TrailerWindow::count)> layouts;
  TRecordHook<TPlanOptionsRecord> planOptions;
  TRecordHook<THtmlSettings> html;
  TRecordHook<TWindowLayout>& Layout(TrailerWindow w) { return layouts[size_t(w)]; }
  bool Complete() const {
    for (const auto& l : layouts)
      if (!l) return false;
    return mainWindow && planOptions && html;
  }
};

// One file dialog as the program describes it; the filter is "text|pattern"
// pairs separated by '|'.
struct TFileDialogSpec {
  const char* title;   // UTF-8
  const char* filter;  // UTF-8
  const char* defaultExt;
};

class Tfplosa {
 public:
  static const TFileDialogSpec kOpenDialog1;  // timetable files
  static const TFileDialogSpec kOpenDialog2;  // Skorwel files
  static const TFileDialogSpec kSaveDialog1;

  // programDir: the program's folder with a trailing '/', empty for the
  // application's own.
  explicit Tfplosa(const QString& programDir = QString());

  QString programDir;
  // The file each dialog names: OpenDialog1's is loaded by kind 1,
  // OpenDialog2's by kind 5, SaveDialog1's is the one saving writes.
  QString openFileName1;
  QString openFileName2;
  QString saveFileName;

  // The window records as last read, written or gathered.
  TArchiveTrailer records;
  TWindowRecordHooks hooks;
  // The information window's showing of a file (fileName, force,
  // checkBoxVisible, onceOnly, background colour); absent until it exists.
  std::function<void(const QString&, bool, bool, bool, TColor)> showInfoFile;
  // Dialogs are owned by this window.
  QWidget* dialogOwner = nullptr;
  // Where the bytes go; tests put a failing disk here.
  IFileLayer* files;

  bool SetExampleFile();
  // Kind 1: the timetable file dialog, kind 5: the Skorwel one; then Load.
  // False when cancelled or when the load failed. After a failed load that
  // named a copy holding the school, kind 1's dialog offers that copy, shown
  // although its name and folder are hidden.
  bool Open(int kind);
  // Loads OpenDialog1's file (kind 1) or OpenDialog2's (kind 5). The school
  // and every window record change only when the whole file was read; a
  // failure has been reported and leaves everything as it was. The offered
  // copy, once loaded, is saved under the damaged file's name.
  bool Load(int kind);
  // Writes the whole archive to SaveDialog1's file; with no file name yet that
  // is a failure (message 3). The old file is replaced only by a complete one.
  bool Save();
  // The save dialog, then Save; false when cancelled or when the save failed,
  // which leaves the file name as it was.
  bool SaveAs();
  // The program's information file in the information window.
  void ShowReadme(bool force, bool onceOnly);

  // Each window's record into `records`, and from it, in the file's order;
  // apply takes only what the last file carried.
  void GatherWindowRecords();
  void ApplyWindowRecords(bool newRecords);

 private:
  // Runs a file dialog through the modal seam; the chosen name, or empty.
  // `shown`: hidden files listed and the first filter that takes `current`
  // chosen, so that the file offered is in the list.
  QString RunDialog(const TFileDialogSpec& spec, bool save, const QString& current, bool shown = false);

  // The copy the last failed load named as holding the school, and the
  // damaged file it is a copy of; empty once used or after another load.
  QString offeredCopy_;
  QString offeredFor_;
};

extern TOwned<Tfplosa> fplosa;

// The dialogs' filter in Qt's form: one "text (patterns)" entry per pair.
QStringList QtNameFilters(const char* filterUtf8);
