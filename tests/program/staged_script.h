#pragma once

#include <functional>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "headless/drive.h"
#include "support/editor_session.h"

namespace zelvan::testing {

// A script in stages: after the editor has run every line of a stage, and before it reads the
// next one, the stage's action runs. Tests change the files under a running editor with it.
struct Stage {
  std::string script;
  std::function<void()> then = [] {};
};

class StagedScript : public std::streambuf {
 public:
  explicit StagedScript(std::vector<Stage> stages) : stages_(std::move(stages)) {}

 protected:
  int_type underflow() override {
    while (true) {
      if (served_ > 0 && !actionRun_) {
        actionRun_ = true;
        stages_[served_ - 1].then();
      }
      if (served_ == stages_.size()) return traits_type::eof();
      std::string& text = stages_[served_++].script;
      actionRun_ = false;
      if (text.empty()) continue;
      setg(text.data(), text.data(), text.data() + text.size());
      return traits_type::to_int_type(*gptr());
    }
  }

 private:
  std::vector<Stage> stages_;
  std::size_t served_ = 0;  // stages handed to the reader so far
  bool actionRun_ = false;  // the action of the last stage served
};

// Runs the staged script in session's folder and configuration, with no card to reach.
inline DriveOutput RunStaged(const EditorSession& session, std::vector<Stage> stages) {
  StagedScript buffer(std::move(stages));
  std::istream in(&buffer);
  std::ostringstream out;
  std::ostringstream err;
  session.KeepBackupsInside();
  const headless::DriveSetup setup{.configPath = session.ini(), .cardHost = "127.0.0.1:9"};
  const int status = headless::Drive(in, out, err, setup);
  return {status, out.str(), err.str()};
}

}  // namespace zelvan::testing
