#include "support/external_tool.h"

#include <QProcess>
#include <QStandardPaths>

namespace reftool {

bool Available(const QString& aProgram) { return !QStandardPaths::findExecutable(aProgram).isEmpty(); }

std::optional<QByteArray> Run(const QString& aProgram, const QStringList& aArgs, const QByteArray& aInput)
{
  QProcess p;
  p.start(aProgram, aArgs);
  if (!p.waitForStarted(5000)) return std::nullopt;
  p.write(aInput);
  p.closeWriteChannel();
  if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    p.kill();
    p.waitForFinished(1000);
    return std::nullopt;
  }
  return p.readAllStandardOutput();
}

}  // namespace reftool
