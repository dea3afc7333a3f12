#pragma once

#include <string>

#include "setup/setupui.h"

namespace temparix::test {

// A setup window that shows nothing, answers every question with No and
// counts the notes it was given.
class QuietUi : public setup::SetupUi {
  public:
    void Status(const std::string&) override {}
    void Progress(int) override {}
    void Note(const std::string&) override { ++notes; }
    int Question(const std::string&) override { return No; }
    void Pause(int) override {}
    std::string Text(const std::string& german) override { return german; }
    int notes = 0;
};

}  // namespace temparix::test
