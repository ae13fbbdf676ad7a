// The built program on a virtual X display (xvfb-run), driven by xdotool:
// it waits for the main window, chooses the rectangle tool, draws a
// rectangle with two mouse clicks, saves with Ctrl+S through the file dialog
// into a temporary file, quits with Ctrl+Q, and the saved document is read
// back. Where to click is worked out from a window of the same size built
// here on the offscreen platform (no window manager runs on the display, so
// the client area starts at the window's origin).

#include "app/main_window.h"

#include "component/korvane.h"
#include "document/base_item.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace {

struct TClicks {
  QPoint Tool, First, Second;
  QSize Window;  // the size the clicks were worked out in
};

TClicks WorkOutClicks(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  TFMainFMX w;
  w.show();
  QTest::qWaitForWindowExposed(&w);
  TClicks c;
  c.Window = w.size();
  QToolButton* tool = w.Button(QStringLiteral("ButRectangle"));
  c.Tool = tool->mapTo(&w, tool->rect().center());
  TKVNBackEditor* canvas = w.Editor()->BackEditor();
  c.First = canvas->mapTo(&w, QPoint(canvas->BaseToScreenX(x1), canvas->BaseToScreenY(y1)));
  c.Second = canvas->mapTo(&w, QPoint(canvas->BaseToScreenX(x2), canvas->BaseToScreenY(y2)));
  return c;
}

QString Point(const QPoint& p) { return QStringLiteral("%1 %2").arg(p.x()).arg(p.y()); }

}  // namespace

TEST(Program, DrawsARectangleAndSavesItWithTheKeyboard)
{
  for (const char* tool : {"xvfb-run", "xdotool", "xauth"})
    REQUIRE_TOOL(reftool::Available(QString::fromLatin1(tool)), std::string(tool) + " is missing");
  const QString program = QStringLiteral(OSTRELLE_PROGRAM);
  ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();

  const TClicks clicks = WorkOutClicks(20000, 20000, 70000, 60000);
  const QString out = TempPath(QStringLiteral("program/drawn.eti"));
  const QString data = QFileInfo(TempPath(QStringLiteral("program-data/x"))).absolutePath();
  QDir().mkpath(QFileInfo(out).absolutePath());
  QFile::remove(out);

  // Every step waits for what it needs (a window, its size, a file, the end
  // of the process), polling with a ceiling; nothing waits a fixed time. The
  // program takes the clicks and keys in the order they are sent, so the
  // clicks need no pause between them.
  const QString script = QStringLiteral(R"sh(
set -e
export QT_QPA_PLATFORM=xcb OSTRELLE_DATA="$4"
# Polls a condition every tenth of a second for at most $1 seconds.
until_true() { local n=$(($1 * 10)); shift; until "$@"; do n=$((n - 1)); [ $n -gt 0 ] || return 1; sleep 0.1; done; }
has_size() { xdotool getwindowgeometry "$WID" | grep -q "Geometry: $1\$"; }
gone() { ! xdotool search --onlyvisible --name "$1" > /dev/null; }
"$1" &
PID=$!
trap 'kill $PID 2>/dev/null || true' EXIT
WID=$(timeout 30 xdotool search --sync --onlyvisible --name 'Korvane FMX 3.2 LABEL EDITOR' | head -n 1)
until_true 30 has_size "$8" || { echo "the window is $(xdotool getwindowgeometry "$WID"), not $8"; exit 4; }
xdotool windowfocus --sync "$WID"
xdotool mousemove --window "$WID" $5 click 1
xdotool mousemove --window "$WID" $6 click 1
xdotool mousemove --window "$WID" $7 click 1
xdotool windowfocus --sync "$WID"
xdotool key ctrl+s
DLG=$(timeout 20 xdotool search --sync --onlyvisible --name '^Save$' | head -n 1)
xdotool windowfocus --sync "$DLG"
xdotool key ctrl+a
xdotool type --delay 10 "$3"
xdotool key Return
until_true 10 test -s "$3" || { echo "nothing saved"; exit 5; }
until_true 10 gone '^Save$' || { echo "the save dialog stays open"; exit 6; }
xdotool windowfocus --sync "$WID"
xdotool key ctrl+q
for i in $(seq 1 100); do kill -0 $PID 2>/dev/null || break; sleep 0.1; done
trap - EXIT
if kill -0 $PID 2>/dev/null; then echo "still running"; kill $PID; exit 3; fi
wait $PID
)sh");
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24 -dpi 96"),
             QStringLiteral("bash"), QStringLiteral("-c"), script, QStringLiteral("run"), program,
             QStringLiteral("unused"), out, data, Point(clicks.Tool), Point(clicks.First), Point(clicks.Second),
             QStringLiteral("%1x%2").arg(clicks.Window.width()).arg(clicks.Window.height())});
  ASSERT_TRUE(run.waitForStarted(10000));
  ASSERT_TRUE(run.waitForFinished(120000)) << "the program run did not end";
  const QString log = QString::fromLocal8Bit(run.readAll());
  EXPECT_EQ(run.exitCode(), 0) << log.toStdString();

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
