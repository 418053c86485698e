// libFuzzer target for the archive reader: every input is loaded as our own
// file and as an import, under the properties of archive_check.h.
#include <cstdio>
#include <cstdlib>

#include "archive_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault = archive_check::Fault(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "archive property broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
