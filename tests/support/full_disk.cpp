#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool WriteText(const char* aPath, const std::string& aText)
{
  const int fd = ::open(aPath, O_WRONLY);
  if (fd < 0) return false;
  const bool ok = ::write(fd, aText.data(), aText.size()) == static_cast<ssize_t>(aText.size());
  ::close(fd);
  return ok;
}

// A mount namespace of our own: directly when the process may, else inside a
// user namespace where it maps to root.
bool OwnMountNamespace()
{
  if (::unshare(CLONE_NEWNS) == 0) return true;
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  WriteText("/proc/self/setgroups", "deny");
  return WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// Writes a filler file until the disk refuses more.
void Fill(const QString& aDir)
{
  const QByteArray path = QFile::encodeName(QDir(aDir).filePath(QStringLiteral("filler")));
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return;
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // Whatever part of a page is left.
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

// The child is a fresh run of this test program holding only the current
// test, not a fork of the running one: a process that has run many tests
// holds threads, and a forked child of a threaded process may only call
// what is async-signal-safe. Under AddressSanitizer such a child's export
// thread took over a stack of the parent's threads and failed its checks,
// depending on which tests had run before. The child runs the test from
// its start, reaches this call again, finds kChildVar and runs aPrepare and
// aBody in place; it writes its answer to the pipe the variable names and
// ends there.
constexpr const char* kChildVar = "OSTRELLE_TEST_CHILD_FD";
// The pipe's end in the child: a number no test program opens by itself.
constexpr int kChildFd = 198;

void WriteAll(int aFd, const std::string& aText)
{
  for (std::size_t done = 0; done < aText.size();) {
    const ssize_t n = ::write(aFd, aText.data() + done, aText.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

[[noreturn]] void AnswerAsChild(int aFd, const std::function<const char*()>& aPrepare,
                                const std::function<QString()>& aBody)
{
  // "S" and the reason: the set-up failed; "F" and the failures (none: all
  // held).
  std::string answer;
  if (const char* step = aPrepare()) {
    answer = std::string("S") + step + ": " + std::strerror(errno);
  } else {
    QString failures;
    try {
      failures = aBody();
    } catch (const std::exception& e) {
      failures = QStringLiteral("unexpected exception: ") + QString::fromUtf8(e.what());
    }
    answer = "F" + failures.toStdString();
  }
  WriteAll(aFd, answer);
  ::_exit(0);
}

// Runs aBody in a child process once aPrepare (in the child) has set it up.
// aPrepare answers nothing when all is ready, else the step that failed
// (errno then says why): the run is skipped, and Why gives both.
TFullDiskRun RunInChild(const std::function<const char*()>& aPrepare, const std::function<QString()>& aBody)
{
  const auto skipped = [](const std::string& aWhy) { return TFullDiskRun{true, aWhy, {}}; };
  if (const char* fd = std::getenv(kChildVar)) AnswerAsChild(std::atoi(fd), aPrepare, aBody);

  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) return skipped("no test is running to be run again in a child");
  // The child answers the first such call of its test: a second would be
  // answered for the first.
  static const testing::TestInfo* lastTest = nullptr;
  if (test == lastTest)
    return {false, {}, QStringLiteral("a test runs one child process at most (the child answers its first)")};
  lastTest = test;
  char exe[4096];
  const ssize_t exeLength = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (exeLength <= 0) return skipped(std::string("finding this program: ") + std::strerror(errno));
  exe[exeLength] = '\0';
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  char* const argv[] = {exe, const_cast<char*>(filter.c_str()), nullptr};
  // This process's environment but for how the framework splits or reports
  // a run: the child runs its one test whatever shard this is.
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v(*e);
    if (v.starts_with("GTEST_TOTAL_SHARDS=") || v.starts_with("GTEST_SHARD_INDEX=") ||
        v.starts_with("GTEST_OUTPUT=") || v.starts_with(std::string(kChildVar) + "="))
      continue;
    variables.push_back(v);
  }
  variables.push_back(std::string(kChildVar) + "=" + std::to_string(kChildFd));
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return skipped(std::string("pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The answer's end under its own number, the only one the child keeps;
  // the child's own report of its test goes nowhere.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kChildFd);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, exe, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    return skipped(std::string("starting a child: ") + std::strerror(spawned));
  }
  QByteArray text;
  char buffer[1024];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, n);
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.isEmpty())
    return {false, {}, QStringLiteral("the child process ended abnormally (status %1)").arg(status)};
  if (text.startsWith('S')) return skipped(text.mid(1).toStdString());
  return {false, {}, QString::fromUtf8(text.mid(1))};
}

}  // namespace

TFullDiskRun RunOnFullDisk(const std::function<QString(const QString& aDir, const std::function<void()>& aFill)>& aBody)
{
  QTemporaryDir mountPoint;
  if (!mountPoint.isValid()) return {true, "no temporary folder for the mount point", {}};
  const QString path = mountPoint.path();
  TFullDiskRun run = RunInChild(
      [&path]() -> const char* {
        const QByteArray dir = QFile::encodeName(path);
        if (!OwnMountNamespace()) return "no mount namespace of our own (neither root nor a user namespace)";
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "making the mounts private";
        if (::mount("tmpfs", dir.constData(), "tmpfs", 0, "size=256k") != 0) return "mounting a tmpfs";
        return nullptr;
      },
      [&] { return aBody(path, [&path] { Fill(path); }); });
  if (run.Skipped) run.Why = "no tmpfs can be mounted here (" + run.Why + ")";
  return run;
}

TFullDiskRun RunWithFileSizeLimit(long aBytes, const std::function<QString(const QString& aDir)>& aBody)
{
  QTemporaryDir dir;
  if (!dir.isValid()) return {true, "no temporary folder", {}};
  const QString path = dir.path();
  TFullDiskRun run = RunInChild(
      [aBytes]() -> const char* {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(aBytes), static_cast<rlim_t>(aBytes)};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? nullptr : "setting a file-size limit";
      },
      [&] { return aBody(path); });
  if (run.Skipped) run.Why = "no file-size limit can be set here (" + run.Why + ")";
  return run;
}
