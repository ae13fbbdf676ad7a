#pragma once
// Runs a reference encoder installed on the machine (qrencode, dmtxwrite) with
// fixed arguments, so that tests can compare our symbols with its output.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace reftool {

// True when the tests run under CI (the environment has CI=true).
bool UnderCi();

// Whether a test may go on: aPresent. When it is false under CI, the running
// test also gets a failure saying aWhy, so that a broken setup cannot pass
// green with its references skipped; run by hand, it only skips.
bool Require(bool aPresent, const std::string& aWhy);

// True when aProgram is found on the PATH.
bool Available(const QString& aProgram);

// How long a test waits for an outside tool to start and to end: minutes,
// far beyond what any of them takes on a busy machine (a second or two),
// so that load only makes a test slower. Only a tool that hangs reaches it.
inline constexpr int kToolCeilingMs = 5 * 60 * 1000;

// Runs aProgram with aArgs, writes aInput to its standard input and answers
// its standard output; nothing when it cannot start, fails, or has not
// ended within kToolCeilingMs (which it says on the error output).
std::optional<QByteArray> Run(const QString& aProgram, const QStringList& aArgs, const QByteArray& aInput = {});

// The PNG that rsvg-convert renders of an SVG document, aWidth x aHeight
// pixels; nothing when it is missing or fails.
std::optional<QByteArray> RenderSvg(const QByteArray& aSvg, int aWidth, int aHeight);

// Module rows that `zint --dump` prints for aArgs (its symbology, options and
// data), as '0'/'1' strings, '1' dark; empty when zint is missing or fails.
std::vector<std::string> ZintRows(const QStringList& aArgs);

}  // namespace reftool

// Skips the running test when something it needs from outside (a reference
// tool, a decoder, a mount) is not there, aWhy saying what; under CI the test
// fails instead (see reftool::Require).
#define REQUIRE_TOOL(aPresent, aWhy) \
  if (reftool::Require((aPresent), (aWhy))) { \
  } else                                      \
    GTEST_SKIP() << (aWhy)
