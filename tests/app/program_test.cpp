// The built program on a virtual X display (Xvfb), driven by xdotool:
// - it waits for the main window, chooses the rectangle tool, draws a
//   rectangle with two mouse clicks, saves with Ctrl+S through the file
//   dialog into a temporary file, quits with Ctrl+Q, and the saved document
//   is read back;
// - it chooses the barcode tool, clicks on the label, prints to PDF through
//   the File menu and its dialog, and the code is decoded by zxing-cpp from
//   a pdftoppm raster of that PDF;
// - it makes a barcode, chooses Code 128 B in the inspector's symbology
//   list and types a new value into its code field, prints to PDF, and
//   zxing-cpp reads the new code from a raster of that PDF;
// - it draws a rectangle, quits, answers Cancel to the question about the
//   unsaved rectangle, and the window stays;
// - it draws a rectangle, sets a 2 x 5 sheet in the label settings, prints
//   to PDF, and the rectangle is found in ten cells of a pdftoppm raster;
// - it picks a symbol of the shipped library in the symbol browser, places
//   it, saves, and the saved document holds it;
// - with the shipped data folder it chooses each sample in the list, and the
//   surface and the description on the screen are those of that sample;
// - it opens a Mermaid-like Gantt chart through Open file and saves the
//   bars it drew;
// - it draws two crossing lines, trims one at the other with the mouse,
//   saves, and the saved line ends on the other;
// - it opens the layers dialog and its back map, and the map dialog shows
//   (a screenshot of the display is kept beside the test's files);
// - it walks a label from start to finish: an A4 sheet of 3 x 8 labels, a
//   CSV file chosen in the label settings (which link it), a typed caption,
//   a text and an EAN-13 barcode bound to the file's fields in the
//   inspector, page 2 of the preview, a PDF print, save, clear, open and a
//   second print; both PDFs hold every name in its cell and every code as
//   zxing-cpp and zbar read it;
// - it opens a sample, previews it, closes the preview with Esc and prints
//   it to PDF: the title has no modified mark and Ctrl+Q asks nothing;
// - it opens a label and then a GPX track with the map host set to a tile
//   server of its own on 127.0.0.1: the track is a new drawing without a
//   name, the saved drawing holds the track and its waypoint over the
//   picture the tiles made, and the label's file is as it was.
// Where to click is worked out from a window of the same size built here on
// the offscreen platform (no window manager runs on the display, so the
// client area starts at the window's origin).

#include "app/app_data.h"
#include "app/inspector.h"
#include "app/main_window.h"

#include "component/korvane.h"
#include "component/labelling_dialog.h"
#include "component/layers_dialog.h"
#include "component/preview_form.h"
#include "component/sheet_setup.h"
#include "component/support/tile_server.h"
#include "document/data.h"
#include "document/measure.h"
#include "document/base_item.h"
#include "document/base_lib_symbol.h"
#include "foundation/json_utils.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "editor/sel_symbol.h"
#include "editor/view_library.h"
#include "render/support/render_test_support.h"
#include "support/barcode_oracle.h"
#include "support/external_tool.h"
#include "support/test_data.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenuBar>
#include <QSpinBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QProcess>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

struct TClicks {
  QPoint Tool, First, Second, FileMenu;
  QSize Window;  // the size the clicks were worked out in
};

TClicks WorkOutClicks(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                      const QString& aTool = QStringLiteral("ButRectangle"))
{
  TFMainFMX w;
  w.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
  TClicks c;
  c.Window = w.size();
  QToolButton* tool = w.Button(aTool);
  c.Tool = tool->mapTo(&w, tool->rect().center());
  TKVNBackEditor* canvas = w.Editor()->BackEditor();
  c.First = canvas->mapTo(&w, QPoint(canvas->BaseToScreenX(x1), canvas->BaseToScreenY(y1)));
  c.Second = canvas->mapTo(&w, QPoint(canvas->BaseToScreenX(x2), canvas->BaseToScreenY(y2)));
  QMenuBar* bar = w.menuBar();
  c.FileMenu = bar->mapTo(&w, bar->actionGeometry(bar->actions().first()).center());
  return c;
}

QString Point(const QPoint& p) { return QStringLiteral("%1 %2").arg(p.x()).arg(p.y()); }
QString Size(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// The tools that drive the program on a virtual display: a test skips
// without them when run by hand and fails under CI.
#define REQUIRE_DISPLAY_TOOLS()                                 \
  for (const char* tool : {"Xvfb", "xdotool", "xauth"})         \
  REQUIRE_TOOL(reftool::Available(QString::fromLatin1(tool)), std::string(tool) + " is missing")

// The virtual display a run happens on, with a server of its own. The
// server picks a free display number itself and names it only once it
// listens (-displayfd), so no number is guessed from the lock files of
// servers that may still be going, and nothing is started on a display
// that cannot be reached yet. A cookie of the run's own keeps other local
// clients off it. The server does not start over when its last client
// leaves (-noreset): the script's polls come and go while the program
// connects, and a client that connects while the server starts over is
// dropped, which a loaded machine makes likely. The server is ended, and
// waited for, with the run, so the next run never meets what is left of
// this one.
class TVirtualDisplay {
 public:
  // Starts the server; false, with Error() saying why, when it does not
  // come up within aCeilingMs.
  bool Start(int aCeilingMs)
  {
    if (!fDir.isValid()) return Fail(QStringLiteral("no folder for the display's cookie"));
    fAuthority = fDir.filePath(QStringLiteral("Xauthority"));
    // The server takes every cookie of the file it is given, whatever
    // display the entry names; the one the clients look up is added once
    // the number is known.
    fCookie = QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0')) +
              QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
    if (!AddCookie(QStringLiteral(":0"))) return false;
    // Its error output goes to a file: a pipe nobody reads while the run
    // goes on would stop the server once full.
    fServer.setStandardErrorFile(fDir.filePath(QStringLiteral("server.log")));
    const QStringList serverArgs{QStringLiteral("-displayfd"), QStringLiteral("1"),   QStringLiteral("-screen"),
                                 QStringLiteral("0"),          QStringLiteral("1280x1024x24"),
                                 QStringLiteral("-dpi"),       QStringLiteral("96"),  QStringLiteral("-noreset"),
                                 QStringLiteral("-nolisten"),  QStringLiteral("tcp"), QStringLiteral("-auth"),
                                 fAuthority};
    fServer.start(QStringLiteral("Xvfb"), serverArgs);
    if (!fServer.waitForStarted(aCeilingMs)) return Fail(QStringLiteral("Xvfb did not start"));
    QElapsedTimer clock;
    clock.start();
    QByteArray named;
    while (!named.contains('\n')) {
      if (fServer.state() != QProcess::Running || clock.elapsed() > aCeilingMs)
        return Fail(QStringLiteral("Xvfb named no display"));
      fServer.waitForReadyRead(1000);
      named += fServer.readAllStandardOutput();
    }
    bool number = false;
    named.trimmed().toInt(&number);
    if (!number) return Fail(QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(named));
    fName = QLatin1Char(':') + QString::fromLatin1(named.trimmed());
    return AddCookie(fName);
  }

  QString Name() const { return fName; }
  QString Authority() const { return fAuthority; }
  QString Error() const { return fError; }
  // What the server said on its error output, for a failed run.
  QString Log() const
  {
    QFile log(fDir.filePath(QStringLiteral("server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
  }

  ~TVirtualDisplay()
  {
    if (fServer.state() == QProcess::NotRunning) return;
    fServer.terminate();
    if (!fServer.waitForFinished(60000)) {
      fServer.kill();
      fServer.waitForFinished(30000);
    }
  }

 private:
  bool AddCookie(const QString& aDisplay)
  {
    QProcess xauth;
    xauth.setProcessChannelMode(QProcess::MergedChannels);
    xauth.start(QStringLiteral("xauth"), {QStringLiteral("-q"), QStringLiteral("-f"), fAuthority, QStringLiteral("add"),
                                          aDisplay, QStringLiteral("MIT-MAGIC-COOKIE-1"), fCookie});
    if (!xauth.waitForFinished(testwait::kCeilingMs) || xauth.exitStatus() != QProcess::NormalExit ||
        xauth.exitCode() != 0)
      return Fail(QStringLiteral("xauth did not add the display's cookie: ") + QString::fromLocal8Bit(xauth.readAll()));
    return true;
  }
  bool Fail(const QString& aWhy)
  {
    fError = aWhy;
    return false;
  }

  QTemporaryDir fDir;
  QProcess fServer;
  QString fAuthority, fCookie, fName, fError;
};

// Runs the script with bash on a virtual display of its own; its arguments
// follow as $1, $2 ... ($1 is the program), and WINDOW_SIZE is the size the
// clicks were worked out in. Answers the exit code and the output (with
// what the display server said, when the run failed). The run is bounded
// by a ceiling of minutes that only a fault reaches (each step of a script
// has its own, shorter one): the script and the program form a process
// group of their own, ended together when it is reached.
std::pair<int, QString> RunOnDisplay(const QString& aScript, const QSize& aWindow, const QStringList& aArgs)
{
  constexpr int kRunCeilingMs = 8 * 60 * 1000;
  TVirtualDisplay display;
  if (!display.Start(kRunCeilingMs)) return {-1, display.Error() + QLatin1Char('\n') + display.Log()};
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.setChildProcessModifier([] { ::setsid(); });
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("WINDOW_SIZE"), QStringLiteral("%1x%2").arg(aWindow.width()).arg(aWindow.height()));
  env.insert(QStringLiteral("DISPLAY"), display.Name());
  env.insert(QStringLiteral("XAUTHORITY"), display.Authority());
  run.setProcessEnvironment(env);
  const QStringList args{QStringLiteral("-c"), aScript, QStringLiteral("run"),
                         BesideTestExecutable(QStringLiteral("ostrelle"))};
  run.start(QStringLiteral("bash"), args + aArgs);
  if (!run.waitForStarted(kRunCeilingMs)) return {-1, QStringLiteral("bash did not start")};
  const auto group = static_cast<pid_t>(run.processId());  // gone from run once it has ended
  std::pair<int, QString> result;
  if (run.waitForFinished(kRunCeilingMs)) {
    result = {run.exitCode(), QString::fromLocal8Bit(run.readAll())};
  } else {
    ::kill(-group, SIGTERM);
    if (!run.waitForFinished(30000)) {
      ::kill(-group, SIGKILL);
      run.waitForFinished(30000);
    }
    result = {-1, QStringLiteral("the program run did not end within %1 minutes\n").arg(kRunCeilingMs / 60000) +
                      QString::fromLocal8Bit(run.readAll())};
  }
  // Whatever the script left running (the program among them) goes with it.
  if (group > 0) ::kill(-group, SIGKILL);
  if (result.first != 0) {
    const QString said = display.Log();
    if (!said.trimmed().isEmpty()) result.second += QStringLiteral("\nthe display server said:\n") + said;
  }
  return result;
}

// The start of every script: the program on the display with an empty data
// folder ($2), its window found at the size the clicks were worked out in,
// and the program ended when the script does. Every step waits for what it
// drives instead of sleeping: a window by its own title, and for it to go;
// a menu or list to show before its keys are sent, and to close after
// (the mouse button that opened it held until then); a dialog at the size
// its clicks were worked out in; a file dialog's name popup settled before
// its Return (the program at rest: none of its threads runnable), and the
// dialog and its popup gone before the next step; an output file to be
// complete; the end of the process. Each wait polls with a ceiling of LONG
// seconds of wall time (minutes), which only a fault reaches, so that a
// busy machine makes a run slower and never fails it. Clicks and keys sent
// to one window need no pause between them: the program takes them in the
// order they come (but for a popup that opens and closes between them, as
// a file dialog's does). A click that closes a dialog is checked once the
// program has taken it. A failed step says what it waited for and lists
// the program's windows, its popups and where the keyboard and the pointer
// are.
const char* const kStart = R"sh(
set -e
export QT_QPA_PLATFORM=xcb OSTRELLE_DATA="$2"
LONG=120
# until_true SECONDS COMMAND...: COMMAND polled until it holds; false when
# it still does not after SECONDS.
until_true() { local end=$((SECONDS + $1)); shift; until "$@"; do [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.05; done; }
# The ids of the program's visible windows whose title matches the
# extended regular expression $1 (in any case), one a line. The listing
# fails, rather than answering none, when xdotool ends on an X error (a
# window went while it was looked at).
windows_named() {
  local out
  out=$(xdotool search --all --onlyvisible --pid "$PID" --name "$1" 2>&1) || true
  case "$out" in *rror*) return 1;; esac
  [ -z "$out" ] || printf '%s\n' "$out"
}
has_window() { FOUND=$(windows_named "$1") && [ -n "$FOUND" ]; }
no_window() { local w; w=$(windows_named "$1") && [ -z "$w" ]; }
window_type() { xwininfo -wm -id "$1" 2>/dev/null | sed -n '/Window type:/{n;s/^ *//p;q}'; }
geometry() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
# A failed step: what it waited for, the program's windows (type, title,
# size), its open popups, the window with the keyboard and the pointer,
# and the exit code $1.
fail() {
  local code=$1 w; shift
  { echo "$*"; echo "the program's windows:"
    for w in $(windows_named '' || true); do echo "  $w $(window_type "$w"): '$(xdotool getwindowname "$w" 2>/dev/null)' $(geometry "$w")"; done
    echo "its open popups: $(popups 2>/dev/null | tr '\n' ' ')"
    echo "the keyboard: $(xdotool getwindowfocus -f 2>/dev/null); the pointer: $(xdotool getmouselocation 2>/dev/null)"; } >&2
  exit "$code"
}
# The program has taken every event sent to it so far: none of its threads
# is runnable (the thread that reads the display wakes as an event comes,
# the main thread until it has handled it) on several looks in a row. A
# look reads the threads' states with the shell's own read: a process
# started for each look would be slow to come on a busy machine, and the
# looks would lie far apart.
threads_asleep() {
  local stat state
  for stat in /proc/"$PID"/task/*/stat; do
    read -r state < "$stat" 2>/dev/null || return 1
    state=${state##*) }
    [ "${state:0:1}" = S ] || return 1
  done
}
settled() { local k; for k in 1 2 3 4 5; do threads_asleep || return 1; sleep 0.05; done; }
wait_settled() { until_true $LONG settled || fail 16 "the program does not come to rest"; }
# The id of the program's window titled $1, once it shows.
wait_window() { until_true $LONG has_window "$1" || fail 10 "no window titled '$1' came"; echo "${FOUND%%$'\n'*}"; }
# Until no window of the program is titled $1; $2 says what stays open.
wait_gone() { until_true $LONG no_window "$1" || fail 11 "${2:-the window '$1' stays open}"; }
# Window $1 has the keyboard (asked for until the X server says so).
focused() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }
take_focus() { focused "$1" || { xdotool windowfocus "$1" 2>/dev/null || true; focused "$1"; }; }
focus() { until_true $LONG take_focus "$1" || fail 12 "the window $1 does not take the keyboard"; }
# Window $1 at the size $2 (WxH) its clicks were worked out in.
size_is() { [ "$(geometry "$1")" = "$2" ]; }
wait_size() { until_true $LONG size_is "$1" "$2" || fail 13 "the window $1 is $(geometry "$1"), not $2"; }
# The program's open popups: menus (of the menu bar, of a button, of a
# context) and the lists of list boxes, which X shows without a window
# manager's say (override-redirect), as it does tooltips.
popups() {
  local all w info
  all=$(windows_named '') || return 1
  for w in $all; do
    info=$(xwininfo -stats -wm -id "$w" 2>/dev/null) || continue
    case "$info" in *'Override Redirect State: yes'*) ;; *) continue;; esac
    case "$info" in *Tooltip*) continue;; esac
    echo "$w"
  done
}
popup_shown() { local p; p=$(popups) && [ -n "$p" ]; }
popup_gone() { local p; p=$(popups) && [ -z "$p" ]; }
# The open popups in LISTED, when they could be listed.
popups_listed() { LISTED=$(popups); }
# choose WINDOW X Y KEY...: a press there opens a menu or a list; once it
# shows, its keys, a wait for it to close, and only then the button let
# go. A list takes the release of the click that opened it for a choice of
# the entry under the pointer when the release comes more than a double
# click's interval after the list showed (a busy machine stalled between
# the two), and closes before anyone sees it; let go once the list has
# closed, the button has nothing left to close. A dialog the chosen command
# opens takes no release whose press it did not see.
choose() { open_and_choose mousedown "$@"; }
# choose_clicked WINDOW X Y KEY...: the same for a button whose menu opens
# once it is clicked, on the release: nothing of that click is left to come.
choose_clicked() { open_and_choose click "$@"; }
open_and_choose() {
  local how=$1 win=$2 at="$3 $4"; shift 4
  xdotool mousemove --window "$win" $at $how 1
  until_true $LONG popup_shown || fail 14 "no menu or list opened at $at"
  xdotool key "$@"
  until_true $LONG popup_gone || fail 15 "the menu or list opened at $at stays open"
  [ "$how" = click ] || xdotool mouseup 1
}
# A file dialog titled $1: once it shows, the name $2 typed, Enter, the
# dialog and its popup gone and the keyboard back to window $3. The dialog
# lists the names that complete what is typed in a popup, which opens and
# closes as the name grows and as the folders' listings come in; the popup
# takes the keyboard while it is open, and a key that comes before the
# program has handed the keyboard back to the dialog is lost. So the name
# goes in behind a space, which begins no name in the dialog's folder:
# nothing completes what is typed, the popup stays closed and every key
# goes to the name's field (checked once the name is in). The space is
# taken away last, in one key; the popup that the whole name opens or
# closes as the listings come in has settled (the program at rest) before
# Return, which would be lost as a key is. Until the dialog and its popup
# are gone, a press anywhere would only close the popup.
file_dialog() {
  local fd
  fd=$(wait_window "^$1\$")
  focus "$fd"
  xdotool key ctrl+a
  xdotool type --delay 10 " $2"
  until_true $LONG popups_listed || fail 15 "the popups of the dialog $1 cannot be listed"
  [ -z "$LISTED" ] || fail 15 "the dialog $1 opened its name's popup for ' $2'"
  xdotool key Home Delete
  wait_settled
  xdotool key Return
  until_true $LONG gone_or_settled "^$1\$" || fail 11 "the dialog $1 stays open"
  ! still_open "^$1\$" || fail 11 "the dialog $1 stays open: the program has taken the name and Return and is at rest"
  until_true $LONG popup_gone || fail 15 "the name's popup of the dialog $1 stays open"
  focus "$3"
}
# A click at $2 $3 in window $1 that closes the window titled $4 ($5 says
# what it is): once the program has taken the click and is at rest, the
# window is gone, or the click did not take, and the step says so.
click_to_close() {
  xdotool mousemove --window "$1" $2 $3 click 1
  until_true $LONG gone_or_settled "$4" || fail 11 "$5 stays open"
  ! still_open "$4" || fail 11 "$5 stays open: the program has taken the click at $2 $3 and is at rest"
}
gone_or_settled() { no_window "$1" || settled; }
# The window titled $1 shows, and still does once the program is at rest
# (the display has had the time to take down a window the program closed).
still_open() { has_window "$1" && settled && has_window "$1"; }
# A PDF written to the end: the printer writes it as it goes, and its
# end-of-file mark comes last.
pdf_done() { [ -s "$1" ] && tail -c 64 "$1" | grep -q '%%EOF'; }
# File > Print to PDF from the menu's title at $1 $2 (past Clear, Open file
# and Save, then the separator), the file $3 named in its dialog, and a
# wait for the whole PDF.
print_pdf() {
  choose "$WID" $1 $2 Down Down Down Down Return
  file_dialog 'Print to PDF' "$3" "$WID"
  until_true $LONG pdf_done "$3" || fail 4 "no PDF $3"
}
ended() { ! kill -0 "$PID" 2>/dev/null; }
"$1" &
PID=$!
trap 'kill $PID 2>/dev/null || true' EXIT
WID=$(wait_window 'Korvane FMX 3.2 LABEL EDITOR$')
wait_size "$WID" "$WINDOW_SIZE"
focus "$WID"
)sh";

// A PDF file name in the test's temporary folder, no file there yet.
QString FreshPdf(const QString& aName)
{
  const QString pdf = TempPath(QStringLiteral("program/") + aName);
  QDir().mkpath(QFileInfo(pdf).absolutePath());
  QFile::remove(pdf);
  return pdf;
}

// The code of format aFormat zxing-cpp reads in a 300 dpi raster of the
// PDF's first page.
std::optional<std::string> ReadPrintedCode(const QString& aPdf, const std::string& aFormat)
{
  const auto page = RasterisePdf(aPdf, 300);
  if (!page) return std::nullopt;
  const auto read = DecodeRegion(*page, page->rect(), aFormat);
  if (!read) return std::nullopt;
  return read->text;
}

QString EmptyDataFolder(const QString& aName)
{
  const QString data = QFileInfo(TempPath(aName + QStringLiteral("/x"))).absolutePath();
  QDir(data).removeRecursively();
  QDir().mkpath(data);
  return data;
}

}  // namespace

TEST(Program, DrawsARectangleAndSavesItWithTheKeyboard)
{
  REQUIRE_DISPLAY_TOOLS();
  const QString program = BesideTestExecutable(QStringLiteral("ostrelle"));
  ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();

  const TClicks clicks = WorkOutClicks(20000, 20000, 70000, 60000);
  const QString out = TempPath(QStringLiteral("program/drawn.eti"));
  QDir().mkpath(QFileInfo(out).absolutePath());
  QFile::remove(out);

  // Every step waits for what it needs; the whole run is bounded. Once
  // saved, the document has nothing unsaved and Ctrl+Q ends the program
  // without a question.
  const QString script = QString::fromLatin1(kStart) + QStringLiteral(R"sh(
xdotool mousemove --window "$WID" $4 click 1
xdotool mousemove --window "$WID" $5 click 1
xdotool mousemove --window "$WID" $6 click 1
xdotool key ctrl+s
file_dialog Save "$3" "$WID"
until_true $LONG test -s "$3" || fail 5 "nothing saved"
xdotool key ctrl+q
until_true $LONG ended || true
trap - EXIT
if ! ended; then echo "still running"; kill $PID; exit 3; fi
wait $PID
)sh");
  const auto [code, log] = RunOnDisplay(script, clicks.Window, {EmptyDataFolder(QStringLiteral("program-data")), out,
                                                 Point(clicks.Tool), Point(clicks.First), Point(clicks.Second)});
  EXPECT_EQ(code, 0) << log.toStdString();

  // The saved document holds the rectangle between the two clicks.
  ASSERT_TRUE(QFileInfo::exists(out)) << log.toStdString();
  TKorvaneFMX doc;
  doc.LoadFromFile(out);
  ASSERT_EQ(doc.ItemsCount(), 1);
  TKVNBaseItem* item = doc.GetItem(1);
  EXPECT_EQ(item->ItemType(), TZORItemType::itRectangle);
  EXPECT_NEAR(static_cast<double>(item->GetPoint(1).bX), 20000, 1000);
  EXPECT_NEAR(static_cast<double>(item->GetPoint(1).bY), 20000, 1000);
  EXPECT_NEAR(static_cast<double>(item->GetPoint(2).bX), 70000, 1000);
  EXPECT_NEAR(static_cast<double>(item->GetPoint(2).bY), 60000, 1000);
}

TEST(Program, PrintsABarcodeToPdfThatDecodes)
{
  REQUIRE_DISPLAY_TOOLS();
  REQUIRE_TOOL(PopplerAvailable(), "poppler tools are not installed");
  REQUIRE_DECODER();

  const TClicks clicks = WorkOutClicks(20000, 20000, 0, 0, QStringLiteral("ButBarcode"));
  const QString pdf = FreshPdf(QStringLiteral("barcode.pdf"));
  // The barcode tool and one click on the label; then print to PDF.
  const QString script = QString::fromLatin1(kStart) + QStringLiteral(R"sh(
xdotool mousemove --window "$WID" $4 click 1
xdotool mousemove --window "$WID" $5 click 1
print_pdf $6 "$3"
)sh");
  const auto [code, log] = RunOnDisplay(script, clicks.Window, {EmptyDataFolder(QStringLiteral("program-barcode")), pdf,
                                                 Point(clicks.Tool), Point(clicks.First), Point(clicks.FileMenu)});
  ASSERT_EQ(code, 0) << log.toStdString();

  // The default barcode (Code 39 of "123456") read back from a raster of
  // the PDF at its own resolution.
  EXPECT_EQ(ReadPrintedCode(pdf, "Code39"), std::optional<std::string>("123456"));
}

namespace {

// The inspector's symbology list and code field of a selected barcode, in
// window coordinates.
struct TBarcodeRowClicks {
  QPoint Symbology, Code;
};

TBarcodeRowClicks WorkOutBarcodeRowClicks()
{
  TFMainFMX w;
  w.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
  TKorvaneFMX& doc = w.Label();
  doc.SetSelection(doc.AddBaseBarcode(20000, 20000, "123456", TZORBarType::btCODE39), TZORItemState::isSelected);
  TKVNInspector& ins = *w.Inspector();
  TBarcodeRowClicks c;
  for (int r = 0; r < ins.NumRows(); ++r) {
    const TJSONValue& row = ins.Rows()[static_cast<std::size_t>(r)];
    for (int f = 1; f <= TJSONUtils::GetInt(row, "N"); ++f) {
      const int prop = TJSONUtils::GetInt(row, "Prop" + std::to_string(f));
      const QPoint at = ins.mapTo(&w, ins.ValueRect(r, f).center().toPoint());
      if (prop == static_cast<int>(TZORInsProp::ipCode)) c.Code = at;
      if (prop == static_cast<int>(TZORInsProp::ipList) &&
          TJSONUtils::GetInt(row, "List" + std::to_string(f)) == static_cast<int>(TZOListProp::lpBarcode))
        c.Symbology = at;
    }
  }
  EXPECT_FALSE(c.Code.isNull());
  EXPECT_FALSE(c.Symbology.isNull());
  return c;
}

}  // namespace

TEST(Program, TheInspectorChangesABarcodesSymbologyAndCode)
{
  REQUIRE_DISPLAY_TOOLS();
  REQUIRE_TOOL(PopplerAvailable(), "poppler tools are not installed");
  REQUIRE_DECODER();

  const TClicks clicks = WorkOutClicks(20000, 20000, 0, 0, QStringLiteral("ButBarcode"));
  const TBarcodeRowClicks rows = WorkOutBarcodeRowClicks();
  const QString pdf = FreshPdf(QStringLiteral("inspected-barcode.pdf"));
  // The barcode tool and one click on the label. In the inspector: the
  // symbology list, ten entries down from CODE39 to CODE128B; a click on
  // the code field opens its editor, Ctrl+A selects its text, the new code
  // is typed with a character Code 128 B cannot carry ("é"), Enter. Then
  // File, "Print to PDF", as when a barcode is printed.
  const QString script = QString::fromLatin1(kStart) + QStringLiteral(R"sh(
xdotool mousemove --window "$WID" $4 click 1
xdotool mousemove --window "$WID" $5 click 1
choose "$WID" $7 Down Down Down Down Down Down Down Down Down Down Return
xdotool mousemove --window "$WID" $8 click 1
xdotool key ctrl+a
xdotool type --delay 30 "Ab-é12"
xdotool key Return
print_pdf $6 "$3"
)sh");
  const auto [code, log] =
      RunOnDisplay(script, clicks.Window,
                   {EmptyDataFolder(QStringLiteral("program-inspector")), pdf, Point(clicks.Tool), Point(clicks.First),
                    Point(clicks.FileMenu), Point(rows.Symbology), Point(rows.Code)});
  ASSERT_EQ(code, 0) << log.toStdString();

  EXPECT_EQ(ReadPrintedCode(pdf, "Code128"), std::optional<std::string>("Ab-12"));
}

TEST(Program, QuittingWithUnsavedWorkCanBeCancelled)
{
  REQUIRE_DISPLAY_TOOLS();

  const TClicks clicks = WorkOutClicks(20000, 20000, 70000, 60000);
  // A rectangle, then Ctrl+Q: the question (titled with the bare caption)
  // is answered Cancel with Escape. The window stays, and with the
  // rectangle still unsaved the next Ctrl+Q asks again.
  const QString script = QString::fromLatin1(kStart) + QStringLiteral(R"sh(
xdotool mousemove --window "$WID" $3 click 1
xdotool mousemove --window "$WID" $4 click 1
xdotool mousemove --window "$WID" $5 click 1
xdotool key ctrl+q
ASK=$(wait_window '^Korvane FMX 3.2 LABEL EDITOR$')
focus "$ASK"
xdotool key Escape
wait_gone '^Korvane FMX 3.2 LABEL EDITOR$' "the question stays open"
ended && fail 5 "the program ended"
has_window 'Untitled.* - Korvane FMX 3.2 LABEL EDITOR$' || fail 6 "no window"
focus "$WID"
xdotool key ctrl+q
wait_window '^Korvane FMX 3.2 LABEL EDITOR$' > /dev/null
echo "asked again"
)sh");
  const auto [code, log] = RunOnDisplay(script, clicks.Window, {EmptyDataFolder(QStringLiteral("program-cancel")), Point(clicks.Tool),
                                                 Point(clicks.First), Point(clicks.Second)});
  EXPECT_EQ(code, 0) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("asked again"))) << log.toStdString();
}

namespace {

// Where the label-sheet dialog's boxes are, relative to the dialog, from
// one of the same kind built here; the printing boxes with their tab shown.
struct TSheetClicks {
  QPoint Continuous, Width, Height, PaperWidth, PaperHeight, Rows, Columns, PrintingTab, NumLabs, Ok, EditMenu;
  QSize Dialog;  // the size the dialog's clicks were worked out in
};

TSheetClicks WorkOutSheetClicks()
{
  TKorvaneFMX doc;
  doc.Measure()->SetContinousPaper(true);
  TfLabelling d;
  d.Ini(doc);
  d.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
  const auto at = [&](const char* aName) {
    QWidget* w = d.findChild<QWidget*>(QLatin1String(aName));
    EXPECT_NE(w, nullptr) << aName;
    return w ? w->mapTo(&d, w->rect().center()) : QPoint();
  };
  TSheetClicks c{at("cbContinousPaper"), at("seWidth"), at("seHeight"), at("sePaperWidth"), at("sePaperHeight"),
                 at("seRows"), at("seColumns"), {}, {}, at("butOK"), {}, d.size()};
  auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("PageLab"));
  c.PrintingTab = tabs->tabBar()->mapTo(&d, tabs->tabBar()->tabRect(1).center());
  tabs->setCurrentIndex(1);
  c.NumLabs = at("edNumLabs");
  // A tick in the box's left part, where the check mark is.
  c.Continuous.setX(d.findChild<QWidget*>(QStringLiteral("cbContinousPaper"))->mapTo(&d, QPoint(8, 0)).x());
  TFMainFMX w;
  w.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
  QMenuBar* bar = w.menuBar();
  c.EditMenu = bar->mapTo(&w, bar->actionGeometry(bar->actions().at(1)).center());
  return c;
}

}  // namespace

TEST(Program, LabelSettingsMakeATwoByFiveSheetThatPrintsTenCells)
{
  REQUIRE_DISPLAY_TOOLS();
  REQUIRE_TOOL(PopplerAvailable(), "poppler tools are not installed");

  // A rectangle 5 to 30 mm across and 5 to 15 mm down in the label.
  const TClicks clicks = WorkOutClicks(5000, 5000, 30000, 15000);
  const TSheetClicks sheet = WorkOutSheetClicks();
  const QString pdf = FreshPdf(QStringLiteral("sheet.pdf"));
  // Draw the rectangle; Edit > Label settings (past Undo, Cut, Copy and
  // Delete; Redo and Paste are disabled); continuous paper off; label
  // 36 x 25 mm on an A4 sheet of 2 rows and 5 columns; 10 labels to print;
  // OK; then File > Print to PDF.
  const QString script = QString::fromLatin1(kStart) + QStringLiteral(R"sh(
xdotool mousemove --window "$WID" $4 click 1
xdotool mousemove --window "$WID" $5 click 1
xdotool mousemove --window "$WID" $6 click 1
choose "$WID" ${18} Down Down Down Down Down Return
DLG=$(wait_window 'Label properties$')
focus "$DLG"
wait_size "$DLG" ${19}
set_box() { xdotool mousemove --window "$DLG" $1 click --repeat 3 1; xdotool key ctrl+a; xdotool type --delay 10 "$2"; xdotool key Tab; }
xdotool mousemove --window "$DLG" $8 click 1
set_box "$9" 36
set_box "${10}" 25
set_box "${11}" 210
set_box "${12}" 297
set_box "${13}" 2
set_box "${14}" 5
xdotool mousemove --window "$DLG" ${15} click 1
set_box "${16}" 10
xdotool mousemove --window "$DLG" ${17} click 1
wait_gone 'Label properties$' "the label settings stay open"
focus "$WID"
print_pdf $7 "$3"
)sh");
  const auto [code, log] = RunOnDisplay(
      script, clicks.Window, {EmptyDataFolder(QStringLiteral("program-sheet")), pdf, Point(clicks.Tool), Point(clicks.First),
               Point(clicks.Second), Point(clicks.FileMenu), Point(sheet.Continuous), Point(sheet.Width),
               Point(sheet.Height), Point(sheet.PaperWidth), Point(sheet.PaperHeight), Point(sheet.Rows),
               Point(sheet.Columns), Point(sheet.PrintingTab), Point(sheet.NumLabs), Point(sheet.Ok),
               Point(sheet.EditMenu), Size(sheet.Dialog)});
  ASSERT_EQ(code, 0) << log.toStdString();

  // pdftoppm's raster at 100 dpi: ink in the rectangle's place in each of
  // the ten cells (no margins, no gaps), none where an eleventh would be.
  const auto page = RasterisePdf(pdf, 100);
  ASSERT_TRUE(page);
  const double px = 100 / 25.4;
  const auto inked = [&](int aRow, int aCol) {
    const QRect r = QRectF((aCol * 36 + 4) * px, (aRow * 25 + 4) * px, 27 * px, 12 * px).toAlignedRect();
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (page->rect().contains(x, y) && qGray(page->pixel(x, y)) < 230) return true;
    return false;
  };
  int cells = 0;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 5; ++col) {
      EXPECT_TRUE(inked(row, col)) << "cell " << row + 1 << "," << col + 1;
      cells += inked(row, col) ? 1 : 0;
    }
  EXPECT_EQ(cells, 10);
  EXPECT_FALSE(inked(2, 0));
}

TEST(Program, EditsATextInPlaceAndSavesIt)
{
  REQUIRE_DISPLAY_TOOLS();
  const QString program = BesideTestExecutable(QStringLiteral("ostrelle"));
  ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();

  // The text tool places a text at (20, 20) mm; a click in the empty corner
  // ends that; a double click on the text edits it in place, a word is
  // typed, a click away ends the edit, and Ctrl+S saves.
  const TClicks clicks = WorkOutClicks(20000, 20000, 2000, 2000, QStringLiteral("ButText"));
  const QString out = TempPath(QStringLiteral("program/text.eti"));
  QDir().mkpath(QFileInfo(out).absolutePath());
  QFile::remove(out);
  const QPoint inText = clicks.First + QPoint(4, 4);
  const QString script = QString::fromLatin1(kStart) + QStringLiteral(R"sh(
xdotool mousemove --window "$WID" $4 click 1
xdotool mousemove --window "$WID" $5 click 1
xdotool mousemove --window "$WID" $6 click 1
xdotool mousemove --window "$WID" $7 click --repeat 2 --delay 80 1
xdotool type --delay 20 "Word"
xdotool mousemove --window "$WID" $6 click 1
xdotool key ctrl+s
file_dialog Save "$3" "$WID"
until_true $LONG test -s "$3" || fail 4 "not saved"
)sh");
  const auto [code, log] =
      RunOnDisplay(script, clicks.Window, {EmptyDataFolder(QStringLiteral("program-text")), out, Point(clicks.Tool),
                            Point(clicks.First), Point(clicks.Second), Point(inText)});
  ASSERT_EQ(code, 0) << log.toStdString();

  TKorvaneFMX doc;
  doc.LoadFromFile(out);
  ASSERT_EQ(doc.ItemsCount(), 1);
  TKVNBaseItem* item = doc.GetItem(1);
  ASSERT_EQ(item->ItemType(), TZORItemType::itText);
  EXPECT_TRUE(item->GetKindText(2).contains(QLatin1String("Word"))) << item->GetKindText(2).toStdString();
}

TEST(Program, PlacesASymbolFromTheShippedLibraryAndSavesIt)
{
  REQUIRE_DISPLAY_TOOLS();
  const QString program = BesideTestExecutable(QStringLiteral("ostrelle"));
  ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();

  // The symbol tool opens the browser over the library the program ships;
  // a click on the library's node, Right and Down open its "Safety"
  // category, a click picks the first thumbnail, OK, and a click on the
  // label places it. Where to click in the browser is worked out here from
  // one of the same size.
  const TClicks clicks = WorkOutClicks(30000, 30000, 2000, 2000, QStringLiteral("ButSymbol"));
  // The shipped library alone: no sample document is open at the start.
  const QString data = EmptyDataFolder(QStringLiteral("program-symbol"));
  ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Lybrary")));
  ASSERT_TRUE(QFile::copy(ShippedDataPath(QStringLiteral("Lybrary/Symbols.lyp")),
                          data + QStringLiteral("/Lybrary/Symbols.lyp")));
  QPoint node, thumb, ok;
  QSize browser;
  {
    TKorvaneFMX doc;
    TfSelSymbol dialog;
    dialog.Ini(&doc, data + QStringLiteral("/Lybrary"), QString());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(dialog.tvCategory->topLevelItemCount(), 1);
    QTreeWidgetItem* top = dialog.tvCategory->topLevelItem(0);
    node = dialog.tvCategory->viewport()->mapTo(&dialog, dialog.tvCategory->visualItemRect(top).center());
    dialog.tvCategory->setCurrentItem(top->child(0));
    TKVNViewLibrary* view = dialog.ZORViewLibrary;
    int x = 0, y = 0;
    symlib::CellOrigin(view->Params(), view->Layout(), 1, x, y);
    thumb = view->mapTo(&dialog, QPoint(x + 40, y + 40));
    ok = dialog.butOK->mapTo(&dialog, dialog.butOK->rect().center());
    browser = dialog.size();
  }
  const QString out = TempPath(QStringLiteral("program/symbol.eti"));
  QDir().mkpath(QFileInfo(out).absolutePath());
  QFile::remove(out);
  const QString script = QString::fromLatin1(kStart) + QStringLiteral(R"sh(
xdotool mousemove --window "$WID" $4 click 1
DLG=$(wait_window 'Symbol library$')
focus "$DLG"
wait_size "$DLG" $9
xdotool mousemove --window "$DLG" $6 click 1
xdotool key Right Down
xdotool mousemove --window "$DLG" $7 click 1
xdotool mousemove --window "$DLG" $8 click 1
wait_gone 'Symbol library$' "the browser stays open"
focus "$WID"
xdotool mousemove --window "$WID" $5 click 1
xdotool key ctrl+s
file_dialog Save "$3" "$WID"
until_true $LONG test -s "$3" || fail 5 "not saved"
)sh");
  const auto [code, log] = RunOnDisplay(script, clicks.Window,
                                        {data, out, Point(clicks.Tool), Point(clicks.First), Point(node),
                                         Point(thumb), Point(ok), Size(browser)});
  ASSERT_EQ(code, 0) << log.toStdString();

  TKorvaneFMX doc;
  doc.LoadFromFile(out);
  ASSERT_EQ(doc.ItemsCount(), 1);
  TKVNBaseItem* item = doc.GetItem(1);
  EXPECT_EQ(item->ItemType(), TZORItemType::itSymbol);
  EXPECT_NEAR(static_cast<double>(item->GetPoint(1).bX), 30000, 1000);
  EXPECT_NEAR(static_cast<double>(item->GetPoint(1).bY), 30000, 1000);
  ASSERT_EQ(doc.SymbolCount(), 1);
  EXPECT_EQ(doc.GetSymbol(1)->Name(), QStringLiteral("Warning"));
}

TEST(Program, OpensAGanttChartFromAMermaidFile)
{
  REQUIRE_DISPLAY_TOOLS();
  const TClicks clicks = WorkOutClicks(0, 0, 0, 0, QStringLiteral("ButOpen"));
  const QString chart = TempPath(QStringLiteral("program-gantt/plan.mmd"));
  QDir().mkpath(QFileInfo(chart).absolutePath());
  QFile f(chart);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("gantt\n    title Plan\n    Design : a1, 2024-01-01, 5d\n    Code : after a1, 8d\n    Test : 3d\n");
  f.close();
  const QString out = TempPath(QStringLiteral("program-gantt/plan.eti"));
  QFile::remove(out);

  // Open file, the chart's name typed into the dialog; then saved.
  const QString script = QString::fromLatin1(kStart) + QStringLiteral(R"sh(
xdotool mousemove --window "$WID" $5 click 1
file_dialog 'Open file' "$4" "$WID"
xdotool key ctrl+s
file_dialog Save "$3" "$WID"
until_true $LONG test -s "$3" || fail 4 "not saved"
)sh");
  const auto [code, log] = RunOnDisplay(
      script, clicks.Window, {EmptyDataFolder(QStringLiteral("program-gantt-data")), out, chart, Point(clicks.Tool)});
  ASSERT_EQ(code, 0) << log.toStdString();

  // The title and a bar a task, 10 mm a day from the first task's day.
  TKorvaneFMX doc;
  doc.LoadFromFile(out);
  ASSERT_EQ(doc.ItemsCount(), 4);
  EXPECT_EQ(doc.GetItem(1)->ItemType(), TZORItemType::itText);
  const std::int64_t xs[] = {4000, 54000, 134000}, ws[] = {50000, 80000, 30000};
  for (int i = 0; i < 3; ++i) {
    TKVNBaseItem* bar = doc.GetItem(i + 2);
    ASSERT_EQ(bar->ItemType(), TZORItemType::itPara);
    EXPECT_EQ(bar->GetPoint(1).bX, xs[i]) << i;
    EXPECT_EQ(bar->GetPoint(2).bX - bar->GetPoint(1).bX, ws[i]) << i;
    EXPECT_EQ(bar->GetPoint(1).bY, 12000 + 5000 * i) << i;
  }
}

TEST(Program, TrimsOneLineAtAnotherWithTheMouseAndSaves)
{
  REQUIRE_DISPLAY_TOOLS();
  const QString program = BesideTestExecutable(QStringLiteral("ostrelle"));
  ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();

  // Two crossing lines: (20, 30)-(80, 30) mm and (50, 10)-(50, 50) mm.
  const TClicks horizontal = WorkOutClicks(20000, 30000, 80000, 30000, QStringLiteral("ButLine"));
  const TClicks vertical = WorkOutClicks(50000, 10000, 50000, 50000, QStringLiteral("ButLine"));
  const TClicks trim = WorkOutClicks(50000, 20000, 70000, 30000, QStringLiteral("ButTrim"));
  const QString out = TempPath(QStringLiteral("program/trimmed.eti"));
  QDir().mkpath(QFileInfo(out).absolutePath());
  QFile::remove(out);

  // The vertical line last, so that it is still selected when the trim tool
  // starts: the tool starts with no reference, and a click on the vertical
  // line picks it as one (a click on a reference would drop it again). The
  // right button ends the references, and a click on the right half of the
  // horizontal line cuts that half away.
  const QString script = QString::fromLatin1(kStart) + QStringLiteral(R"sh(
click() { xdotool mousemove --window "$WID" $1 $2 click ${3:-1}; }
click $4; click $5; click $6
click $4; click $7; click $8
click $9; click ${10}; click ${10} 3; click ${11}
xdotool key ctrl+s
file_dialog Save "$3" "$WID"
until_true $LONG test -s "$3" || fail 5 "nothing saved"
xdotool key ctrl+q
until_true $LONG ended || true
trap - EXIT
if ! ended; then echo "still running"; kill $PID; exit 3; fi
wait $PID
)sh");
  const auto [code, log] =
      RunOnDisplay(script, horizontal.Window,
                   {EmptyDataFolder(QStringLiteral("program-trim")), out, Point(horizontal.Tool), Point(horizontal.First),
                    Point(horizontal.Second), Point(vertical.First), Point(vertical.Second), Point(trim.Tool),
                    Point(trim.First), Point(trim.Second)});
  EXPECT_EQ(code, 0) << log.toStdString();

  // The saved file: the vertical line as drawn, the horizontal one ending
  // where it crossed the vertical one.
  ASSERT_TRUE(QFileInfo::exists(out)) << log.toStdString();
  TKorvaneFMX doc;
  doc.LoadFromFile(out);
  ASSERT_EQ(doc.ItemsCount(), 2);
  TKVNBaseItem* h = doc.GetItem(1);
  TKVNBaseItem* v = doc.GetItem(2);
  ASSERT_EQ(h->ItemType(), TZORItemType::itLine);
  ASSERT_EQ(v->ItemType(), TZORItemType::itLine);
  EXPECT_NEAR(static_cast<double>(h->GetPoint(1).bX), 20000, 1000);
  EXPECT_EQ(h->GetPoint(2).bX, v->GetPoint(1).bX) << "the cut end lies on the reference";
  EXPECT_NEAR(static_cast<double>(h->GetPoint(2).bX), 50000, 1000);
  EXPECT_EQ(h->GetPoint(2).bY, h->GetPoint(1).bY);
  EXPECT_NEAR(static_cast<double>(v->GetPoint(1).bY), 10000, 1000);
  EXPECT_NEAR(static_cast<double>(v->GetPoint(2).bY), 50000, 1000);
}

namespace {

// The squared difference of two pictures of the same size, as grey.
double ProgramPictureDistance(const QImage& a, const QImage& b)
{
  if (a.size() != b.size()) return 1e300;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const double d = qGray(a.pixel(x, y)) - qGray(b.pixel(x, y));
      sum += d * d;
    }
  return sum;
}

// The index of the picture of aChoices nearest to aPicture.
std::size_t ProgramNearestPicture(const QImage& aPicture, const std::vector<QImage>& aChoices)
{
  std::size_t best = 0;
  for (std::size_t i = 1; i < aChoices.size(); ++i)
    if (ProgramPictureDistance(aPicture, aChoices[i]) < ProgramPictureDistance(aPicture, aChoices[best])) best = i;
  return best;
}

// The walk from an empty document to a printed sheet of bound labels: where
// its clicks go, worked out on a window of the same size whose document has
// the walk's sheet (70 x 37 mm labels, 3 x 8 on A4), so the canvas is laid
// out as after the label settings. Shell assignments, one a line.
QString WorkOutWalkClicks()
{
  QStringList vars;
  const auto put = [&vars](const char* aName, const QPoint& aAt) {
    vars << QStringLiteral("%1='%2 %3'").arg(QLatin1String(aName)).arg(aAt.x()).arg(aAt.y());
  };
  TFMainFMX w;
  w.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
  vars << QStringLiteral("WINDOW_SIZE=%1x%2").arg(w.width()).arg(w.height());
  QMenuBar* bar = w.menuBar();
  put("FILE_MENU", bar->mapTo(&w, bar->actionGeometry(bar->actions().at(0)).center()));
  put("EDIT_MENU", bar->mapTo(&w, bar->actionGeometry(bar->actions().at(1)).center()));
  for (const char* tool : {"ButText", "ButBarcode"}) {
    QToolButton* b = w.Button(QString::fromLatin1(tool));
    put(tool, b->mapTo(&w, b->rect().center()));
  }

  // The label settings as the walk fills them, applied here as OK does.
  TKorvaneFMX& doc = w.Label();
  {
    TfLabelling d;
    d.Ini(doc);
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    const auto at = [&d](const char* aName) {
      QWidget* box = d.findChild<QWidget*>(QLatin1String(aName));
      EXPECT_NE(box, nullptr) << aName;
      return box ? box->mapTo(&d, box->rect().center()) : QPoint();
    };
    auto* continuous = d.findChild<QWidget*>(QStringLiteral("cbContinousPaper"));
    put("CONTINUOUS", QPoint(continuous->mapTo(&d, QPoint(8, 0)).x(), at("cbContinousPaper").y()));
    put("PAPERS", at("cbPapers"));
    put("WIDTH", at("seWidth"));
    put("HEIGHT", at("seHeight"));
    put("ROWS", at("seRows"));
    put("COLUMNS", at("seColumns"));
    put("OK", at("butOK"));
    vars << QStringLiteral("LABELLING_SIZE=%1x%2").arg(d.width()).arg(d.height());
    auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("PageLab"));
    put("DATA_TAB", tabs->tabBar()->mapTo(&d, tabs->tabBar()->tabRect(2).center()));
    tabs->setCurrentIndex(2);
    put("CSV_FILE", at("butSelFile"));
    tabs->setCurrentIndex(0);
    d.findChild<QCheckBox*>(QStringLiteral("cbContinousPaper"))->setChecked(false);
    d.findChild<QComboBox*>(QStringLiteral("cbPapers"))->setCurrentIndex(0);
    d.findChild<QDoubleSpinBox*>(QStringLiteral("seWidth"))->setValue(70);
    d.findChild<QDoubleSpinBox*>(QStringLiteral("seHeight"))->setValue(37);
    d.findChild<QSpinBox*>(QStringLiteral("seRows"))->setValue(8);
    d.findChild<QSpinBox*>(QStringLiteral("seColumns"))->setValue(3);
    ApplyLabelSheet(doc, d.Values());
  }
  QCoreApplication::processEvents();
  TKVNBackEditor* canvas = w.Editor()->BackEditor();
  const auto onLabel = [&](std::int64_t x, std::int64_t y) {
    return canvas->mapTo(&w, QPoint(canvas->BaseToScreenX(x), canvas->BaseToScreenY(y)));
  };
  put("CAPTION", onLabel(4000, 1000));
  put("IN_CAPTION", onLabel(4000, 1000) + QPoint(4, 4));
  put("NAME", onLabel(4000, 14000));
  put("IN_NAME", onLabel(4000, 14000) + QPoint(4, 4));
  put("CODE", onLabel(6000, 22000));
  put("EMPTY", onLabel(66000, 35000));

  // The preview's next-page and export buttons.
  {
    TfPreview preview;
    preview.Ini(doc);
    preview.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&preview));
    for (const auto& [var, name] : {std::pair{"NEXT_PAGE", "butNext"}, std::pair{"EXPORT", "butExport"}}) {
      auto* b = preview.findChild<QWidget*>(QLatin1String(name));
      put(var, b->mapTo(&preview, b->rect().center()));
    }
    vars << QStringLiteral("PREVIEW_SIZE=%1x%2").arg(preview.width()).arg(preview.height());
  }
  put("VIEW_MENU", bar->mapTo(&w, bar->actionGeometry(bar->actions().at(5)).center()));

  // The inspector's fields for a text and for a barcode.
  TKVNInspector& ins = *w.Inspector();
  const auto field = [&](const char* aVar, const char* aName) {
    for (int r = 0; r < ins.NumRows(); ++r) {
      const TJSONValue& row = ins.Rows()[static_cast<std::size_t>(r)];
      for (int f = 1; f <= TJSONUtils::GetInt(row, "N"); ++f)
        if (TJSONUtils::GetString(row, "Name" + std::to_string(f)) == QLatin1String(aName)) {
          put(aVar, ins.mapTo(&w, ins.ValueRect(r, f).center().toPoint()));
          return;
        }
    }
    ADD_FAILURE() << "no inspector field " << aName;
  };
  doc.SetSelection(doc.AddBaseText(4000, 10000), TZORItemState::isSelected);
  field("TEXT_FIELD", "Field");
  field("TEXT_HEIGHT", "Font Height");
  doc.SetSelection(doc.AddBaseBarcode(8000, 17000, "123456", TZORBarType::btCODE39), TZORItemState::isSelected);
  field("BAR_TYPE", "Barcode Type");
  field("BAR_FIELD", "Field");
  field("BAR_WIDTH", "Bar Width");
  return vars.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace

TEST(Program, ShowsEachSampleWithItsDescription)
{
  REQUIRE_DISPLAY_TOOLS();
  REQUIRE_TOOL(reftool::Available(QStringLiteral("import")), "imagemagick's import is missing");
  const QString data = QDir(ShippedDataPath(QString())).canonicalPath();
  const std::size_t count = appdata::Samples().size();

  // The same window here, on the offscreen platform with the same data: the
  // surface and the description of each sample, and where its row is.
  const QString oldCurrent = QDir::currentPath();
  const QByteArray oldData = qgetenv("OSTRELLE_DATA");
  qputenv("OSTRELLE_DATA", data.toLocal8Bit());
  QDir::setCurrent(data);
  std::vector<QImage> surfaces, descriptions;
  QStringList rows;
  QRect surfaceRect, descriptionRect;
  QSize window;
  {
    TFMainFMX w;
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    window = w.size();
    surfaceRect = QRect(w.Editor()->mapTo(&w, QPoint(0, 0)), w.Editor()->size());
    descriptionRect = QRect(w.Description()->mapTo(&w, QPoint(0, 0)), w.Description()->size());
    for (std::size_t i = 0; i < count; ++i) {
      QListWidgetItem* row = w.Samples()->item(static_cast<int>(i));
      rows << Point(w.Samples()->viewport()->mapTo(&w, w.Samples()->visualItemRect(row).center()));
      w.Samples()->setCurrentRow(static_cast<int>(i));
      QApplication::processEvents();
      EXPECT_EQ(w.Description()->toPlainText(), appdata::Samples()[i].Description);
      EXPECT_GT(w.Label().ItemsCount(), 0) << appdata::Samples()[i].File.toStdString();
      const QImage shot = w.grab().toImage();
      surfaces.push_back(shot.copy(surfaceRect));
      descriptions.push_back(shot.copy(descriptionRect));
    }
  }
  QDir::setCurrent(oldCurrent);
  if (oldData.isNull()) qunsetenv("OSTRELLE_DATA");
  else qputenv("OSTRELLE_DATA", oldData);

  // The program in the data folder: a picture of the window once it is
  // settled, then each row clicked and the window pictured again once it
  // has changed and settled.
  const QString shots = QFileInfo(TempPath(QStringLiteral("program-samples/x"))).absolutePath();
  QDir(shots).removeRecursively();
  QDir().mkpath(shots);
  const QString script = QStringLiteral(R"sh(cd "$2"
)sh") + QString::fromLatin1(kStart) + QStringLiteral(R"sh(
shot() { import -window "$WID" "png:$1"; }
settled() { shot "$1"; shot "$1.again"; cmp -s "$1" "$1.again"; }
changed_and_settled() { settled "$1" && ! cmp -s "$1" "$2"; }
SHOTS="$3"
until_true $LONG settled "$SHOTS/0.png" || fail 4 "the first screen does not settle"
shift 3
i=1
while [ $# -gt 0 ]; do
  if [ $i -gt 1 ]; then
    xdotool mousemove --window "$WID" $1 click 1
    until_true $LONG changed_and_settled "$SHOTS/$((i - 1)).png" "$SHOTS/$((i - 2)).png" || fail 5 "sample $i not shown"
  fi
  shift
  i=$((i + 1))
done
)sh");
  QStringList args{data, shots};
  args << rows;
  const auto [code, log] = RunOnDisplay(script, window, args);
  ASSERT_EQ(code, 0) << log.toStdString();

  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(appdata::Samples()[i].File.toStdString());
    const QImage shot(shots + QStringLiteral("/%1.png").arg(i));
    ASSERT_EQ(shot.size(), window);
    EXPECT_EQ(ProgramNearestPicture(shot.copy(surfaceRect), surfaces), i);
    EXPECT_EQ(ProgramNearestPicture(shot.copy(descriptionRect), descriptions), i);
  }
}

// A sample opened, previewed, the preview closed with Esc and the sample
// printed to PDF: looking and printing leave nothing to save, so the title
// has no modified mark and Ctrl+Q ends the program without a question.
TEST(Program, PreviewAndPrintOfASampleLeaveNothingToSave)
{
  REQUIRE_DISPLAY_TOOLS();
  const QString data = QDir(ShippedDataPath(QString())).canonicalPath();
  QSize window;
  QPoint fileMenu, viewMenu;
  {
    TFMainFMX w;
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    window = w.size();
    QMenuBar* bar = w.menuBar();
    fileMenu = bar->mapTo(&w, bar->actionGeometry(bar->actions().at(0)).center());
    viewMenu = bar->mapTo(&w, bar->actionGeometry(bar->actions().at(5)).center());
  }
  const QString pdf = FreshPdf(QStringLiteral("sample-print.pdf"));
  // $2 the data folder (the program runs in it), $3 the PDF, $4 the View
  // menu, $5 the File menu.
  const QString script = QStringLiteral(R"sh(cd "$2"
)sh") + QString::fromLatin1(kStart) + QStringLiteral(R"sh(
shown() { xdotool getwindowname "$WID" | grep -q '^wines.eti - '; }
until_true $LONG shown || fail 4 "the sample is not shown: $(xdotool getwindowname "$WID")"
# View > Preview (its last command), then Esc.
choose "$WID" $4 Up Return
PREV=$(wait_window '^    ')
focus "$PREV"
xdotool key Escape
wait_gone '^    ' "the preview stays open"
focus "$WID"
print_pdf $5 "$3"
TITLE=$(xdotool getwindowname "$WID")
case "$TITLE" in *'*'*) echo "marked modified: $TITLE"; exit 7;; esac
xdotool key ctrl+q
until_true $LONG ended || true
trap - EXIT
if ! ended; then
  if has_window '^Korvane FMX 3.2 LABEL EDITOR$'; then echo "asked to save"; fi
  echo "still running"; kill $PID; exit 3
fi
wait $PID
)sh");
  const auto [code, log] = RunOnDisplay(script, window, {data, pdf, Point(viewMenu), Point(fileMenu)});
  EXPECT_EQ(code, 0) << log.toStdString();
  EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST(Program, LayersBackMapOpensTheMapDialog)
{
  REQUIRE_DISPLAY_TOOLS();
  const TClicks clicks = WorkOutClicks(0, 0, 0, 0);
  QPoint editMenu;
  {
    TFMainFMX w;
    QMenuBar* bar = w.menuBar();
    editMenu = bar->mapTo(&w, bar->actionGeometry(bar->actions().at(1)).center());
  }
  // The back map button from the dialog's bottom-right corner, where it
  // stays whatever size the window manager gives the dialog.
  QPoint backMap;
  QSize dialog;
  {
    TKorvaneFMX doc;
    TfLayers layers;
    layers.Ini(doc);
    layers.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layers));
    auto* button = layers.findChild<QPushButton*>(QStringLiteral("butBackMap"));
    ASSERT_NE(button, nullptr);
    const QPoint centre = button->mapTo(&layers, button->rect().center());
    backMap = QPoint(layers.width() - centre.x(), layers.height() - centre.y());
    dialog = layers.size();
  }
  const QString shot = TempPath(QStringLiteral("program/select-map.png"));
  QDir().mkpath(QFileInfo(shot).absolutePath());
  QFile::remove(shot);
  const QString script = QString::fromLatin1(kStart) + QStringLiteral(R"sh(
# Edit > Layers (Undo and Redo are disabled in a new document).
choose "$WID" $3 Down Down Return
DLG=$(wait_window 'Layers$')
focus "$DLG"
wait_size "$DLG" $7
read -r W H < <(geometry "$DLG" | tr x ' ')
xdotool mousemove --window "$DLG" $((W - $4)) $((H - $5)) click 1
MAP=$(wait_window '^Select Map$')
focus "$MAP"
if command -v import > /dev/null; then import -window root "$6"; fi
xdotool key Escape
wait_gone '^Select Map$' "the map dialog stays open"
)sh");
  const auto [code, log] = RunOnDisplay(script, clicks.Window,
                                        {EmptyDataFolder(QStringLiteral("program-map")), Point(editMenu),
                                         QString::number(backMap.x()), QString::number(backMap.y()), shot, Size(dialog)});
  ASSERT_EQ(code, 0) << log.toStdString();
}

TEST(Program, WalksALabelFromStartToFinish)
{
  REQUIRE_DISPLAY_TOOLS();
  REQUIRE_TOOL(PopplerAvailable(), "poppler tools are not installed");
  REQUIRE_DECODER();
  REQUIRE_TOOL(reftool::Available(QStringLiteral("zbarimg")), "zbarimg (zbar-tools) is not installed");

  const QString people = TestDataPath(QStringLiteral("csv/walk_people.csv"));
  const QString saved = TempPath(QStringLiteral("program-walk/walk.eti"));
  QDir().mkpath(QFileInfo(saved).absolutePath());
  QFile::remove(saved);
  const QString pdf1 = FreshPdf(QStringLiteral("walk-1.pdf")), pdf2 = FreshPdf(QStringLiteral("walk-2.pdf"));
  const QString shown = FreshPdf(QStringLiteral("walk-preview.pdf"));
  const QString clicks = WorkOutWalkClicks();
  const QSize window = [&] {
    const QString size = clicks.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('='), 1);
    return QSize(size.section(QLatin1Char('x'), 0, 0).toInt(), size.section(QLatin1Char('x'), 1).toInt());
  }();

  // $3 the CSV file, $4 the saved document, $5 and $6 the two PDFs, $7 the
  // page the preview shows, exported.
  const QString script = QString::fromLatin1(kStart) + clicks + QStringLiteral(R"sh(
shot() { [ -z "$WALK_SHOTS" ] || import -window root "$WALK_SHOTS/$1.png"; }
click() { xdotool mousemove --window "$WID" $1 $2 click 1; }
dclick() { xdotool mousemove --window "$WID" $1 $2 click --repeat 2 --delay 80 1; }
in_dlg() { xdotool mousemove --window "$DLG" $1 $2 click 1; }
set_box() { xdotool mousemove --window "$DLG" $1 $2 click --repeat 3 1; xdotool key ctrl+a; xdotool type --delay 10 "$3"; xdotool key Tab; }
# an inspector field's value typed in place: a click opens its editor,
# Ctrl+A selects its text
type_field() { click $1 $2; xdotool key ctrl+a; xdotool type --delay 30 "$3"; xdotool key Return; }

# 1. Edit > Label settings (the first command enabled in an empty
# document): A4, 70 x 37 mm labels, 8 rows of 3.
choose "$WID" $EDIT_MENU Down Return
DLG=$(wait_window 'Label properties$')
focus "$DLG"
wait_size "$DLG" $LABELLING_SIZE
in_dlg $CONTINUOUS
choose "$DLG" $PAPERS Home Return
set_box $WIDTH 70
set_box $HEIGHT 37
set_box $ROWS 8
set_box $COLUMNS 3
shot 1-sheet
# 2. Its data tab: the CSV file through its dialog; Link Data is left as
# the dialog sets it.
in_dlg $DATA_TAB
in_dlg $CSV_FILE
file_dialog 'Csv File' "$3" "$DLG"
shot 2-data
click_to_close "$DLG" $OK 'Label properties$' "the label settings"
focus "$WID"
shot 3-window

# 3. A caption typed in place.
click $ButText
click $CAPTION
click $EMPTY
dclick $IN_CAPTION
xdotool key ctrl+a
xdotool type --delay 20 "Guest"
click $EMPTY
shot 4-caption
# A text bound to the name field, its font height typed.
click $ButText
click $NAME
click $EMPTY
click $IN_NAME
type_field $TEXT_HEIGHT 5
choose "$WID" $TEXT_FIELD Return
shot 5-name
# An EAN-13 barcode bound to the code field, its bar width typed.
click $ButBarcode
click $CODE
choose "$WID" $BAR_TYPE Home Return
type_field $BAR_WIDTH 0.4
choose "$WID" $BAR_FIELD Down Return
shot 6-barcode

# 4. View > Preview (its last command), the next page, and that page
# exported as a PDF through the preview's Export menu; then closed.
choose "$WID" $VIEW_MENU Up Return
PREV=$(wait_window '^    ')
focus "$PREV"
wait_size "$PREV" $PREVIEW_SIZE
xdotool mousemove --window "$PREV" $NEXT_PAGE click 1
shot 6b-preview
choose_clicked "$PREV" $EXPORT Down Return
file_dialog Export "$7" "$PREV"
until_true $LONG pdf_done "$7" || fail 4 "no preview export"
xdotool key Escape
wait_gone '^    ' "the preview stays open"
focus "$WID"

# 5. File > Print to PDF; Ctrl+S; Ctrl+N (Clear); Ctrl+O; print again.
print_pdf $FILE_MENU "$5"
xdotool key ctrl+s
file_dialog Save "$4" "$WID"
until_true $LONG test -s "$4" || { shot not-saved; fail 4 "not saved"; }
xdotool key ctrl+n
shot 7-cleared
xdotool key ctrl+o
file_dialog 'Open file' "$4" "$WID"
shot 8-opened
print_pdf $FILE_MENU "$6"
)sh");
  const auto [code, log] = RunOnDisplay(script, window,
                                        {EmptyDataFolder(QStringLiteral("program-walk-data")), people, saved, pdf1, pdf2, shown});
  ASSERT_EQ(code, 0) << log.toStdString();
  {
    // The dialog linked the data when the file was chosen.
    TKorvaneFMX reopened;
    reopened.LoadFromFile(saved);
    EXPECT_TRUE(reopened.Data()->LinkData());
  }

  // The records as the fixture holds them (UTF-8 after its byte-order mark).
  QFile csvFile(people);
  ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
  QStringList records = QString::fromUtf8(csvFile.readAll()).remove(QChar(0xFEFF)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  records.removeFirst();
  ASSERT_EQ(records.size(), 30);

  // The page the preview showed after "next page": records 25 to 30 in the
  // first six cells, no other record.
  const auto wordsOf = [](const QString& aPdf, int aPage) {
    std::vector<std::pair<QString, QRectF>> words;
    const auto out = reftool::Run(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(aPage),
                                   QStringLiteral("-l"), QString::number(aPage), aPdf, QStringLiteral("-")});
    if (!out) return words;
    const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = re.globalMatch(QString::fromUtf8(*out)); it.hasNext();) {
      const auto m = it.next();
      words.emplace_back(m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return words;
  };
  const double pt = 72 / 25.4;
  const auto cellPt = [pt](int aCell) { return QRectF(aCell % 3 * 70 * pt, aCell / 3 * 37 * pt, 70 * pt, 37 * pt); };
  const auto inCell = [&](const std::vector<std::pair<QString, QRectF>>& aWords, const QString& aName, int aCell) {
    for (const auto& [text, box] : aWords)
      if (text == aName && cellPt(aCell).contains(box)) return true;
    return false;
  };
  {
    const auto words = wordsOf(shown, 1);
    for (int i = 0; i < 30; ++i) {
      const QString name = records[i].section(QLatin1Char(';'), 0, 0);
      if (i >= 24)
        EXPECT_TRUE(inCell(words, name, i - 24)) << "preview, record " << i + 1;
      else
        EXPECT_FALSE(std::any_of(words.begin(), words.end(), [&](const auto& w) { return w.first == name; }))
            << "preview, record " << i + 1;
    }
  }

  // Both PDFs: two A4 pages, each record's name inside its cell (filled
  // row by row, 24 to a page), each cell's barcode read by zxing-cpp as the
  // record's code; and the reopened document prints the same rasters.
  for (const QString& pdf : {pdf1, pdf2}) {
    SCOPED_TRACE(pdf.toStdString());
    const auto info = PdfInfo(pdf);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info->toStdString();
    for (int page = 1; page <= 2; ++page) {
      const auto words = wordsOf(pdf, page);
      const auto raster = RasterisePdf(pdf, 300, page);
      ASSERT_TRUE(raster);
      const double px = 300 / 25.4;
      for (int i = (page - 1) * 24; i < std::min<int>(page * 24, 30); ++i) {
        const QString name = records[i].section(QLatin1Char(';'), 0, 0);
        const std::string ean = records[i].section(QLatin1Char(';'), 1).trimmed().toStdString();
        const int cell = i % 24;
        EXPECT_TRUE(inCell(words, name, cell)) << "record " << i + 1 << " " << name.toStdString();
        const QRect cellPx = QRectF(cell % 3 * 70 * px, cell / 3 * 37 * px, 70 * px, 37 * px).toAlignedRect() &
                             raster->rect();
        const auto read = DecodeRegion(*raster, cellPx, "EAN13");
        EXPECT_EQ(read ? read->text : std::string("nothing"), ean) << "record " << i + 1;
        // zbar reads the same code from the cell.
        const QString cellPng = TempPath(QStringLiteral("program-walk/cell.png"));
        ASSERT_TRUE(raster->copy(cellPx).save(cellPng));
        const auto zbar = reftool::Run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                                                   QStringLiteral("-Sdisable"),
                                                                   QStringLiteral("-Sean13.enable"), cellPng});
        EXPECT_EQ(zbar ? QString::fromLatin1(*zbar).trimmed().toStdString() : std::string("nothing"), ean)
            << "record " << i + 1 << " by zbar";
      }
    }
  }
  for (int page = 1; page <= 2; ++page) {
    const auto a = RasterisePdf(pdf1, 300, page), b = RasterisePdf(pdf2, 300, page);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(*a == *b) << "page " << page;
  }
}

TEST(Program, OpensAGpxTrackOverAMapFromALoopbackServer)
{
  REQUIRE_DISPLAY_TOOLS();
  // Every tile is one green picture, served on a thread of this test.
  TTileServer tiles;
  ASSERT_TRUE(tiles.Running()) << "no loopback port for the tile server";
  const TClicks clicks = WorkOutClicks(0, 0, 0, 0, QStringLiteral("ButOpen"));
  const QString home = EmptyDataFolder(QStringLiteral("program-gpx-home"));
  const QString track = home + QStringLiteral("/walk.gpx");
  ASSERT_TRUE(TTileServer::WriteWalk(track));
  const QString out = home + QStringLiteral("/walk.eti");
  // A label opened first: its file is never written, whatever Save is given.
  const QString label = home + QStringLiteral("/label.eti");
  {
    TKorvaneFMX one;
    one.AddBaseRectangle(5000, 5000, 20000, 10000);
    one.SaveToFile(label, TZORExt::lfBin);
  }
  const QByteArray labelBytes = FileBytes(label);

  // The user's map settings (in a configuration folder of the test's own)
  // name the test's tile server ($7) as the OpenStreetMap host. The label
  // ($8) is opened, then the track: a new drawing without a name, so that
  // the Save dialog offers no file and Return alone saves nothing; once the
  // composed picture is on disk the drawing is saved under a name of its
  // own.
  const QString script = QStringLiteral(R"sh(
export XDG_CONFIG_HOME="$4/config" XDG_CACHE_HOME="$4/cache" XDG_DATA_HOME="$4/share"
mkdir -p "$XDG_CONFIG_HOME/Ostrelle/Ostrelle"
printf '[Hosts]\nOpenStreetMap=%s\n' "$7" > "$XDG_CONFIG_HOME/Ostrelle/Ostrelle/map-services.ini"
)sh") + QString::fromLatin1(kStart) + QStringLiteral(R"sh(
titled() { xdotool getwindowname "$WID" | grep -q "$1"; }
xdotool mousemove --window "$WID" $6 click 1
file_dialog 'Open file' "$8" "$WID"
until_true $LONG titled '^label.eti - ' || fail 8 "the label is not open: $(xdotool getwindowname "$WID")"
xdotool mousemove --window "$WID" $6 click 1
file_dialog 'Open file' "$5" "$WID"
until_true $LONG titled '^Untitled\* - ' || fail 9 "the track is no new drawing: $(xdotool getwindowname "$WID")"
PICTURES="$2"
pictured() { [ -n "$(find "$PICTURES" -name "map_*.png" | head -n 1)" ]; }
until_true $LONG pictured || { find "$2" "$4"; fail 6 "no map picture"; }
xdotool key ctrl+s
DLG=$(wait_window '^Save$')
focus "$DLG"
xdotool key Return
file_dialog Save "$3" "$WID"
until_true $LONG test -s "$3" || fail 4 "not saved"
)sh");
  const QString data = EmptyDataFolder(QStringLiteral("program-gpx-data"));
  const QString host = tiles.Base(QStringLiteral("plain"));
  const auto [code, log] = RunOnDisplay(script, clicks.Window, {data, out, home, track, Point(clicks.Tool), host, label});
  ASSERT_EQ(code, 0) << log.toStdString();
  EXPECT_EQ(FileBytes(label), labelBytes);

  // The saved drawing: the track as a polyline of its four points and the
  // waypoint as a circle, on a layer of their own over the map layer, whose
  // background is the picture the tiles made; nothing of the label.
  TKorvaneFMX doc;
  doc.LoadFromFile(out);
  int polylines = 0, circles = 0;
  for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) {
    const TKVNBaseItem* item = doc.GetItem(i);
    if (item->ItemType() == TZORItemType::itPolyLine && item->NumPoints() == 4) ++polylines;
    if (item->ItemType() == TZORItemType::itCircle) ++circles;
  }
  EXPECT_EQ(polylines, 1);
  EXPECT_EQ(circles, 1);
  EXPECT_EQ(doc.ItemsCount(), 2);
  // The picture goes to the document's image folder (the data folder's).
  QStringList maps;
  for (QDirIterator it(data, {QStringLiteral("map_*.png")},
                       QDir::Files, QDirIterator::Subdirectories);
       it.hasNext();)
    maps << it.next();
  ASSERT_EQ(maps.size(), 1) << maps.join(QLatin1Char(' ')).toStdString();
  const QImage picture(maps.first());
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.pixel(picture.width() / 4, picture.height() / 4), TTileServer::kPlainColor);
  EXPECT_FALSE(tiles.Requests().isEmpty());
}
