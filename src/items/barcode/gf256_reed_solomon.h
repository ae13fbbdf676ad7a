#pragma once
// Reed-Solomon error correction over GF(256), shared by the QR Code and the
// DataMatrix encoders. The two symbologies differ only in the field polynomial
// and in the exponent of the generator's first root, so one template serves
// both. Everything here is constant or lives on the caller's stack.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace gf256 {

// Exponential and logarithm tables of the field built on aPoly (the field
// polynomial with its x^8 term, e.g. 0x11D). The exponential table is doubled
// so that exp[log a + log b] needs no reduction.
template <unsigned aPoly>
struct Field {
  std::array<std::uint8_t, 512> exp{};
  std::array<std::uint8_t, 256> log{};

  constexpr Field()
  {
    unsigned x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = static_cast<std::uint8_t>(x);
      exp[i + 255] = static_cast<std::uint8_t>(x);
      log[x] = static_cast<std::uint8_t>(i);
      x <<= 1;
      if (x & 0x100) x ^= aPoly;
    }
    exp[510] = exp[0];
    exp[511] = exp[1];
  }

  constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) const
  {
    return (a == 0 || b == 0) ? 0 : exp[log[a] + log[b]];
  }
};

template <unsigned aPoly>
inline constexpr Field<aPoly> kField{};

// The largest number of error-correction codewords per block either symbology uses.
inline constexpr int kMaxEcc = 68;

// Generator polynomial of degree aDegree (at most kMaxEcc) with the roots
// alpha^aFirstRoot ... alpha^(aFirstRoot + aDegree - 1), highest degree first:
// aGen[0] is the leading 1, aGen[aDegree] the constant term.
template <unsigned aPoly>
constexpr void Generator(int aDegree, int aFirstRoot, std::uint8_t* aGen)
{
  const auto& f = kField<aPoly>;
  aGen[0] = 1;
  for (int d = 0; d < aDegree; ++d) {
    const std::uint8_t root = f.exp[(aFirstRoot + d) % 255];
    aGen[d + 1] = f.Mul(aGen[d], root);
    for (int j = d; j >= 1; --j) aGen[j] = static_cast<std::uint8_t>(aGen[j] ^ f.Mul(aGen[j - 1], root));
  }
}

// Computes error-correction codewords for blocks of one symbol: the remainder
// of data(x) * x^degree divided by the generator, first codeword highest.
// The generator is built once and serves every block of the same degree; when
// the symbol carries many data codewords (aDataCount in all), a table of the
// generator times every factor makes each step a plain row of XORs.
template <unsigned aPoly>
class Encoder {
public:
  Encoder(int aDegree, int aFirstRoot, int aDataCount)
      : fDegree(aDegree < 0 ? 0 : aDegree > kMaxEcc ? kMaxEcc : aDegree)
  {
    const auto& f = kField<aPoly>;
    std::uint8_t gen[kMaxEcc + 1];
    Generator<aPoly>(fDegree, aFirstRoot, gen);
    // Logarithms of the generator's lower coefficients; 255 marks a zero one.
    for (int j = 0; j < fDegree; ++j) fGenLog[j] = gen[j + 1] ? f.log[gen[j + 1]] : 255;
    if (aDataCount >= 384 && fDegree > 0) {
      fTable.assign(static_cast<std::size_t>(256) * fDegree, 0);
      for (int factor = 1; factor < 256; ++factor) {
        std::uint8_t* row = &fTable[static_cast<std::size_t>(factor) * fDegree];
        for (int j = 0; j < fDegree; ++j) row[j] = fGenLog[j] == 255 ? 0 : f.exp[f.log[factor] + fGenLog[j]];
      }
    }
  }

  int Degree() const { return fDegree; }

  // Writes Degree() codewords to aEcc.
  void Remainder(const std::uint8_t* aData, int aCount, std::uint8_t* aEcc) const
  {
    const auto& f = kField<aPoly>;
    const int k = fDegree;
    if (k == 0) return;
    // Two registers used in turn, so that each step reads one and writes the other.
    std::uint8_t regs[2][kMaxEcc + 1] = {};
    std::uint8_t* cur = regs[0];
    std::uint8_t* next = regs[1];
    for (int i = 0; i < aCount; ++i) {
      const std::uint8_t factor = aData[i] ^ cur[0];
      if (factor == 0) {
        for (int j = 0; j < k; ++j) next[j] = cur[j + 1];
      } else if (!fTable.empty()) {
        const std::uint8_t* row = &fTable[static_cast<std::size_t>(factor) * k];
        for (int j = 0; j < k; ++j) next[j] = cur[j + 1] ^ row[j];
      } else {
        const int lf = f.log[factor];
        for (int j = 0; j < k; ++j) next[j] = cur[j + 1] ^ (fGenLog[j] == 255 ? 0 : f.exp[lf + fGenLog[j]]);
      }
      std::swap(cur, next);
    }
    for (int j = 0; j < k; ++j) aEcc[j] = cur[j];
  }

private:
  int fDegree;
  std::uint8_t fGenLog[kMaxEcc]{};
  std::vector<std::uint8_t> fTable;
};

}  // namespace gf256
