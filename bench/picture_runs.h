#pragma once
// What the picture benchmarks and their jobs share: the folder their
// documents are written to (kept for another build's run when
// PICTURE_BENCH_FOLDER names one), and a job's own peak resident size.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

}  // namespace picturerun
