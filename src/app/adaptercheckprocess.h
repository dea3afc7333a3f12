#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the adapter checker needs of the system, one source per system: its
// rounds in processes of their own (so an adapter that crashes is reported,
// not the checker's end), the threads of this process, a program run to feed
// the adapter, and the checker's own folder.
namespace temparix::check {

// A round of the check by its number; its exit status is its failures.
using Round = int (*)(int number);

// Memory this process and its rounds share (the step under way when a crash
// came), made once before the first round; a round's process sees the same.
void* SharedBlock(size_t size);

// The round's number when this process is a round the checker started (on
// Windows the checker is started again for it), else 0. A round's process is
// set up so that a crash ends it with a status the checker can name.
int RoundOfThisProcess();

// Runs `round(number)` in a process of its own: its exit status, or -1 with
// `crash` saying how it ended ("Aborted", "Segmentation fault", …).
int RunRound(Round round, int number, std::string& crash);

// The threads this process has now.
int ThreadCount();

// Runs `program` (its first word the program, found as the system's search
// finds it; no shell) and waits for it: its exit status, -1 when it did not start.
int RunProgram(const std::vector<std::string>& program);

// The folder of the checker's own executable.
std::string OwnFolder();

// Whether `name` names a path (as the user typed it) rather than a bare file name.
bool HasFolder(const std::string& name);

}  // namespace temparix::check
