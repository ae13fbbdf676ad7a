#pragma once
// A small OpenXPS writer: a paint device whose pages become fixed pages of
// an OpenXPS package (ECMA-388), packed with libzip. Everything is drawn as
// filled geometry: strokes are outlined, text becomes glyph outlines (no
// fonts are embedded), pictures become PNG parts painted by image brushes.
// Solid colours only; a gradient or pattern brush paints in its base colour.
//
// Use it like QPdfWriter: set the page size and resolution, paint with a
// QPainter, call NewPage between pages, end the painter, then Package()
// gives the whole file. Nothing touches the disk.

#include <QByteArray>
#include <QPaintDevice>
#include <QSizeF>

#include <memory>

class TKVNXpsEngine;

class TKVNXpsWriter : public QPaintDevice {
public:
  // A page of aPageMM millimetres drawn at aDpi device pixels per inch.
  TKVNXpsWriter(const QSizeF& aPageMM, int aDpi);
  ~TKVNXpsWriter() override;
  TKVNXpsWriter(const TKVNXpsWriter&) = delete;
  TKVNXpsWriter& operator=(const TKVNXpsWriter&) = delete;

  // Closes the current page and starts the next one of the same size.
  void NewPage();
  // The package of every page drawn so far (call after QPainter::end).
  // Raises EInOutError when libzip cannot pack it.
  QByteArray Package() const;

  QPaintEngine* paintEngine() const override;

protected:
  int metric(PaintDeviceMetric aMetric) const override;

private:
  QSizeF fPageMM;
  int fDpi;
  std::unique_ptr<TKVNXpsEngine> fEngine;
};
