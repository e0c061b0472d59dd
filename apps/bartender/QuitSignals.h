#pragma once

// Ctrl+C (SIGINT) or a kill (SIGTERM) ends a run the way closing the game does: the host
// leaves its frame loop and quits, which saves.
void CatchQuitSignals();
bool QuitSignalled();
