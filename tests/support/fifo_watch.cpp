#include "tests/support/fifo_watch.hpp"

#include <chrono>
#include <future>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

bool MakeFifo(const std::filesystem::path& path) {
#ifdef __EMSCRIPTEN__
  (void)path;
  return false;
#else
  return ::mkfifo(path.c_str(), 0600) == 0;
#endif
}

testing::AssertionResult ReturnsWithoutTheOtherEnd(const std::filesystem::path& fifo,
                                                   const std::function<void()>& call) {
  std::future<void> done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::minutes(1)) == std::future_status::ready) {
    done.get();
    return testing::AssertionSuccess();
  }
  // A reader waiting for a writer gets one that leaves at once (the end of the file); a writer
  // waiting for a reader gets one that reads everything until the call is over.
  ::signal(SIGPIPE, SIG_IGN);
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0)
    ::close(writer);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  char sink[4096];
  while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    if (reader >= 0)
      while (::read(reader, sink, sizeof sink) > 0) {
      }
  }
  if (reader >= 0)
    ::close(reader);
  return testing::AssertionFailure()
         << "the call waited on the FIFO " << fifo << " for the other end";
}

} // namespace testing_support
