// Fuzzes the reader of the binary document form.
#include "document_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
  return FuzzDocument(aData, aSize, TZORExt::lfBin);
}
