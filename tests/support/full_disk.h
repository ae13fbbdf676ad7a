#pragma once
// Saving onto a disk that is really full: a small tmpfs, mounted in a mount
// namespace of a child process (the machine's own mounts stay untouched),
// where the test fills every free byte before it saves. And saving under a
// file-size limit (RLIMIT_FSIZE), likewise in a child process. The child is
// this test program run again for the current test alone, so a test calls
// one of these once.

#include <QString>

#include <functional>
#include <string>

struct TFullDiskRun {
  bool Skipped = false;  // the child could not be set up (no tmpfs, no limit)
  std::string Why;       // when skipped, which step failed and the system's reason
  QString Failures;      // what the body found wrong; empty when all held
};

// Runs aBody in a child process with aDir the (empty) root of a fresh tmpfs
// of a few hundred kilobytes; aBody calls aFill to take every free byte, and
// answers a description of what went wrong, or nothing. The child cannot use
// the test framework's assertions: the parent reports what it answers. A mount
// needs root or unprivileged user namespaces; where neither is allowed the
// run is Skipped and Why says so (the tests skip by hand and fail under CI).
TFullDiskRun RunOnFullDisk(const std::function<QString(const QString& aDir, const std::function<void()>& aFill)>& aBody);

// Runs aBody in a child process whose files may grow to aBytes bytes at most
// (writing past it fails with EFBIG instead of raising SIGXFSZ); aDir is an
// empty folder of the child's own. Same reporting as RunOnFullDisk.
TFullDiskRun RunWithFileSizeLimit(long aBytes, const std::function<QString(const QString& aDir)>& aBody);
