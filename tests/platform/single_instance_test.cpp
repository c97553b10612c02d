// The single-instance lock between two real processes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/platform_clock.h"
#include "platform/single_instance.h"

namespace {

// A title of its own per test, so tests running side by side never meet.
std::string TestTitle(const char* name) {
  return std::string("adv single instance test ") + name + " " + std::to_string(getpid());
}

bool ReadByte(int fd, char* c) { return read(fd, c, 1) == 1; }
void WriteByte(int fd, char c) {
  if (write(fd, &c, 1) != 1) _exit(3);
}

// Forks a first copy that takes the lock, reports 'R' on the pipe, then
// waits for raise requests: for each it reports 'G'. It ends when its
// command pipe closes.
pid_t StartFirstCopy(const std::string& title, int* report_fd, int* command_fd) {
  int report[2], command[2];
  if (pipe(report) != 0 || pipe(command) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    close(command[1]);
    CSingleInstance guard;
    if (guard.Acquire(title) != CSingleInstance::Result::kFirst || !guard.Listening()) _exit(2);
    WriteByte(report[1], 'R');
    // Poll for requests until the parent closes the command pipe.
    fd_set set;
    for (;;) {
      if (guard.PollRaiseRequest()) WriteByte(report[1], 'G');
      FD_ZERO(&set);
      FD_SET(command[0], &set);
      timeval tv{0, 10000};
      if (select(command[0] + 1, &set, nullptr, nullptr, &tv) > 0) {
        char c;
        if (!ReadByte(command[0], &c)) _exit(0);
      }
    }
  }
  close(report[1]);
  close(command[0]);
  *report_fd = report[0];
  *command_fd = command[1];
  return pid;
}

// Starts the first copy and waits until it holds the lock.
pid_t StartFirstCopyAndWait(const std::string& title, int* report_fd, int* command_fd) {
  pid_t pid = StartFirstCopy(title, report_fd, command_fd);
  char c = 0;
  if (pid <= 0 || !ReadByte(*report_fd, &c) || c != 'R') return -1;
  return pid;
}

TEST(SingleInstanceTest, SecondCopyFindsTheFirstAndAsksItToRaise) {
  const std::string title = TestTitle("raise");
  int report = -1, command = -1;
  pid_t first = StartFirstCopyAndWait(title, &report, &command);
  ASSERT_GT(first, 0);
  char c = 0;
  CSingleInstance second;
  EXPECT_EQ(second.Acquire(title), CSingleInstance::Result::kAlreadyRunning);
  EXPECT_FALSE(second.Held());
  CRealClock real_clock;
  ASSERT_TRUE(CSingleInstance::SendRaiseRequest(title, real_clock));
  ASSERT_TRUE(ReadByte(report, &c));
  EXPECT_EQ(c, 'G');
  // Another title is not affected.
  CSingleInstance other;
  EXPECT_EQ(other.Acquire(title + " other"), CSingleInstance::Result::kFirst);

  close(command);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(report);
  // The lock went with the process.
  EXPECT_EQ(second.Acquire(title), CSingleInstance::Result::kFirst);
}

TEST(SingleInstanceTest, LockIsFreedWhenTheHolderIsKilled) {
  const std::string title = TestTitle("killed");
  int report = -1, command = -1;
  pid_t first = StartFirstCopyAndWait(title, &report, &command);
  ASSERT_GT(first, 0);
  CSingleInstance second;
  EXPECT_EQ(second.Acquire(title), CSingleInstance::Result::kAlreadyRunning);
  kill(first, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  close(report);
  close(command);
  EXPECT_EQ(second.Acquire(title), CSingleInstance::Result::kFirst);
  EXPECT_TRUE(second.Listening());
}

TEST(SingleInstanceTest, RaiseWithNobodyListeningGivesUpAfterItsRetries) {
  CFixedStepClock clock(0);
  EXPECT_FALSE(CSingleInstance::SendRaiseRequest(TestTitle("nobody"), clock, 1000, 50));
  EXPECT_EQ(clock.SleepCalls(), 20u);
  EXPECT_EQ(clock.SleptMs(), 1000u);
}

TEST(SingleInstanceTest, NamesAreHashedNotTakenFromTheTitle) {
  // A title with path characters and Shift-JIS bytes stays out of the path.
  const std::string title = "../../etc/passwd \x83\x65\x83\x58\x83\x67";
  std::string path = CSingleInstance::LockPath(title);
  std::string dir = path.substr(0, path.rfind('/'));
  std::string file = path.substr(path.rfind('/') + 1);
  EXPECT_EQ(file.find(".."), std::string::npos);
  EXPECT_EQ(file.rfind("adv-", 0), 0u);
  EXPECT_EQ(file.substr(file.size() - 5), ".lock");
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(dir == "/tmp" || (runtime && dir == runtime)) << dir;
  EXPECT_NE(CSingleInstance::LockPath("a"), CSingleInstance::LockPath("b"));
  EXPECT_EQ(CSingleInstance::SocketName(title).find('/'), std::string::npos);
}

}  // namespace
