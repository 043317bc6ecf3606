// The simulator's progress bar as a person at a terminal sees it, and never where a program
// reads: the game started with its error stream on a pseudo-terminal, a file or a pipe.
#ifdef TAVLON_APP_PATH

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/engine/prefs/temp_folder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

enum class ErrorsTo { Terminal, File, Pipe };

struct Outcome {
  int status = -1;
  std::string out; // what a program reading the output gets
  std::string err; // what the error stream got
};

std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) // a terminal whose other side closed reads EIO: the end
      return text;
    text.append(buffer, static_cast<size_t>(n));
  }
}

Outcome Simulate(std::vector<std::string> args, ErrorsTo errorsTo, const fs::path& scratch) {
  std::string program = TAVLON_APP_PATH;
  args.insert(args.begin(), {program, "simulate"});
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const fs::path out = scratch / "stdout", err = scratch / "stderr";
  int reader = -1, writer = -1;
  if (errorsTo == ErrorsTo::Terminal) {
    EXPECT_EQ(openpty(&reader, &writer, nullptr, nullptr, nullptr), 0);
  } else if (errorsTo == ErrorsTo::Pipe) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    reader = ends[0];
    writer = ends[1];
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (errorsTo == ErrorsTo::File)
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  else
    posix_spawn_file_actions_adddup2(&files, writer, 2);
  pid_t pid = 0;
  Outcome run;
  const bool started =
      posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&files);
  if (writer >= 0)
    close(writer); // the child holds its own copy
  if (reader >= 0)
    run.err = Drain(reader);
  if (started) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  if (reader >= 0)
    close(reader);
  run.out = engine::ReadText(out);
  if (errorsTo == ErrorsTo::File)
    run.err = engine::ReadText(err);
  return run;
}

bool HasControlCharacters(const std::string& text) {
  return text.find('\r') != std::string::npos || text.find('\033') != std::string::npos;
}

TEST(SimulateProgress, DrawsOnATerminalOnlyAndNeverInTheOutput) {
  engine::TempFolder scratch;
  struct Case {
    std::vector<std::string> args;
    const char* lastBar; // on a terminal
  };
  const Case cases[] = {
      {{"--runs", "3", "--threads", "1", "--json"}, "] 3/3 games"},
      {{"--runs", "2", "--threads", "2", "--ads", "fill,none", "--json"}, "] 4/4 games"},
  };
  for (const Case& c : cases) {
    const Outcome terminal = Simulate(c.args, ErrorsTo::Terminal, scratch.path());
    ASSERT_EQ(terminal.status, 0) << terminal.err;
    EXPECT_NE(terminal.err.find("\r[#"), std::string::npos) << terminal.err;
    EXPECT_NE(terminal.err.find(c.lastBar), std::string::npos) << terminal.err;
    // Each message starts on a line the bar was cleared from.
    EXPECT_NE(terminal.err.find("\r\033[Ktavlon simulate: "), std::string::npos) << terminal.err;
    EXPECT_FALSE(HasControlCharacters(terminal.out));
    EXPECT_EQ(terminal.out.front(), '{') << "the JSON alone";
    for (ErrorsTo other : {ErrorsTo::File, ErrorsTo::Pipe}) {
      const Outcome quiet = Simulate(c.args, other, scratch.path());
      ASSERT_EQ(quiet.status, 0) << quiet.err;
      EXPECT_FALSE(HasControlCharacters(quiet.err)) << quiet.err;
      EXPECT_FALSE(HasControlCharacters(quiet.out));
      EXPECT_NE(quiet.err.find("tavlon simulate: "), std::string::npos) << quiet.err;
      EXPECT_EQ(quiet.out, terminal.out) << "the output does not depend on where errors go";
    }
  }
}

} // namespace

#endif // TAVLON_APP_PATH
