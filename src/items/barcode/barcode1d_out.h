#pragma once
// Output helpers of the 1D engine: a byte string written in place with one
// allocation, and one-character strings that need none. Patterns and prepared
// texts are rebuilt on every layout, so the engine avoids growing strings
// piece by piece.

#include <QByteArray>

#include <array>
#include <cstring>
#include <string_view>

namespace barcode1d {

class TOut {
public:
  // aCapacity is the expected final size; writing more grows the buffer.
  explicit TOut(qsizetype aCapacity)
    : fBytes(aCapacity > 0 ? aCapacity : 16, Qt::Uninitialized), fP(fBytes.data()), fEnd(fP + fBytes.size())
  {
  }

  void Put(char c)
  {
    if (fP == fEnd) Grow(1);
    *fP++ = c;
  }
  void Put(const char* s, qsizetype n)
  {
    if (n <= 0) return;
    if (fEnd - fP < n) Grow(n);
    std::memcpy(fP, s, static_cast<size_t>(n));
    fP += n;
  }
  void Put(std::string_view s) { Put(s.data(), static_cast<qsizetype>(s.size())); }
  template <std::size_t L>
  void Put(const std::array<char, L>& s)
  {
    Put(s.data(), static_cast<qsizetype>(L));
  }

  QByteArray Take()
  {
    fBytes.truncate(fP - fBytes.constData());
    return std::move(fBytes);
  }

private:
  void Grow(qsizetype aMore)
  {
    const qsizetype used = fP - fBytes.constData();
    fBytes.resize(2 * (used + aMore));
    fP = fBytes.data() + used;
    fEnd = fBytes.data() + fBytes.size();
  }

  QByteArray fBytes;
  char* fP;
  char* fEnd;
};

// Every byte followed by a terminating zero, so that a one-character string can
// refer to it instead of allocating.
constexpr std::array<std::array<char, 2>, 256> MakeSingles()
{
  std::array<std::array<char, 2>, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = {static_cast<char>(b), 0};
  return t;
}
inline constexpr std::array<std::array<char, 2>, 256> kSingles = MakeSingles();

inline QByteArray OneChar(char c) { return QByteArray::fromRawData(kSingles[static_cast<unsigned char>(c)].data(), 1); }

}  // namespace barcode1d
