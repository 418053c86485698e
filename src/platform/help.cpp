/*
 * Records help requests in file-scope state instead of showing anything; Reset clears the record
 * but keeps the file name.
 */
#include "platform/help.h"

namespace {
QString g_file;
int g_lastTopic = -1;
int g_requests = 0;
}  // namespace

namespace help {

void SetHelpFile(const QString& file) { g_file = file; }
QString HelpFile() { return g_file; }

void ShowContext(int topic) {
  g_lastTopic = topic;
  ++g_requests;
}

int LastTopic() { return g_lastTopic; }
int RequestCount() { return g_requests; }
void Reset() {
  g_lastTopic = -1;
  g_requests = 0;
}

}  // namespace help
