#pragma once
// Whole processes timed one way for the benchmarks that set our jobs beside
// a peer's: each started from here, optionally on a chosen set of cores
// (the child is pinned before it runs, so ours and the peer's get the same
// ones), and timed from its start to its exit.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sched.h>

#include <vector>

namespace benchproc {

// The cores this process may run on, in order.
inline std::vector<int> AllowedCores()
{
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cores;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cores;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cores.push_back(c);
  return cores;
}

// Runs aProgram with aArgs on aCores (where this process may run when
// empty): seconds from its start to its exit, negative when it could not
// start, timed out or failed.
inline double Run(const QString& aProgram, const QStringList& aArgs, const std::vector<int>& aCores = {},
                  int aTimeoutMs = 900000)
{
  QProcess p;
  if (!aCores.empty()) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int c : aCores) CPU_SET(c, &set);
    p.setChildProcessModifier([set] { sched_setaffinity(0, sizeof set, &set); });
  }
  QElapsedTimer timer;
  timer.start();
  p.start(aProgram, aArgs);
  if (!p.waitForFinished(aTimeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// The pages of a PDF file as pdfinfo reads them; -1 when it cannot.
inline int PdfPages(const QString& aPdf)
{
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {aPdf});
  info.waitForFinished();
  for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

}  // namespace benchproc
