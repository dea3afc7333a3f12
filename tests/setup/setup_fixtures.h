#pragma once

// What the installer's tests share: a window stand-in that records what the
// steps show, and installer files around a stand-in program.

#include <deque>
#include <string>
#include <vector>

#include "fakes/tempdir.h"
#include "setup/installerbuilder.h"
#include "setup/installerconfig.h"
#include "setup/setupui.h"

namespace temparix::setup {

using test::TempDir;
using test::WriteFile;

// Records what the steps show and answers questions from a queue.
class RecordingUi : public SetupUi {
  public:
    void Status(const std::string& text) override { statuses.push_back(text); }
    void Progress(int value) override { progress.push_back(value); }
    void Note(const std::string& text) override { notes.push_back(text); }
    int Question(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty()) return Cancel;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    void Pause(int) override { ++pauses; }
    std::string Text(const std::string& german) override { return german; }

    std::vector<std::string> statuses, notes, questions;
    std::vector<int> progress;
    std::deque<int> answers;
    int pauses = 0;
};

// An installer file around a stand-in program and a few files.
inline std::string MakeInstaller(
    const TempDir& dir, const std::vector<ArchiveEntry>& entries,
    const std::string& config = "Temparix temparix|note|https://x.example/|103|0|1",
    const std::string& name = "installer") {
    WriteFile(dir / "program-image",
              std::string("ELF stand-in ") + BuiltInConfiguration() + " more bytes");
    const std::string out = dir / name;
    EXPECT_EQ(BuildInstaller(dir / "program-image", config, entries, out), "");
    return out;
}

inline std::vector<ArchiveEntry> SmallProduct() {
    return {{"FILE_ID.DIZ", "", "Temparix\r\n", 0644},
            {"temparix", "", "#!/bin/sh\nexit 0\n", 0755},
            {"speaker/", "", "", 0755},
            {"speaker/1.wav", "", std::string(3000, 'a'), 0644},
            {"Temparix-de.html", "", "<p>Hilfe</p>", 0644}};
}

}  // namespace temparix::setup
