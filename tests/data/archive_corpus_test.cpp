// The reader over the fuzz corpus (files of our own writer, the golden files
// and every regression file a fuzzing run found) and over a fixed set of
// deterministic mutations of each, under the properties the fuzz target
// checks. Under the sanitizers any read or write outside bounds fails here.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../tools/fuzz/archive_check.h"
#include "archive_test_util.h"
#include "support/school_fixture.h"

using namespace archive_test;

namespace {

constexpr int kMutationsPerFile = 150;

std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& dir : {TestData() / "corpus", TestData()}) {
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.is_regular_file() && e.path().extension() != ".md") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class ArchiveCorpusTest : public SchoolTest {};

TEST_F(ArchiveCorpusTest, CorpusIsThere) {
  const auto files = CorpusFiles();
  EXPECT_GE(std::count_if(files.begin(), files.end(),
                          [](const auto& p) { return p.parent_path().filename() == "corpus"; }),
            5);
}

TEST_F(ArchiveCorpusTest, EveryFileAndItsMutationsKeepTheReadersPromises) {
  for (const auto& path : CorpusFiles()) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<uint8_t> file = ReadFile(path);
    EXPECT_EQ(archive_check::Fault(file.data(), file.size()), "");
    uint64_t seed = 0;
    for (char ch : path.filename().string()) seed = seed * 131 + uint8_t(ch);
    SplitMix64 rng(seed);
    for (int m = 0; m < kMutationsPerFile; ++m) {
      std::vector<uint8_t> bad = archive_check::Mutate(file, rng);
      std::string fault = archive_check::Fault(bad.data(), bad.size());
      ASSERT_EQ(fault, "") << "mutation " << m;
    }
  }
}

// Our own files load as what they are.
TEST_F(ArchiveCorpusTest, GeneratedSchoolsLoad) {
  for (const auto& path : CorpusFiles()) {
    if (path.parent_path().filename() != "corpus" || path.extension() != ".tmr") continue;
    SCOPED_TRACE(path.filename().string());
    CreateDataObjects();
    TArchiveTrailer t;
    TLoadResult r = LoadArchiveFile(path, kArchiveOwn, t);
    EXPECT_TRUE(r) << r.failure;
  }
}

}  // namespace
