// The automaton's run over the program's engine.
#include "engine/automat_run.h"

#include <algorithm>

#include "data/automat.h"
#include "data/limits.h"
#include "data/notify.h"
#include "engine/plan.h"
#include "engine/plopcje.h"
#include "engine/wsad.h"

TAutomatRun RunAutomat(TAutomat& jobs, uint32_t fromRow, IAutomatSave* save, IAutomatReport* report) {
  TAutomatRun run;
  const uint32_t n = jobs.Count();
  if (!Plan || fromRow >= n) return run;
  // Popped however the loop ends: a failing batch must not leave the scope
  // it loaded in force, nor a push without its pop.
  const TWsad::Saved saved(Wsad);
  for (uint32_t r = fromRow; r < n && r < jobs.Count(); ++r) {
    if (report) report->JobStarting(r);
    Wsad.LoadFromAuto(TAuto(jobs[r]));
    {
      TEditScope edit(TChange::Timetable, TEditScope::Counted);
      const TPlanSettings::AutomaticChoice automatic(PlanSettings);
      const int count = Plan->InsertBatch(kNone);
      jobs[r].entered = uint32_t(std::max(count, 0));
      // The job list feeds none of the engine's tables: nothing to rebuild.
      edit.Changed(TChange::Jobs, TEditScope::Counted);
    }
    if (jobs[r].saveToDisk && save && !save->SaveDataFile()) ++run.savesFailed;
    ++run.jobsRun;
    if (report) report->JobDone(r);
  }
  return run;
}
