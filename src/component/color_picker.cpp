/*
 * Keeps one ARGB colour in step across a drawn panel, a preview and four number boxes, and lets
 * the user store colours in shared swatches. Each change ends in the panel: typing and clicks on
 * used swatches go through SetColor, mouse drags through Pick, and both report through OnChange.
 * The dialog answers OnChange by refreshing the preview and the boxes, with fAsign stopping the
 * boxes from writing back. Ini must run before the dialog is shown, as it sets the button texts
 * and loads the swatches.
 */
#include "component/color_picker.h"

#include "foundation/colors.h"
#include "foundation/msg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Used tells an empty slot from a saved colour of value 0, which is fully transparent black.
struct TSavedSwatch {
  TAlphaColor Color = 0;
  bool Used = false;
};

// The custom colours: kept for the run of the program, shared by every
// picker, stored in no file.
std::array<TSavedSwatch, TfSelColor::kSwatches>& SavedSwatches()
{
  // Callers get a reference to the one table, so a save in one picker is there for the next one's
  // Ini.
  static std::array<TSavedSwatch, TfSelColor::kSwatches> table;
  return table;
}

QColor ToQColor(TAlphaColor aColor)
{
  // fromRgba keeps the alpha byte; the QColor constructor that takes a QRgb would make the colour
  // opaque.
  return QColor::fromRgba(aColor);
}

// Squares of two greys under translucent colours.
void PaintChecker(QPainter& aPainter, const QRect& aRect)
{
  aPainter.save();
  // Cells are drawn whole, so the last ones can overshoot: across 18 pixels they start at 0, 5, 10
  // and 15 and the last would end at 20. The clip cuts them off.
  aPainter.setClipRect(aRect);
  aPainter.fillRect(aRect, Qt::white);
  constexpr int kCell = 5;
  for (int y = aRect.top(); y <= aRect.bottom(); y += kCell)
    for (int x = aRect.left(); x <= aRect.right(); x += kCell)
      if (((x - aRect.left()) / kCell + (y - aRect.top()) / kCell) % 2)
        aPainter.fillRect(QRect(x, y, kCell, kCell), QColor(0xCC, 0xCC, 0xCC));
  aPainter.restore();
}

// A rectangle of one colour (the preview and the swatches); a click reports
// through OnClick.
class TColorRect : public QWidget {
 public:
  // Without a fill it paints the plain base colour, which marks an empty swatch. OnClick may stay
  // unset, as it does for the preview.
  explicit TColorRect(QWidget* aParent) : QWidget(aParent) {}
  void SetFill(std::optional<TAlphaColor> aColor)
  {
    fFill = aColor;
    update();
  }
  std::optional<TAlphaColor> Fill() const { return fFill; }
  void SetSelected(bool aValue)
  {
    fSelected = aValue;
    update();
  }
  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    const QRect r = rect().adjusted(1, 1, -1, -1);
    if (fFill) {
      // The checker goes first so that a translucent fill drawn over it shows its alpha.
      PaintChecker(p, r);
      p.fillRect(r, ToQColor(*fFill));
    } else {
      p.fillRect(r, palette().base());
    }
    p.setPen(QPen(fSelected ? palette().highlight().color() : QColor(0x80, 0x80, 0x80), fSelected ? 2 : 1));
    p.drawRect(fSelected ? r.adjusted(0, 0, -1, -1) : r);
  }
  void mousePressEvent(QMouseEvent* aEvent) override
  {
    if (aEvent->button() == Qt::LeftButton && OnClick) OnClick();
  }

 private:
  std::optional<TAlphaColor> fFill;
  bool fSelected = false;
};

}  // namespace

// ------------------------------------------------------------------ panel

TKVNColorPanel::TKVNColorPanel(QWidget* aParent) : QWidget(aParent)
{
  setMinimumSize(150, 120);
  setCursor(Qt::CrossCursor);
}

// Takes the colour as given and derives the marker positions from it; fColor is not rebuilt from
// them, so no rounding creeps in. OnChange fires even when the colour is the same, which Ini
// relies on to fill the preview.
void TKVNColorPanel::SetColor(TAlphaColor aColor)
{
  fColor = aColor;
  float h = 0, s = 0, v = 0;
  ToQColor(aColor).getHsvF(&h, &s, &v);
  // A grey has no hue and black no saturation: keep the ones shown.
  if (h >= 0 && s > 0) fHue = h;
  // Saturation 0 of a grey is taken over, but black leaves fSat alone, so brightening from black
  // returns to the earlier tint.
  if (v > 0) fSat = s;
  fVal = v;
  update();
  if (OnChange) OnChange();
}

// The three parts share the width: two 18-pixel columns are set aside on the right, each a 4-pixel
// gap, a 12-pixel strip and 2 spare pixels. At width 200 the square covers 0 to 163, the hue strip
// 168 to 179 and the alpha strip 186 to 197. Painting and hit testing both use these rectangles.
QRect TKVNColorPanel::SquareRect() const
{
  return QRect(0, 0, width() - 2 * 18, height());
}
QRect TKVNColorPanel::HueRect() const
{
  return QRect(width() - 2 * 18 + 4, 0, 12, height());
}
QRect TKVNColorPanel::AlphaRect() const
{
  return QRect(width() - 18 + 4, 0, 12, height());
}

void TKVNColorPanel::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  const QRect sq = SquareRect();
  // Saturation grows to the right, brightness upwards.
  QLinearGradient sat(sq.topLeft(), sq.topRight());
  // Two layers give the square: white to the pure hue across, then transparent to black downwards
  // on top.
  sat.setColorAt(0, Qt::white);
  sat.setColorAt(1, QColor::fromHsvF(fHue, 1, 1));
  p.fillRect(sq, sat);
  QLinearGradient val(sq.topLeft(), sq.bottomLeft());
  val.setColorAt(0, QColor(0, 0, 0, 0));
  val.setColorAt(1, Qt::black);
  p.fillRect(sq, val);

  const QRect hr = HueRect();
  QLinearGradient hue(hr.topLeft(), hr.bottomLeft());
  // Seven stops a sixth apart suffice, because between them only one of red, green and blue
  // changes, and linearly. The last stays just below 1, where the hue circle closes on red.
  for (int i = 0; i <= 6; ++i) hue.setColorAt(i / 6.0, QColor::fromHsvF(std::min(i / 6.0f, 0.9999f), 1, 1));
  p.fillRect(hr, hue);

  const QRect ar = AlphaRect();
  PaintChecker(p, ar);
  QColor opaque = ToQColor(fColor);
  opaque.setAlpha(255);
  QColor clear = opaque;
  clear.setAlpha(0);
  QLinearGradient alpha(ar.topLeft(), ar.bottomLeft());
  alpha.setColorAt(0, opaque);
  alpha.setColorAt(1, clear);
  p.fillRect(ar, alpha);

  // Markers: a ring in the square, bars across the strips.
  p.setRenderHint(QPainter::Antialiasing);
  // The inverse of Pick's fraction, with the same length minus one, so the ring sits where the
  // mouse picked.
  const QPointF at(sq.left() + fSat * (sq.width() - 1), sq.top() + (1 - fVal) * (sq.height() - 1));
  p.setPen(QPen(fVal > 0.5f ? Qt::black : Qt::white, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(at, 4, 4);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 1));
  const int hy = hr.top() + qRound(fHue * (hr.height() - 1));
  p.drawRect(hr.left() - 1, hy - 1, hr.width() + 1, 2);
  const int ay = ar.top() + qRound((1 - qAlpha(fColor) / 255.0) * (ar.height() - 1));
  p.drawRect(ar.left() - 1, ay - 1, ar.width() + 1, 2);
}

// Turns a position into a new colour for the part held in fDrag, which mousePressEvent must have
// set.
void TKVNColorPanel::Pick(const QPoint& aPos)
{
  // Runs from 0 on the first pixel to 1 on the last, so in a strip 101 high y = 25 gives 0.25.
  // Clamping lets a drag leave the part and hold its end value; a length of 1 or less would divide
  // by zero or turn negative.
  const auto fraction = [](int aValue, int aFrom, int aLength) {
    return aLength <= 1 ? 0.0f : std::clamp(static_cast<float>(aValue - aFrom) / (aLength - 1), 0.0f, 1.0f);
  };
  const int alpha = qAlpha(fColor);
  switch (fDrag) {
    case TPart::Square:
      fSat = fraction(aPos.x(), SquareRect().left(), SquareRect().width());
      fVal = 1 - fraction(aPos.y(), SquareRect().top(), SquareRect().height());
      break;
    case TPart::Hue:
      // Sets fHue even over a grey: the colour stays grey while fSat is 0, but the marker moves
      // and the hue is used once saturation rises.
      fHue = std::min(fraction(aPos.y(), HueRect().top(), HueRect().height()), 0.9999f);
      break;
    case TPart::Alpha: {
      // Opaque is at the top. With a strip 101 high, y = 25 gives 0.75 * 255 = 191.25, rounded to
      // 191, so 0xFF336699 becomes 0xBF336699.
      const int a = qRound((1 - fraction(aPos.y(), AlphaRect().top(), AlphaRect().height())) * 255);
      // Only the top byte changes; going through hue and saturation as below could shift red,
      // green or blue by rounding.
      fColor = (fColor & 0x00FFFFFFu) | static_cast<TAlphaColor>(a) << 24;
      update();
      if (OnChange) OnChange();
      return;
    }
    case TPart::None:
      return;
  }
  QColor c = QColor::fromHsvF(fHue, fSat, fVal);
  // fromHsvF yields an opaque colour, so the alpha read before the switch is put back.
  fColor = MakeAlphaColor(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                          static_cast<std::uint8_t>(c.blue()), static_cast<std::uint8_t>(alpha));
  update();
  if (OnChange) OnChange();
}

void TKVNColorPanel::mousePressEvent(QMouseEvent* aEvent)
{
  if (aEvent->button() != Qt::LeftButton) return;
  const QPoint pos = aEvent->position().toPoint();
  // The part is fixed at the press and kept for the whole drag, so moving from the square over a
  // strip goes on changing the square. A press in a gap gives None, and Pick then ignores the
  // moves that follow.
  fDrag = SquareRect().contains(pos) ? TPart::Square
          : HueRect().contains(pos)  ? TPart::Hue
          : AlphaRect().contains(pos) ? TPart::Alpha
                                      : TPart::None;
  Pick(pos);
}

void TKVNColorPanel::mouseMoveEvent(QMouseEvent* aEvent)
{
  if (aEvent->buttons() & Qt::LeftButton) Pick(aEvent->position().toPoint());
}

// ------------------------------------------------------------------ dialog

TfSelColor::TfSelColor(QWidget* aParent) : QDialog(aParent)
{
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(341, 247);

  fColorPanel = new TKVNColorPanel(this);
  fColorPanel->setObjectName(QStringLiteral("ColorPanel"));
  auto* preview = new TColorRect(this);
  preview->setObjectName(QStringLiteral("RectanglePreview"));
  preview->setMinimumSize(80, 32);
  fPreview = preview;

  const auto box = [this](const char* aName) {
    auto* b = new QSpinBox(this);
    b->setObjectName(QLatin1String(aName));
    b->setRange(0, 255);
    connect(b, &QSpinBox::valueChanged, this, [this] { BoxChange(); });
    return b;
  };
  fSeRed = box("seRed");
  fSeGreen = box("seGreen");
  fSeBlue = box("seBlue");
  fSeAlpha = box("seAlpha");
  auto* boxes = new QGridLayout;
  const std::array<std::pair<const char*, QSpinBox*>, 4> rows{
      {{"R", fSeRed}, {"G", fSeGreen}, {"B", fSeBlue}, {"A", fSeAlpha}}};
  for (int i = 0; i < 4; ++i) {
    boxes->addWidget(new QLabel(QLatin1String(rows[i].first), this), i, 0);
    boxes->addWidget(rows[i].second, i, 1);
  }
  auto* right = new QVBoxLayout;
  right->addWidget(fPreview);
  right->addLayout(boxes);
  right->addStretch(1);

  auto* top = new QHBoxLayout;
  top->addWidget(fColorPanel, 1);
  top->addLayout(right);

  auto* swatches = new QHBoxLayout;
  swatches->setSpacing(3);
  for (int tag = 0; tag < kSwatches; ++tag) {
    auto* rec = new TColorRect(this);
    rec->setObjectName(QStringLiteral("rec%1").arg(tag + 1, 2, 10, QLatin1Char('0')));
    rec->setFixedSize(20, 20);
    rec->setCursor(Qt::PointingHandCursor);
    rec->OnClick = [this, tag] { SwatchClick(tag); };
    fSwatches[static_cast<std::size_t>(tag)] = rec;
    swatches->addWidget(rec);
  }
  fButSave = new QPushButton(this);
  fButSave->setObjectName(QStringLiteral("butSave"));
  // OK is created after Save; as an auto-default button Save could take the Enter key in its
  // place.
  fButSave->setAutoDefault(false);
  swatches->addWidget(fButSave);
  swatches->addStretch(1);

  fButOK = new QPushButton(this);
  fButOK->setObjectName(QStringLiteral("butOK"));
  fButCancel = new QPushButton(this);
  fButCancel->setObjectName(QStringLiteral("butCancel"));
  fButCancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(fButOK);
  buttons->addWidget(fButCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addLayout(top, 1);
  layout->addLayout(swatches);
  layout->addLayout(buttons);

  // Connected last, since PanelChange uses the preview and all four boxes.
  fColorPanel->OnChange = [this] { PanelChange(); };
  connect(fButSave, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(fButOK, &QPushButton::clicked, this, [this] { accept(); });
  connect(fButCancel, &QPushButton::clicked, this, [this] { reject(); });
  SelectSwatch(-1);
}

void TfSelColor::Ini(const QString& aText, TAlphaColor aColor)
{
  Q_UNUSED(aText);
  fButOK->setText(TKVNMsg::GetDialogsValue(QStringLiteral("Ok")));
  fButCancel->setText(TKVNMsg::GetDialogsValue(QStringLiteral("Cancel")));
  fButSave->setText(TKVNMsg::GetDialogsValue(QStringLiteral("Save")));
  fColorPanel->SetColor(aColor);
  // The first unused swatch becomes the target of Save. With all eight used it stays -1, and Save
  // is disabled until the user clicks a swatch to overwrite.
  int first = -1;
  const auto& table = SavedSwatches();
  for (int tag = 0; tag < kSwatches; ++tag) {
    auto* rec = static_cast<TColorRect*>(fSwatches[static_cast<std::size_t>(tag)]);
    const TSavedSwatch& saved = table[static_cast<std::size_t>(tag)];
    rec->SetFill(saved.Used ? std::optional<TAlphaColor>(saved.Color) : std::nullopt);
    if (!saved.Used && first < 0) first = tag;
  }
  SelectSwatch(first);
}

TAlphaColor TfSelColor::SelColor() const
{
  return fColorPanel->Color();
}

void TfSelColor::PanelChange()
{
  const TAlphaColor c = fColorPanel->Color();
  // Comes before the guard because colours typed in the boxes must reach the preview too.
  static_cast<TColorRect*>(fPreview)->SetFill(c);
  if (fAsign) return;
  // Each setValue below fires BoxChange at once; without the flag, the new red with the old green,
  // blue and alpha would be written back into the panel.
  fAsign = true;
  // Unpacks ARGB: 0x80FF4000 gives red 255, green 64, blue 0 and alpha 128.
  fSeRed->setValue(static_cast<int>((c >> 16) & 0xFF));
  fSeGreen->setValue(static_cast<int>((c >> 8) & 0xFF));
  fSeBlue->setValue(static_cast<int>(c & 0xFF));
  fSeAlpha->setValue(static_cast<int>((c >> 24) & 0xFF));
  fAsign = false;
}

void TfSelColor::BoxChange()
{
  if (fAsign) return;
  // SetColor calls PanelChange before it returns; the flag limits that call to the preview,
  // leaving the boxes being edited alone.
  fAsign = true;
  fColorPanel->SetColor(MakeAlphaColor(static_cast<std::uint8_t>(fSeRed->value()),
                                       static_cast<std::uint8_t>(fSeGreen->value()),
                                       static_cast<std::uint8_t>(fSeBlue->value()),
                                       static_cast<std::uint8_t>(fSeAlpha->value())));
  fAsign = false;
}

void TfSelColor::SelectSwatch(int aTag)
{
  fSelRec = aTag;
  for (int tag = 0; tag < kSwatches; ++tag)
    static_cast<TColorRect*>(fSwatches[static_cast<std::size_t>(tag)])->SetSelected(tag == aTag);
  // Save writes into the selected swatch: with none selected it could do nothing.
  fButSave->setEnabled(aTag >= 0);
}

void TfSelColor::SwatchClick(int aTag)
{
  // An empty swatch is selected as well, as the place for the next save, while the panel keeps its
  // colour.
  SelectSwatch(aTag);
  const TSavedSwatch& saved = SavedSwatches()[static_cast<std::size_t>(aTag)];
  if (saved.Used) fColorPanel->SetColor(saved.Color);
}

void TfSelColor::SaveClick()
{
  if (fSelRec < 0) return;
  const TAlphaColor c = fColorPanel->Color();
  static_cast<TColorRect*>(fSwatches[static_cast<std::size_t>(fSelRec)])->SetFill(c);
  // The selection stays here, so a second save overwrites the same swatch.
  SavedSwatches()[static_cast<std::size_t>(fSelRec)] = {c, true};
}

TAlphaColor TfSelColor::SwatchColor(int aTag)
{
  // The index is not checked: aTag must lie between 0 and kSwatches - 1.
  return SavedSwatches()[static_cast<std::size_t>(aTag)].Color;
}

bool TfSelColor::SwatchUsed(int aTag)
{
  return SavedSwatches()[static_cast<std::size_t>(aTag)].Used;
}

void TfSelColor::ClearSwatches()
{
  SavedSwatches().fill({});
}
