// The built program on a virtual X display (xvfb-run), driven by xdotool:
// - it waits for the main window, chooses the rectangle tool, draws a
//   rectangle with two mouse clicks, saves with Ctrl+S through the file
//   dialog into a temporary file, quits with Ctrl+Q, and the saved document
//   is read back;
// - it chooses the barcode tool, clicks on the label, prints to PDF through
//   the File menu and its dialog, and the code is decoded by zxing-cpp from
//   a pdftoppm raster of that PDF;
// - it draws a rectangle, quits, answers Cancel to the question about the
//   unsaved rectangle, and the window stays.
// Where to click is worked out from a window of the same size built here on
// the offscreen platform (no window manager runs on the display, so the
// client area starts at the window's origin).

#include "app/main_window.h"

#include "component/korvane.h"
#include "document/base_item.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "render/support/render_test_support.h"
#include "support/barcode_oracle.h"
#include "support/external_tool.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QMenuBar>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QToolButton>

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

// The tools that drive the program on a virtual display: a test skips
// without them when run by hand and fails under CI.
#define REQUIRE_DISPLAY_TOOLS()                                 \
  for (const char* tool : {"xvfb-run", "xdotool", "xauth"})     \
  REQUIRE_TOOL(reftool::Available(QString::fromLatin1(tool)), std::string(tool) + " is missing")

// Runs the script with bash under xvfb-run; its arguments follow as $1, $2
// ... ($1 is the program), and WINDOW_SIZE is the size the clicks were
// worked out in. Answers the exit code and the output.
std::pair<int, QString> RunOnDisplay(const QString& aScript, const QSize& aWindow, const QStringList& aArgs)
{
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("WINDOW_SIZE"), QStringLiteral("%1x%2").arg(aWindow.width()).arg(aWindow.height()));
  run.setProcessEnvironment(env);
  QStringList args{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24 -dpi 96"),
                   QStringLiteral("bash"), QStringLiteral("-c"), aScript, QStringLiteral("run"),
                   BesideTestExecutable(QStringLiteral("ostrelle"))};
  run.start(QStringLiteral("xvfb-run"), args + aArgs);
  if (!run.waitForStarted(10000)) return {-1, QStringLiteral("xvfb-run did not start")};
  if (!run.waitForFinished(120000)) {
    run.kill();
    run.waitForFinished(5000);
    return {-1, QStringLiteral("the program run did not end\n") + QString::fromLocal8Bit(run.readAll())};
  }
  return {run.exitCode(), QString::fromLocal8Bit(run.readAll())};
}

// The start of every script: the program on the display with an empty data
// folder ($2), its window found at the size the clicks were worked out in,
// and the program ended when the script does. Every step waits for what it
// needs (a window, its size, a file, the end of the process), polling with
// a ceiling (until_true SECONDS COMMAND...); nothing waits a fixed time.
const char* const kStart = R"sh(
set -e
export QT_QPA_PLATFORM=xcb OSTRELLE_DATA="$2"
until_true() { local n=$(($1 * 20)); shift; until "$@"; do n=$((n - 1)); [ $n -gt 0 ] || return 1; sleep 0.05; done; }
has_size() { xdotool getwindowgeometry "$WID" | grep -q "Geometry: $WINDOW_SIZE\$"; }
"$1" &
PID=$!
trap 'kill $PID 2>/dev/null || true' EXIT
WID=$(timeout 30 xdotool search --sync --onlyvisible --name 'Korvane FMX 3.2 LABEL EDITOR$' | head -n 1)
until_true 30 has_size || { echo "the window is $(xdotool getwindowgeometry "$WID"), not $WINDOW_SIZE"; exit 7; }
xdotool windowfocus --sync "$WID"
)sh";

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
DLG=$(timeout 20 xdotool search --sync --onlyvisible --name '^Save$' | head -n 1)
xdotool windowfocus --sync "$DLG"
xdotool key ctrl+a
xdotool type --delay 10 "$3"
xdotool key Return
until_true 10 test -s "$3" || { echo "nothing saved"; exit 5; }
until_true 10 eval '! xdotool search --onlyvisible --name "^Save\$" > /dev/null' || { echo "the save dialog stays open"; exit 6; }
xdotool windowfocus --sync "$WID"
xdotool key ctrl+q
until_true 10 eval '! kill -0 $PID 2>/dev/null' || true
trap - EXIT
if kill -0 $PID 2>/dev/null; then echo "still running"; kill $PID; exit 3; fi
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
  const QString pdf = TempPath(QStringLiteral("program/barcode.pdf"));
  QDir().mkpath(QFileInfo(pdf).absolutePath());
  QFile::remove(pdf);
  // The barcode tool and one click on the label; then File, down to "Print
  // to PDF" (Clear, Open file, Save, then past the separator), its dialog,
  // the file name, and a wait for the file.
  const QString script = QString::fromLatin1(kStart) + QStringLiteral(R"sh(
xdotool mousemove --window "$WID" $4 click 1
xdotool mousemove --window "$WID" $5 click 1
xdotool mousemove --window "$WID" $6 click 1
xdotool key Down Down Down Down Return
DLG=$(timeout 20 xdotool search --sync --onlyvisible --name '^Print to PDF$' | head -n 1)
xdotool windowfocus --sync "$DLG"
xdotool key ctrl+a
xdotool type --delay 10 "$3"
xdotool key Return
until_true 10 test -s "$3" || { echo "no PDF"; exit 4; }
)sh");
  const auto [code, log] = RunOnDisplay(script, clicks.Window, {EmptyDataFolder(QStringLiteral("program-barcode")), pdf,
                                                 Point(clicks.Tool), Point(clicks.First), Point(clicks.FileMenu)});
  ASSERT_EQ(code, 0) << log.toStdString();

  // The default barcode (Code 39 of "123456") read back from a raster of
  // the PDF at its own resolution.
  const auto page = RasterisePdf(pdf, 300);
  ASSERT_TRUE(page);
  const auto read = DecodeRegion(*page, page->rect(), "Code39");
  ASSERT_TRUE(read) << "no Code 39 read at 300 dpi";
  EXPECT_EQ(read->text, "123456");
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
ASK=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane FMX 3.2 LABEL EDITOR$' | head -n 1)
xdotool windowfocus --sync "$ASK"
xdotool key Escape
until_true 10 eval '! xdotool search --onlyvisible --name "^Korvane FMX 3.2 LABEL EDITOR\$" >/dev/null' || true
kill -0 $PID || { echo "the program ended"; exit 5; }
xdotool search --onlyvisible --name 'Untitled.* - Korvane FMX 3.2 LABEL EDITOR$' >/dev/null || { echo "no window"; exit 6; }
xdotool windowfocus --sync "$WID"
xdotool key ctrl+q
timeout 20 xdotool search --sync --onlyvisible --name '^Korvane FMX 3.2 LABEL EDITOR$' >/dev/null
echo "asked again"
)sh");
  const auto [code, log] = RunOnDisplay(script, clicks.Window, {EmptyDataFolder(QStringLiteral("program-cancel")), Point(clicks.Tool),
                                                 Point(clicks.First), Point(clicks.Second)});
  EXPECT_EQ(code, 0) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("asked again"))) << log.toStdString();
}
