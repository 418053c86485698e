// Progress of a running batch, as the engine reports it: the main window's
// progress bar implements it; a test stands in with a recorder. Nothing is
// reported while none is installed.
#pragma once
#include <cstdint>

class IBatchProgress {
 public:
  virtual ~IBatchProgress() = default;
  // After every placed block and every removal: the curriculum's hours and
  // the hours still to place (negative when more is placed than asked for).
  virtual void UpdateProgress(uint32_t totalHours, int64_t hoursLeft) = 0;
};

// The one that the batch operations report to; null for none. The caller
// keeps it alive while installed.
void SetBatchProgress(IBatchProgress* progress);
IBatchProgress* BatchProgress();
