/*
 * Holds the single shell pointer that the program or a test installs; nothing here deletes it.
 */
#include "platform/shell.h"

namespace {
IProgramShell* g_shell = nullptr;
}

IProgramShell* ProgramShell() { return g_shell; }
void SetProgramShell(IProgramShell* shell) { g_shell = shell; }
