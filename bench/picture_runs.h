#pragma once
// What the picture benchmarks and their jobs share: the folder their
// documents are written to (kept for another build's run when
// PICTURE_BENCH_FOLDER names one), a job's own peak resident size, and a
// job run as a process of its own.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <map>
#include <string>

namespace picturerun {

// A temporary folder, or the one PICTURE_BENCH_FOLDER names, where the
// documents stay for another build's run (or a look in the designer).
inline const QDir& Folder()
{
  static QTemporaryDir dir;
  static const QDir folder(qEnvironmentVariableIsEmpty("PICTURE_BENCH_FOLDER")
                               ? dir.path()
                               : qEnvironmentVariable("PICTURE_BENCH_FOLDER"));
  return folder;
}

// VmHWM of this process in kB, the peak of its resident size; -1 when
// unknown.
inline long PeakKb()
{
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

// What a job's run gave: each line "key value" of its output a figure.
struct TJobRun {
  bool Ok = false;
  double Seconds = 0;
  std::map<std::string, double> Figures;
  QByteArray Errors;  // why it did not end well
};

// Runs aJob with aArgs as a process of its own, its address space bounded
// at 8 GiB (a runaway decode ends the job, not the machine), killed after
// aTimeoutMs.
inline TJobRun RunJob(const QString& aJob, const QStringList& aArgs, int aTimeoutMs)
{
  constexpr rlim_t kAddressSpace = rlim_t{8} << 30;
  QProcess job;
  job.setChildProcessModifier([] {
    const rlimit limit{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &limit);
  });
  QElapsedTimer timer;
  timer.start();
  job.start(aJob, aArgs);
  TJobRun run;
  const bool ended = job.waitForFinished(aTimeoutMs);
  run.Seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  if (!ended) {
    job.kill();
    job.waitForFinished();
    run.Errors = "timed out";
    return run;
  }
  run.Ok = job.exitStatus() == QProcess::NormalExit && job.exitCode() == 0;
  // What went wrong, without the platform's and the decoder's chatter.
  if (!run.Ok) {
    for (const QByteArray& line : job.readAllStandardError().split('\n'))
      if (!line.isEmpty() && !line.startsWith("qt.") && !line.startsWith("QStandardPaths"))
        run.Errors += (run.Errors.isEmpty() ? "" : "; ") + line;
    if (run.Errors.isEmpty())
      run.Errors = job.exitStatus() == QProcess::CrashExit ? QByteArray("ended by a signal")
                                                           : "exit code " + QByteArray::number(job.exitCode());
  }
  for (const QByteArray& line : job.readAllStandardOutput().split('\n'))
    if (const qsizetype blank = line.indexOf(' '); blank > 0)
      run.Figures[line.left(blank).toStdString()] = line.mid(blank + 1).toDouble();
  return run;
}

}  // namespace picturerun
