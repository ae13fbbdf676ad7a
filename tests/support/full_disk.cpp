#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <csignal>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kSkip = 77;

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

// Runs aBody in a forked child once aPrepare (in the child) has set it up.
// aPrepare answers nothing when all is ready, else the step that failed
// (errno then says why): the run is skipped, and Why gives both.
TFullDiskRun RunInChild(const std::function<const char*()>& aPrepare, const std::function<QString()>& aBody)
{
  const auto skipped = [](const std::string& aWhy) { return TFullDiskRun{true, aWhy, {}}; };
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer kills a child of a threaded process that starts a
  // thread, as an export does.
  return skipped("ThreadSanitizer cannot run a threaded child process");
#endif
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return skipped(std::string("pipe: ") + std::strerror(errno));
  const pid_t child = ::fork();
  if (child < 0) return skipped(std::string("fork: ") + std::strerror(errno));
  if (child == 0) {
    ::close(pipeFds[0]);
    // Before the body runs, the pipe carries why the set-up failed.
    if (const char* step = aPrepare()) {
      const std::string why = std::string(step) + ": " + std::strerror(errno);
      (void)!::write(pipeFds[1], why.data(), why.size());
      ::_exit(kSkip);
    }
    QString failures;
    try {
      failures = aBody();
    } catch (const std::exception& e) {
      failures = QStringLiteral("unexpected exception: ") + QString::fromUtf8(e.what());
    }
    const QByteArray text = failures.toUtf8();
    if (!text.isEmpty()) (void)!::write(pipeFds[1], text.constData(), static_cast<std::size_t>(text.size()));
    ::_exit(failures.isEmpty() ? 0 : 1);
  }
  ::close(pipeFds[1]);
  QByteArray text;
  char buffer[1024];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kSkip) return skipped(text.toStdString());
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && text.isEmpty()))
    return {false, {}, QStringLiteral("the child process ended abnormally (status %1)").arg(status)};
  return {false, {}, QString::fromUtf8(text)};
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
