/*
 * Draws the two small state indicators and gives the image button its picture from the library's
 * compiled-in resources. State changes end in ForceState, which asks for a repaint only when the
 * state differs; SetState goes through it unless the indicator is in siNone. The button turns a
 * name into a resource path through FindResource, and both its constructor and that lookup
 * register the resources before anything is read from them.
 */
#include "editor/companions.h"

#include "foundation/errors.h"

#include <QFile>
#include <QIcon>
#include <QPainter>

// The images live in the editor library's resources; a static library must
// register them itself.
static void InitEditorResources()
{
  // The static local runs the registration on the first call only, so callers need not care who
  // comes first.
  static const bool done = [] {
    Q_INIT_RESOURCE(editor_resources);
    return true;
  }();
  (void)done;
}

// ---------------------------------------------------------------- indicators

TKVNInfoEd::TKVNInfoEd(QWidget* aParent, TZORTypeInfo aKind) : QWidget(aParent), fInfType(aKind) {}

void TKVNInfoEd::SetState(TZORStateInfo aValue)
{
  if (fState == TZORStateInfo::siNone) return;
  ForceState(aValue);
}

void TKVNInfoEd::ForceState(TZORStateInfo aValue)
{
  if (fState == aValue) return;
  fState = aValue;
  update();
}

int TKVNInfoEd::Size() const { return fState == TZORStateInfo::siNone ? 0 : height(); }

int TKVNInfoEd::AllSize() const
{
  const int s = Size();
  return s > 0 ? s + 4 : s;
}

void TKVNInfoEd::paintEvent(QPaintEvent*)
{
  if (fState == TZORStateInfo::siNone) return;
  QPainter p(this);
  const bool on = fState == TZORStateInfo::siOn;
  const QColor stroke = QColor::fromRgba(on ? 0xFF0000FF : 0xFF808080);
  const QColor fill = QColor::fromRgba(on ? 0xFFFFFFFF : 0xFFC0C0C0);
  const qreal w = width(), h = height();
  p.fillRect(QRectF(0, 0, w, h), fill);
  p.setPen(QPen(stroke, 1));
  if (fInfType == TZORTypeInfo::tiSnapToGrid) {
    p.drawLine(QPointF(w / 2, 2), QPointF(w / 2, h - 2));
    p.drawLine(QPointF(2, h / 2), QPointF(w - 2, h / 2));
    if (on) p.fillRect(QRectF(w / 2 - 2, h / 2 - 2, 4, 4), QColor::fromRgba(0xFFFF0000));
  } else {
    // Three strokes form a step: along the top, down, then along the bottom. With a height of 20
    // the riser stands at x = 12 and the last stroke ends at x = 20; the width plays no part.
    p.drawLine(QPointF(2, 2), QPointF(2 + h / 2, 2));
    p.drawLine(QPointF(2 + h / 2, 2), QPointF(2 + h / 2, h - 2));
    p.drawLine(QPointF(2 + h / 2, h - 2), QPointF(h, h - 2));
  }
}

// ---------------------------------------------------------------- resource button

TResButton::TResButton(QWidget* aParent) : QPushButton(aParent)
{
  InitEditorResources();
  setIconSize(QSize(28, 28));
}

QString TResButton::FindResource(const QString& aName)
{
  InitEditorResources();
  // Resource paths are case sensitive, so the spellings are tried in turn and the first hit wins.
  for (const QString& n : {aName, aName.toLower(), aName.toUpper()}) {
    const QString path = QStringLiteral(":/editor/%1.png").arg(n);
    if (QFile::exists(path)) return path;
  }
  return {};
}

void TResButton::SetResName(const QString& aValue)
{
  if (aValue == fResName) return;
  fResName = aValue;
  if (aValue.isEmpty()) {
    setIcon(QIcon());
    return;
  }
  const QString path = FindResource(aValue);
  if (path.isEmpty()) throw EZORError(QStringLiteral("RCDATA resource \"%1\" not found.").arg(aValue));
  setIcon(QIcon(path));
}
