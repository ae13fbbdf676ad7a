#pragma once
// Reed-Solomon error correction over GF(256), shared by the QR Code and the
// DataMatrix encoders. The two symbologies differ only in the field polynomial
// and in the exponent of the generator's first root, so one template serves
// both. Everything here is constant or lives on the caller's stack.

#include <array>
#include <cstdint>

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

// The aDegree error-correction codewords of aData: the remainder of
// aData(x) * x^aDegree divided by the generator, first codeword highest.
template <unsigned aPoly>
void Remainder(const std::uint8_t* aData, int aCount, int aDegree, int aFirstRoot, std::uint8_t* aEcc)
{
  if (aDegree <= 0) return;
  const auto& f = kField<aPoly>;
  std::uint8_t gen[kMaxEcc + 1];
  Generator<aPoly>(aDegree, aFirstRoot, gen);
  // Logarithms of the generator's lower coefficients; 255 marks a zero one.
  std::uint8_t genLog[kMaxEcc];
  for (int j = 0; j < aDegree; ++j) genLog[j] = gen[j + 1] ? f.log[gen[j + 1]] : 255;
  for (int j = 0; j < aDegree; ++j) aEcc[j] = 0;
  for (int i = 0; i < aCount; ++i) {
    const std::uint8_t factor = aData[i] ^ aEcc[0];
    for (int j = 0; j + 1 < aDegree; ++j) aEcc[j] = aEcc[j + 1];
    aEcc[aDegree - 1] = 0;
    if (factor == 0) continue;
    const int lf = f.log[factor];
    for (int j = 0; j < aDegree; ++j)
      if (genLog[j] != 255) aEcc[j] ^= f.exp[lf + genLog[j]];
  }
}

}  // namespace gf256
