/*
 * Rebuilds program state for each fixture: ResetProgramState destroys the plan, recreates the data
 * objects and plan, then restores the engine's globals. EndProgramState restores the globals
 * before destroying both.
 */
#include "support/program_state.h"

#include "data/school.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "engine/progress.h"
#include "engine/warianty.h"
#include "engine/wsad.h"

namespace {
void ResetEngineGlobals() {
  // The box first: its own handler runs a preset, which the options then undo.
  PlanSettings.autoEntry.SetChecked(false);
  PlanSettings.autoEntry.SetEnabled(true);
  PlanSettings.scopeFromCursor.SetChecked(true);
  PlanSettings.scopeFromCursor.SetEnabled(true);
  PlanSettings.options = TPlanOptions();
  Wsad.Clear();
  ListaWariantow.Reset(0, 0);
  ListaWariantow.variantSort = ListaWariantow.roomSort = ListaWariantow.cancelled = 0;
  ListaWariantow.SetChooser(nullptr);
  SetBatchProgress(nullptr);
}
}  // namespace

void ResetProgramState() {
  DestroyPlan();
  CreateDataObjects();
  CreatePlan();
  // Runs last, after the new engine exists, so the globals end at start-up values whatever
  // creation left in them.
  ResetEngineGlobals();
}

void EndProgramState() {
  ResetEngineGlobals();
  DestroyPlan();
  DestroyDataObjects();
}
