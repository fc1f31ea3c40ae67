/*
 * Starts the fake card as a child process on POSIX and stops it. The constructor makes a fresh
 * temporary folder for the card's root and request log, spawns the card with stdout on a pipe and
 * stderr in stderr.txt there, and reads the port the card prints first; port_ stays 0 on any
 * failure. The destructor sends SIGTERM, waits for the child, then removes the folder.
 */
#include "fake_card_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zelvan::card::testing {
namespace {

// Reads the port line the fake card prints first.
unsigned ReadPort(int fd) {
  std::string line;
  while (line.find('\n') == std::string::npos) {
    pollfd entry{fd, POLLIN, 0};
    // Each wait for more output is capped at 10 s; a timeout, a read error or end of file (the
    // card exited first) all give 0.
    if (poll(&entry, 1, 10000) <= 0) return 0;
    char buffer[64];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return 0;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  // stoul takes the leading digits and stops at the newline.
  return static_cast<unsigned>(std::stoul(line));
}

}  // namespace

FakeCardProcess::FakeCardProcess(std::vector<std::string> misbehaviours) {
  BypassProxies();

  std::string pattern = (std::filesystem::temp_directory_path() / "card-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so pattern then names the folder it made.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return;
  }
  folder_ = pattern;
  root_ = folder_ / "card";
  log_ = folder_ / "requests.log";
  std::filesystem::create_directory(root_);

  std::vector<std::string> args = {FAKE_CARD_PATH, "--root",       root_.string(), "--log",
                                   log_.string(),  "--time-limit", "120"};
  for (std::string& mode : misbehaviours) {
    args.emplace_back("--misbehave");
    args.push_back(std::move(mode));
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) {
    ADD_FAILURE() << "cannot make a pipe";
    return;
  }
  const std::string errorFile = (folder_ / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, FAKE_CARD_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, the child is the pipe's only writer, so ReadPort sees end
  // of file if the card exits without printing.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    ADD_FAILURE() << "cannot start " << FAKE_CARD_PATH;
    return;
  }
  pid_ = pid;
  port_ = ReadPort(out[0]);
  close(out[0]);
  if (port_ == 0) ADD_FAILURE() << "the fake card did not report its port";
}

FakeCardProcess::~FakeCardProcess() {
  if (pid_ > 0) {
    kill(static_cast<pid_t>(pid_), SIGTERM);
    waitpid(static_cast<pid_t>(pid_), nullptr, 0);
  }
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

// A proxy from the environment must not stand between libcurl and 127.0.0.1.
void BypassProxies() { setenv("no_proxy", "127.0.0.1,localhost", 1); }

}  // namespace zelvan::card::testing
