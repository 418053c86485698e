// Where tests find their data files and leave what a reviewer looks at
// (screenshots, written files). The environment may override both.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string TestDataDir() {
  const char* env = std::getenv("TARM_TEST_DATA");
  return env && *env ? env : TARM_TEST_DATA_DIR;
}

inline std::string TestOutputDir() {
  const char* env = std::getenv("TARM_TEST_OUT");
  std::string dir = env && *env ? env : TARM_TEST_OUT_DIR;
  std::filesystem::create_directories(dir);
  return dir;
}
