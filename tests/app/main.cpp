// These tests drive the program's own windows: one application object of the
// program's kind for the whole run, on the offscreen platform unless the
// caller chose another.
#include <gtest/gtest.h>

#include "app/trm_main.h"
#include "support/qt_settings.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  KeepQtSettingsApart();
  TTarmApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
