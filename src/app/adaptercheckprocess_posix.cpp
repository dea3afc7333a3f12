/*
 * Runs a round in a fork of the checker and turns its end into an exit status or the name of the
 * signal that killed it. The shared block must be mapped before the fork: parent and child then
 * see the same memory, and the step a round wrote there outlives its crash. Thread count and own
 * folder are read from /proc.
 */
#include <dirent.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/adaptercheckprocess.h"

extern char** environ;

namespace temparix::check {

void* SharedBlock(size_t size) {
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

int RoundOfThisProcess() {
    return 0;  // a round is a fork of the checker, never a process started afresh
}

int RunRound(Round round, int number, std::string& crash) {
    // Text still buffered here would be copied into the child and printed a second time by the
    // child's first flush.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) std::_Exit(round(number));
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        crash = "the round did not start";
        return -1;
    }
    if (WIFSIGNALED(status)) {
        crash = strsignal(WTERMSIG(status));
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int ThreadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}

int RunProgram(const std::vector<std::string>& program) {
    std::vector<char*> argv;
    for (const std::string& a : program) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal counts as 128 plus its number, as in a shell: SIGKILL (9) gives
    // 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string OwnFolder() {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : "./";
    // "/opt/bin/check" gives "/opt/bin"; the fallback "./" gives ".".
    return path.substr(0, path.rfind('/'));
}

bool HasFolder(const std::string& name) {
    return name.find('/') != std::string::npos;
}

}  // namespace temparix::check
