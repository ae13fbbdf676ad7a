/*
 * Starts command line programs, feeds their standard input and collects what they print. The SVG
 * and zint helpers both go through Run, which folds a failed start, a timeout, a crash and a
 * non-zero exit code into one empty answer.
 */
#include "support/external_tool.h"

#include <QProcess>
#include <QStandardPaths>

#include <iostream>

namespace reftool {

bool UnderCi()
{
  // An unset variable reads as empty and so counts as not under CI.
  const QByteArray ci = qgetenv("CI").trimmed().toLower();
  return ci == "true" || ci == "1" || ci == "yes";
}

bool Require(bool aPresent, const std::string& aWhy)
{
  if (!aPresent && UnderCi())
    ADD_FAILURE() << aWhy << ": under CI every outside tool and mount the tests use must be there "
                  << "(scripts/setup installs the tools)";
  return aPresent;
}

bool Available(const QString& aProgram) { return !QStandardPaths::findExecutable(aProgram).isEmpty(); }

std::optional<QByteArray> Run(const QString& aProgram, const QStringList& aArgs, const QByteArray& aInput)
{
  QProcess p;
  p.start(aProgram, aArgs);
  if (!p.waitForStarted(kToolCeilingMs)) return std::nullopt;
  p.write(aInput);
  // Signals end of input; a tool that reads to the end would otherwise wait until the ceiling.
  p.closeWriteChannel();
  if (!p.waitForFinished(kToolCeilingMs)) {
    std::cerr << aProgram.toStdString() << " did not end within " << kToolCeilingMs / 1000 << " s\n";
    p.kill();
    // Lets the killed process end before p is destroyed.
    p.waitForFinished(kToolCeilingMs);
    return std::nullopt;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return p.readAllStandardOutput();
}

std::optional<QByteArray> RenderSvg(const QByteArray& aSvg, int aWidth, int aHeight)
{
  auto png = Run(QStringLiteral("rsvg-convert"),
                 {QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-w"), QString::number(aWidth),
                  QStringLiteral("-h"), QString::number(aHeight)},
                 aSvg);
  // A run that succeeds but prints nothing counts as a failure too.
  if (png && png->isEmpty()) return std::nullopt;
  return png;
}

std::vector<std::string> ZintRows(const QStringList& aArgs)
{
  std::vector<std::string> rows;
  const auto out = Run(QStringLiteral("zint"), QStringList{QStringLiteral("--dump")} + aArgs);
  if (!out) return rows;
  for (const QByteArray& line : out->split('\n')) {
    std::string bits;
    for (const char h : line) {
      // Each hex digit stands for four modules, highest bit first: "A5" gives "10100101". Other
      // characters, such as spaces, are skipped, and row lengths are always multiples of four.
      const int v = h >= '0' && h <= '9' ? h - '0' : (h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1);
      if (v < 0) continue;
      for (int b = 3; b >= 0; --b) bits += (v >> b) & 1 ? '1' : '0';
    }
    if (!bits.empty()) rows.push_back(bits);
  }
  return rows;
}

}  // namespace reftool
