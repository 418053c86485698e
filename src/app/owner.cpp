/*
 * Creates, connects and destroys the program's windows and the data-file module in one fixed
 * order. Each entry of kSteps pairs a create function, a wire function and a destroy function.
 * CreateWindows runs every create before any wire, so a wire function may reach a window or fplosa
 * that a later step makes. Wiring fills the main window's menu entries and its AddAppWindow list,
 * gives fplosa a load and save hook for each window record, and makes helper windows owned by the
 * plan or the variant list. TProgramShell is the one object through which the lower libraries
 * reach the main window and the file module, and DestroyWindows undoes the steps in reverse, so
 * the main window goes last.
 */
#include "app/owner.h"

#include <QCoreApplication>
#include <stdexcept>

#include "app/dialogs/fdodaj.h"
#include "app/fmenu.h"
#include "app/plosa.h"
#include "app/safefile.h"
#include "app/windows/fdni.h"
#include "app/windows/fintro.h"
#include "app/windows/fkelto.h"
#include "app/windows/flistaa.h"
#include "app/windows/fnaucz.h"
#include "app/windows/foddz.h"
#include "app/windows/fprzedm.h"
#include "app/windows/fprzydz.h"
#include "app/windows/fsale.h"
#include "app/windows/fspos.h"
#include "app/windows/fzesp.h"
#include "data/windows/fpl_err.h"
#include "engine/plopcje.h"
#include "engine/progress.h"
#include "engine/warianty.h"
#include "engine/windows/fautomat.h"
#include "engine/windows/fkontrol.h"
#include "engine/windows/flistab.h"
#include "engine/windows/flistac.h"
#include "engine/windows/fplopcje.h"
#include "engine/windows/fpodwsad.h"
#include "engine/windows/fwsad.h"
#include "grid/windows/fdruk.h"
#include "grid/windows/fhtml.h"
#include "grid/windows/fopcje.h"
#include "plan/fdysp.h"
#include "plan/fkonc.h"
#include "plan/flupa.h"
#include "plan/fmprzyd.h"
#include "plan/fplan.h"
#include "plan/fplannaucz.h"
#include "plan/fplansal.h"
#include "plan/fretusz.h"
#include "plan/fwolsale.h"
#include "plan/fzaawans.h"
#include "platform/ownerwindow.h"
#include "platform/shell.h"

namespace {

// What the windows of the lower libraries reach of the program.
class TProgramShell : public IProgramShell {
 public:
  // Forwarded to the main window's DataChanged. With no main window (before creation or after its
  // destroy step) the notice is dropped.
  void DataWindowClosed(TChange kind) override {
    if (ffmenu) ffmenu->DataChanged(kind);
  }
  // The data windows' grids as they are; until a window exists, the colour
  // its record in the data file keeps.
  TColor DataWindowCellColour(TrailerWindow w) const override {
    // A data window that exists answers with its grid's current colour. A kind outside these
    // seven, or a window not yet created, falls through to the stored record.
    switch (w) {
      case TrailerWindow::ffdni:
        if (ffdni) return ffdni->CellColour();
        break;
      case TrailerWindow::ffnaucz:
        if (ffnaucz) return ffnaucz->CellColour();
        break;
      case TrailerWindow::ffoddz:
        if (ffoddz) return ffoddz->CellColour();
        break;
      case TrailerWindow::ffprzedm:
        if (ffprzedm) return ffprzedm->CellColour();
        break;
      case TrailerWindow::ffsale:
        if (ffsale) return ffsale->CellColour();
        break;
      case TrailerWindow::ffprzydz:
        if (ffprzydz) return ffprzydz->CellColour();
        break;
      case TrailerWindow::ffspos:
        if (ffspos) return ffspos->CellColour();
        break;
      default:
        break;
    }
    // The fallback is the colour kept in fplosa's record for that window. Without fplosa it is the
    // default of a fresh TGridLayout.
    return fplosa ? fplosa->records.Layout(w).grid.OczkoKolor : TGridLayout().OczkoKolor;
  }
  IFileLayer& Files() override { return SafeFileLayer(); }
  // Without the file module there is nothing to save, so the call reports failure instead of
  // touching a missing object.
  bool SaveDataFile() override { return fplosa && fplosa->Save(); }
  void ShowProgress() override {
    // Does nothing while the progress window does not exist.
    if (ffzaawans) ffzaawans->Execute();
  }
  // Empty while the file module does not exist.
  QString DataFileName() const override { return fplosa ? fplosa->saveFileName : QString(); }
};
// A single static shell. WireMainWindow installs it and the main window's destroy step removes it
// before that window is destroyed.
TProgramShell g_shell;

// The hook captures the window object by reference, so it is valid only while that window lives.
// Loading hands the record read from the file to LoadLayout, and saving lets SaveLayout fill the
// record.
template <typename Record, typename W>
TRecordHook<Record> RecordOf(W& window) {
  return {[&window](const Record& r) { window.LoadLayout(r); },
          [&window](Record& r) { window.SaveLayout(r); }};
}

// What the main window opens of a data window: shown and brought forward.
template <typename W>
TMenuWindow MenuWindowOf(TOwned<W>& w) {
  // Captures the TOwned holder rather than the window, so each call uses whatever window the
  // holder has at that moment. The mode is ignored for the plain data windows.
  return {[&w](int) {
            w->show();
            w->raise();
            w->activateWindow();
          },
          [&w] { return w->isVisible(); }, [&w] { w->close(); }};
}

// ---- one wiring function per window, in the order of creation

void WireMainWindow() {
  SetProgramShell(&g_shell);
  // The main window gets batch progress reports through its IBatchProgress side.
  SetBatchProgress(ffmenu);
}

void WireErrorWindow() {
  // This is the first window passed to AddAppWindow, so CloseOtherWindows visits it before the
  // others.
  SetErrorReporter(ffpl_err);
  ffmenu->AddAppWindow(ffpl_err);
}

// The main window makes three more availability windows, owned by it (so
// CloseOtherWindows passes them by) and gone before it.
void CreateMainWindow() {
  ffmenu.Create();
  // These are parented to the main window and are never passed to AddAppWindow. Its destroy step
  // destroys them explicitly, before the main window itself.
  ffdyspOddz.Create(ffmenu.get());
  ffdyspNaucz.Create(ffmenu.get());
  ffdyspGdzie.Create(ffmenu.get());
  ffdyspGdzie->setWindowTitle(QString::fromUtf8("Gdzie można wpisać brakujący przedmiot?"));
}

void WireTeachersWindow() {
  // Setting the entry makes the window known to the main window. RefreshCommands, run at the end
  // of CreateWindows, then enables the commands whose entries are set.
  ffmenu->windows.naucz = MenuWindowOf(ffnaucz);
  fplosa->hooks.Layout(TrailerWindow::ffnaucz) = RecordOf<TWindowLayout>(*ffnaucz);
  ffmenu->AddAppWindow(ffnaucz);
}

void WireDaysWindow() {
  ffmenu->windows.dni = MenuWindowOf(ffdni);
  fplosa->hooks.Layout(TrailerWindow::ffdni) = RecordOf<TWindowLayout>(*ffdni);
  ffmenu->AddAppWindow(ffdni);
}

void WireSubjectsWindow() {
  ffmenu->windows.przedm = MenuWindowOf(ffprzedm);
  fplosa->hooks.Layout(TrailerWindow::ffprzedm) = RecordOf<TWindowLayout>(*ffprzedm);
  ffmenu->AddAppWindow(ffprzedm);
}

void WireCurriculumWindow() {
  // Unlike MenuWindowOf, this passes the main window's mode on to ShowForMode (0 for the
  // curriculum, 1 for the duty assignment).
  ffmenu->windows.przydz = {[](int mode) {
                              ffprzydz->ShowForMode(mode);
                              ffprzydz->raise();
                              ffprzydz->activateWindow();
                            },
                            [] { return ffprzydz->isVisible(); }, [] { ffprzydz->close(); }};
  fplosa->hooks.Layout(TrailerWindow::ffprzydz) = RecordOf<TWindowLayout>(*ffprzydz);
  ffmenu->AddAppWindow(ffprzydz);
}

void WireBlockSplitWindow() {
  // Shown through ShowGrid instead of show; the mode is ignored.
  ffmenu->windows.spos = {[](int) {
                            ffspos->ShowGrid();
                            ffspos->raise();
                            ffspos->activateWindow();
                          },
                          [] { return ffspos->isVisible(); }, [] { ffspos->close(); }};
  fplosa->hooks.Layout(TrailerWindow::ffspos) = RecordOf<TWindowLayout>(*ffspos);
  ffmenu->AddAppWindow(ffspos);
}

// The groups window has a record but no menu entry, and it is not an application window.
void WireGroupsWindow() { fplosa->hooks.Layout(TrailerWindow::ffzesp) = RecordOf<TWindowLayout>(*ffzesp); }

void WireRoomsWindow() {
  ffmenu->windows.sale = MenuWindowOf(ffsale);
  fplosa->hooks.Layout(TrailerWindow::ffsale) = RecordOf<TWindowLayout>(*ffsale);
  ffmenu->AddAppWindow(ffsale);
}

void WireClassesWindow() {
  ffmenu->windows.oddz = MenuWindowOf(ffoddz);
  fplosa->hooks.Layout(TrailerWindow::ffoddz) = RecordOf<TWindowLayout>(*ffoddz);
  ffmenu->AddAppWindow(ffoddz);
}

// The four instances' records; the three of the main window are no
// application windows of its own.
void WireAvailabilityWindows() {
  // All four instances have records, but only ffdysp joins the application window list. ffplan
  // already exists here although its step comes later, because all creates run before any wiring.
  fplosa->hooks.Layout(TrailerWindow::ffdysp) = RecordOf<TWindowLayout>(*ffdysp);
  fplosa->hooks.Layout(TrailerWindow::ffdyspOddz) = RecordOf<TWindowLayout>(*ffdyspOddz);
  fplosa->hooks.Layout(TrailerWindow::ffdyspNaucz) = RecordOf<TWindowLayout>(*ffdyspNaucz);
  fplosa->hooks.Layout(TrailerWindow::ffdyspGdzie) = RecordOf<TWindowLayout>(*ffdyspGdzie);
  ffmenu->AddAppWindow(ffdysp);
  // Above the plan, which keeps the focus as its cursor moves.
  for (QWidget* w : {static_cast<QWidget*>(ffdysp), static_cast<QWidget*>(ffdyspOddz),
                     static_cast<QWidget*>(ffdyspNaucz), static_cast<QWidget*>(ffdyspGdzie)})
    SetOwnerWindow(*w, ffplan);
}

// The pick list has only a record.
void WirePickList() { fplosa->hooks.Layout(TrailerWindow::fflistaa) = RecordOf<TWindowLayout>(*fflistaa); }

void WirePlanWindow() {
  // Besides its entry, the plan supplies clearPlan and busy. The main window uses busy to hold
  // back new commands while a plan command is running.
  ffmenu->windows.plan = {[](int) { ffplan->ShowPlan(); }, [] { return ffplan->isVisible(); },
                          [] { ffplan->close(); }};
  ffmenu->windows.clearPlan = [] { ffplan->ClearPlan(); };
  ffmenu->windows.busy = [] { return ffplan->Busy(); };
  fplosa->hooks.Layout(TrailerWindow::ffplan) = RecordOf<TWindowLayout>(*ffplan);
  ffmenu->AddAppWindow(ffplan);
}

void WirePlanOptionsWindow() {
  // The plan options live in the data file as a record converted to and from PlanSettings.options.
  // After a load, the options window is refreshed so it shows the loaded values.
  fplosa->hooks.planOptions = {[](const TPlanOptionsRecord& r) {
                                 PlanSettings.options.FromRecord(r);
                                 ffplopcj->Refresh();
                               },
                               [](TPlanOptionsRecord& r) { r = PlanSettings.options.ToRecord(); }};
  ffmenu->AddAppWindow(ffplopcj);
}

void WireVariantWindows() {
  // The room list has no step of its own. It is the variant list's member, so it exists as soon as
  // fflistab does.
  fflistac = fflistab->rooms;
  // Shown as the list shows, before the window manager has the list.
  SetOwnerWindow(*fflistac, fflistab);
  // The variant list becomes the chooser used by ListaWariantow.
  ListaWariantow.SetChooser(fflistab);
  fplosa->hooks.Layout(TrailerWindow::fflistab) = RecordOf<TWindowLayout>(*fflistab);
  fplosa->hooks.Layout(TrailerWindow::fflistac) = RecordOf<TWindowLayout>(*fflistac);
}

// The plan window aims it at its cursor cell.
// The availability presses of the auxiliary windows go to ffdysp.
void ShowAvailability(IndexKind kind, uint8_t index, uint32_t slot) {
  // Both the one-cell editor and the free-rooms window send their presses here, to the single
  // ffdysp instance.
  ffdysp->ShowForResource(kind, index, slot, nullptr, kNone);
}

void WireOneCellEditor() {
  fplosa->hooks.Layout(TrailerWindow::fflupa) = RecordOf<TWindowLayout>(*fflupa);
  fflupa->onShowAvailability = ShowAvailability;
  // Closing availability from the cell editor closes that same shared ffdysp.
  fflupa->onCloseAvailability = [] { ffdysp->close(); };
  ffmenu->AddAppWindow(fflupa);
  SetOwnerWindow(*fflupa, ffplan);
}

// Shown only through the plan window's toggle 5.
void WireMissingLessons() {
  fplosa->hooks.Layout(TrailerWindow::ffkonc) = RecordOf<TWindowLayout>(*ffkonc);
  ffmenu->AddAppWindow(ffkonc);
  SetOwnerWindow(*ffkonc, ffplan);
}

// Opened by the progress window and the missing-lessons window; the
// main window's file commands close it with the others.
void WireSummaryWindow() {
  fplosa->hooks.Layout(TrailerWindow::ffmprzydz) = RecordOf<TWindowLayout>(*ffmprzydz);
  ffmenu->AddAppWindow(ffmprzydz);
  SetOwnerWindow(*ffmprzydz, ffplan);
}

// Like fflistac, this picker is taken from its owning window rather than created by a step of its
// own.
void WireScopeWindows() { ffpodwsad = ffwsad->Picker; }

void WireDataCheck() {
  // Runs the data check modally through Execute.
  ffmenu->windows.dataCheck = [] { ffkontrola->Execute(); };
}

// The plan window aims it at its cursor's slot.
void WireFreeRooms() {
  fplosa->hooks.Layout(TrailerWindow::ffwolnesale) = RecordOf<TWindowLayout>(*ffwolnesale);
  ffwolnesale->onShowAvailability = ShowAvailability;
  ffmenu->AddAppWindow(ffwolnesale);
  SetOwnerWindow(*ffwolnesale, ffplan);
}

// Shown only through the plan window's toggles 6 and 7; the main window's
// file commands close them with the others.
void WireTeacherTimetable() {
  fplosa->hooks.Layout(TrailerWindow::ffplannaucz) = RecordOf<TWindowLayout>(*ffplannaucz);
  ffmenu->AddAppWindow(ffplannaucz);
  SetOwnerWindow(*ffplannaucz, ffplan);
}

void WireRoomTimetable() {
  fplosa->hooks.Layout(TrailerWindow::ffplansal) = RecordOf<TWindowLayout>(*ffplansal);
  ffmenu->AddAppWindow(ffplansal);
  SetOwnerWindow(*ffplansal, ffplan);
}

void WireAutomaton() { fplosa->hooks.Layout(TrailerWindow::ffautomat) = RecordOf<TWindowLayout>(*ffautomat); }

void WireHtmlWindow() {
  fplosa->hooks.html = {[](const THtmlSettings& s) { ffhtml->LoadSettings(s); },
                        [](THtmlSettings& s) { ffhtml->SaveSettings(s); }};
}

void WireFileModule() {
  // The file module's dialogs are owned by the main window. The main window's own record is a
  // TBoundsRect rather than a TWindowLayout.
  fplosa->dialogOwner = ffmenu;
  fplosa->hooks.mainWindow = RecordOf<TBoundsRect>(*ffmenu);
}

void WirePrintDialog() {
  ffmenu->windows.printerSetup = [] { ffdruk->PrinterSetup(); };
}

void WireContactWindow() {
  ffmenu->windows.contact = [] { ffkelto->Execute(); };
}

void WireInfoWindow() {
  // The info-file display is a callback stored on fplosa. ffintro's destroy step clears it while
  // fplosa, destroyed later, still exists.
  fplosa->showInfoFile = [](const QString& fileName, bool force, bool checkBoxVisible, bool onceOnly,
                            TColor colour) {
    ffintro->ShowFile(fileName, force, checkBoxVisible, onceOnly, colour);
  };
}

// One row per window: the three functions run in the table's order for create and wire, and in
// reverse for destroy.
struct TWindowStep {
  void (*create)();
  void (*wire)();
  void (*destroy)();
};

// The program's order of creation; destruction runs it backwards.
const TWindowStep kSteps[] = {
    {CreateMainWindow, WireMainWindow,
     [] {
       // The process-wide pointers are cleared first, so nothing reaches the main window during
       // its destruction. The three child windows go before their parent.
       SetBatchProgress(nullptr);
       SetProgramShell(nullptr);
       ffdyspGdzie.Destroy();
       ffdyspNaucz.Destroy();
       ffdyspOddz.Destroy();
       ffmenu.Destroy();
     }},
    {[] { ffpl_err.Create(); }, WireErrorWindow, [] { ffpl_err.Destroy(); }},
    {[] { ffnaucz.Create(); }, WireTeachersWindow, [] { ffnaucz.Destroy(); }},
    {[] { ffdni.Create(); }, WireDaysWindow, [] { ffdni.Destroy(); }},
    {[] { ffsale.Create(); }, WireRoomsWindow, [] { ffsale.Destroy(); }},
    {[] { ffoddz.Create(); }, WireClassesWindow, [] { ffoddz.Destroy(); }},
    {[] { ffprzedm.Create(); }, WireSubjectsWindow, [] { ffprzedm.Destroy(); }},
    {[] { ffdysp.Create(); }, WireAvailabilityWindows, [] { ffdysp.Destroy(); }},
    {[] { ffprzydz.Create(); }, WireCurriculumWindow, [] { ffprzydz.Destroy(); }},
    {[] { fflistaa.Create(); }, WirePickList, [] { fflistaa.Destroy(); }},
    {[] { ffzesp.Create(); }, WireGroupsWindow, [] { ffzesp.Destroy(); }},
    {[] { ffplan.Create(); }, WirePlanWindow, [] { ffplan.Destroy(); }},
    {[] { ffplopcj.Create(); }, WirePlanOptionsWindow, [] { ffplopcj.Destroy(); }},
    {[] { fflistab.Create(); }, WireVariantWindows, [] { fflistab.Destroy(); }},
    {[] { fflupa.Create(); }, WireOneCellEditor, [] { fflupa.Destroy(); }},
    {[] { ffdodaj.Create(); }, [] {}, [] { ffdodaj.Destroy(); }},
    {[] { ffkonc.Create(); }, WireMissingLessons, [] { ffkonc.Destroy(); }},
    {[] { ffmprzydz.Create(); }, WireSummaryWindow, [] { ffmprzydz.Destroy(); }},
    // Modal; opened by the plan, the curriculum and block-split windows, and
    // through the shell by the scope window and its item picker.
    {[] { ffzaawans.Create(); }, [] {}, [] { ffzaawans.Destroy(); }},
    {[] { ffwsad.Create(); }, WireScopeWindows, [] { ffwsad.Destroy(); }},
    {[] { ffretusz.Create(); }, [] {}, [] { ffretusz.Destroy(); }},
    {[] { ffkontrola.Create(); }, WireDataCheck, [] { ffkontrola.Destroy(); }},
    {[] { ffwolnesale.Create(); }, WireFreeRooms, [] { ffwolnesale.Destroy(); }},
    {[] { ffspos.Create(); }, WireBlockSplitWindow, [] { ffspos.Destroy(); }},
    {[] { ffplannaucz.Create(); }, WireTeacherTimetable, [] { ffplannaucz.Destroy(); }},
    {[] { ffplansal.Create(); }, WireRoomTimetable, [] { ffplansal.Destroy(); }},
    {[] { ffautomat.Create(); }, WireAutomaton, [] { ffautomat.Destroy(); }},
    {[] { fplosa.Create(); }, WireFileModule, [] { fplosa.Destroy(); }},
    {[] { ffkelto.Create(); }, WireContactWindow,
     [] {
       // ffkelto is destroyed while the main window still exists (that window goes last), so the
       // contact entry is cleared and the menu no longer calls into the destroyed window.
       if (ffmenu) ffmenu->windows.contact = nullptr;
       ffkelto.Destroy();
     }},
    // A job still open at exit ends with its pages kept.
    {[] { ffdruk.Create(); }, WirePrintDialog,
     [] {
       // An open print job is ended before the print dialog is destroyed.
       if (ffdruk) ffdruk->EndOpenJob();
       ffdruk.Destroy();
     }},
    // A press on the corner of any grid opens it.
    {[] { ffopcje.Create(); }, [] {}, [] { ffopcje.Destroy(); }},
    {[] { ffhtml.Create(); }, WireHtmlWindow, [] { ffhtml.Destroy(); }},
    {[] { ffintro.Create(); }, WireInfoWindow,
     [] {
       if (fplosa) fplosa->showInfoFile = nullptr;
       ffintro.Destroy();
     }},
};
}  // namespace

void CreateWindows() {
  // Destroying first lets CreateWindows be called again: windows from an earlier call go before
  // the new ones are made.
  DestroyWindows();
  // Every create runs before any wiring, since early wire functions use later objects. For
  // example, WireTeachersWindow (step 3) uses fplosa, which is created in step 28.
  for (const TWindowStep& s : kSteps) s.create();
  for (const TWindowStep& s : kSteps) s.wire();
  // Loading and saving reach every window record through its hook.
  if (!fplosa->hooks.Complete()) throw std::logic_error("a window record has no window");
  // Only after every entry is set does the main window enable the commands of the windows that
  // registered.
  ffmenu->RefreshCommands();
}

void DestroyWindows() {
  // Reverse order destroys fplosa before the windows its hooks point into, and destroys the main
  // window, created first, last of all.
  for (auto s = std::rbegin(kSteps); s != std::rend(kSteps); ++s) s->destroy();
}
