// gen_school PROFILE [--seed N] OUT.tmr   writes one generated school
// gen_school --corpus DIR                  writes the reader's fuzz corpus
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/archive.h"
#include "gen_school.h"

namespace {
int Usage() {
  std::fprintf(stderr,
               "usage: gen_school small|medium|large|limit|joint|example [--seed N] OUT.tmr\n"
               "       gen_school --corpus DIR\n");
  return 2;
}

// Generated files carry empty window records, except the example file, whose
// windows are arranged as a planner would have them.
bool Write(const std::filesystem::path& out, const TArchiveTrailer& trailer = TArchiveTrailer()) {
  if (SaveArchiveFile(out, trailer)) return true;
  std::fprintf(stderr, "gen_school: cannot write %s\n", out.c_str());
  return false;
}

// Files of our own writer: an empty school, small schools of a few seeds and
// the example school.
int WriteCorpus(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  CreateDataObjects();
  if (!Write(dir / "empty.tmr")) return 1;
  for (uint64_t seed : {1, 2, 3}) {
    GenerateSchool(SchoolProfile::small, seed);
    if (!Write(dir / ("small-" + std::to_string(seed) + ".tmr"))) return 1;
  }
  GenerateSchool(SchoolProfile::example, 1);
  return Write(dir / "example.tmr", ExampleTrailer()) ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--corpus") return WriteCorpus(argv[2]);
  SchoolProfile profile;
  if (argc < 3 || !ParseProfile(argv[1], profile)) return Usage();
  uint64_t seed = 1;
  int i = 2;
  if (std::string(argv[i]) == "--seed") {
    if (argc != 5) return Usage();
    seed = std::strtoull(argv[3], nullptr, 10);
    i = 4;
  }
  if (i != argc - 1) return Usage();
  GenerateSchool(profile, seed);
  return Write(argv[i], profile == SchoolProfile::example ? ExampleTrailer() : TArchiveTrailer()) ? 0 : 1;
}
