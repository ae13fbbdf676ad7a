#pragma once
// One fuzz input read as a whole document: either a clean read error, after
// which the open document is exactly as before, or a document whose items
// hold distinct ids and that can be written and read again in either form,
// with the same header. Anything else stops the fuzzer.

#include "document/print_info.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "support/sample_document.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

inline QByteArray DocumentImage(TTestDocument& aDoc)
{
  QByteArray bytes;
  TZORBinaryWriter writer(&bytes);
  aDoc.WriteDocument(writer);
  return bytes;
}

// The header in the binary form: version, editor mode, units, quarter turn,
// sheet, back surface, settings, print information and data.
inline QByteArray HeaderImage(TTestDocument& aDoc)
{
  QByteArray bytes;
  TZORBinaryWriter writer(&bytes);
  aDoc.WriteHeader(writer);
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
  // Undo commands and connectors find items by internal id: no two items
  // of a loaded document hold one.
  {
    std::unordered_set<std::int32_t> ids;
    for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i)
      if (!ids.insert(doc.GetItem(i)->InID()).second) Stop("a loaded document holds an item id twice");
  }
  // What was read can be written and read again, in both forms, and the
  // header reads back as it was. The JSON form carries no print information
  // (the read leaves a new document's), so the comparison gives it the
  // original's; and it writes lengths to three decimals of the document
  // unit: exact in millimetres only.
  const QByteArray header = HeaderImage(doc);
  TTestDocument binary;
  TTestDocument json;
  try {
    binary.LoadDocument(DocumentImage(doc), TZORExt::lfBin, QStringLiteral("binary"));
    json.LoadDocument(doc.GetJsonString(true).toUtf8(), TZORExt::lfJSON, QStringLiteral("json"));
  } catch (const EZORReadError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Stop("a document that loaded could not be read back");
  }
  json.PrintInfo()->Assign(*doc.PrintInfo());
  if (HeaderImage(binary) != header) Stop("the binary form read back another header");
  if (doc.LengthUnit(true) == TZORUnits::unMM && HeaderImage(json) != header)
    Stop("the JSON form read back another header");
  return 0;
}
