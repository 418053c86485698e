// The one reset of the program's state for every test fixture: a fresh
// school and engine, and the engine's globals as a fresh program has them.
#pragma once

// Replaces the data objects and the plan engine with new, empty ones; the
// plan settings, the scope and the variant list as at start-up.
void ResetProgramState();
// Destroys the data objects and the engine, leaving the globals as reset.
void EndProgramState();
