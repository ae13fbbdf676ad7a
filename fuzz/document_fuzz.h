#pragma once
// One fuzz input read as a whole document: either a clean read error, after
// which the open document is exactly as before, or a document that can be
// written and read again. Anything else stops the fuzzer.

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "support/sample_document.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QByteArray DocumentImage(TTestDocument& aDoc)
{
  QByteArray bytes;
  TZORBinaryWriter writer(&bytes);
  aDoc.WriteDocument(writer);
  return bytes;
}

inline void Stop(const char* aWhy)
{
  std::fprintf(stderr, "%s\n", aWhy);
  std::abort();
}

inline int FuzzDocument(const std::uint8_t* aData, std::size_t aSize, TZORExt aFormat)
{
  // A document with content, so that a failed load has something to keep.
  static TTestDocument* open = [] {
    auto* doc = new TTestDocument;
    FillSampleDocument(*doc, TZOREditorMode::emLabelling);
    return doc;
  }();
  static const QByteArray openImage = DocumentImage(*open);

  const QByteArray input(reinterpret_cast<const char*>(aData), static_cast<qsizetype>(aSize));
  TTestDocument doc;
  try {
    doc.LoadDocument(input, aFormat, QStringLiteral("fuzz"));
  } catch (const EZORReadError&) {
    try {
      open->LoadDocument(input, aFormat, QStringLiteral("fuzz"));
      Stop("a document that failed to load loaded the second time");
    } catch (const EZORReadError&) {
    }
    if (DocumentImage(*open) != openImage) Stop("a failed load changed the open document");
    return 0;
  }
  // What was read can be written and read again, in both forms.
  try {
    TTestDocument binary;
    binary.LoadDocument(DocumentImage(doc), TZORExt::lfBin, QStringLiteral("binary"));
    TTestDocument json;
    json.LoadDocument(doc.GetJsonString(true).toUtf8(), TZORExt::lfJSON, QStringLiteral("json"));
  } catch (const EZORReadError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Stop("a document that loaded could not be read back");
  }
  return 0;
}
