#pragma once
// A document using every field built so far, for the tests, benchmarks and
// fuzz seeds of the document forms.

#include "support/test_document.h"

// Fills an empty test document in the editor mode: a sheet, back surface,
// settings, print information and data that differ from the defaults, two
// more layers, a second dimension style, a counter, value lists and
// questions (labelling only), two symbol definitions, and a line, a
// rectangle, two points, a connector between them, a placed symbol, and (in
// the drawing modes) a dimension and a packaging die with a drilled part.
void FillSampleDocument(TTestDocument& d, TZOREditorMode aMode);
