// The automaton's run: its jobs from one row to the last, each loaded into
// the scope of batch work and inserted as one batch with the automatic,
// strict choice, its count stored in the job and the data file saved after
// it when the job asks. The window is its view through IAutomatReport; the
// saving is the file module's, handed in as an IAutomatSave.
#pragma once
#include <cstdint>

class TAutomat;

class IAutomatSave {
 public:
  virtual ~IAutomatSave() = default;
  // Saves the data file as the save command does; false when it failed (the
  // save has shown its message then, and the run goes on).
  virtual bool SaveDataFile() = 0;
};

class IAutomatReport {
 public:
  virtual ~IAutomatReport() = default;
  // The job at this row is about to run: the view's cursor moves to it.
  virtual void JobStarting(uint32_t row) = 0;
  // The job has run, its count stored (and the file saved when it asked):
  // the view repaints its row; the timetable's views have had the notice.
  virtual void JobDone(uint32_t row) = 0;
};

struct TAutomatRun {
  uint32_t jobsRun = 0;
  uint32_t savesFailed = 0;
};

// Runs jobs fromRow ... last in order over the program's engine (Plan, Wsad,
// PlanSettings); nothing when fromRow is beyond the last job. Each job's batch
// is one edit of its own, closed before the job's save, so a save clears the
// data-modified flag for what was done up to it: call it outside any edit
// scope. The scope of batch work in force before the run comes back after
// it, also when a batch throws, which ends the run with the jobs before it
// keeping their counts and saved files. save and report may be null.
TAutomatRun RunAutomat(TAutomat& jobs, uint32_t fromRow, IAutomatSave* save, IAutomatReport* report);
