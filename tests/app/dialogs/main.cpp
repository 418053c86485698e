// These tests drive real widgets: one QApplication for the whole run, on the
// offscreen platform unless the caller chose another.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/qt_settings.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  KeepQtSettingsApart();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
