// The help service records what was asked for.
#include "platform/help.h"

#include <gtest/gtest.h>

namespace {

TEST(Help, RecordsTheLastTopicAndCountsRequests) {
  // The service keeps its state between tests, so the -1 and 0 checks hold only after a reset.
  help::Reset();
  EXPECT_EQ(help::LastTopic(), -1);
  EXPECT_EQ(help::RequestCount(), 0);
  help::ShowContext(2340);
  // LastTopic keeps only the latest topic, while RequestCount counts both calls.
  help::ShowContext(2000);
  EXPECT_EQ(help::LastTopic(), 2000);
  EXPECT_EQ(help::RequestCount(), 2);
  help::Reset();
  EXPECT_EQ(help::LastTopic(), -1);
  EXPECT_EQ(help::RequestCount(), 0);
}

TEST(Help, KeepsTheHelpFileName) {
  help::SetHelpFile(QStringLiteral("Tarmhlp.hlp"));
  EXPECT_EQ(help::HelpFile(), QStringLiteral("Tarmhlp.hlp"));
  // The name is set back to empty so no later test sees this one's help file.
  help::SetHelpFile(QString());
}

}  // namespace
