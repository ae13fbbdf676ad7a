/*
 * Provides membership tests, union, intersection and difference on a single integer. Bit turns a
 * value into its one-bit mask, and the operations on single values go through it, while the
 * operators combine whole masks. ToBits and FromBits carry the mask out and in unchanged, and a
 * new set is empty.
 */
#pragma once
// A set over an enumeration, stored as a bit mask: bit n stands for the value
// of ordinal n. The mask is what files store, so its layout never changes.

#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <typename E, typename Bits = std::uint32_t>
class TEnumSet {
  static_assert(std::is_enum_v<E>);

public:
  using bits_type = Bits;

  constexpr TEnumSet() noexcept = default;
  constexpr TEnumSet(std::initializer_list<E> aValues) noexcept
  {
    for (E v : aValues) fBits |= Bit(v);
  }
  // Bits that match no enumerator are kept, so a mask read in and written back stays the same.
  static constexpr TEnumSet FromBits(Bits aBits) noexcept
  {
    TEnumSet s;
    s.fBits = aBits;
    return s;
  }

  constexpr Bits ToBits() const noexcept { return fBits; }
  constexpr bool Contains(E aValue) const noexcept { return (fBits & Bit(aValue)) != 0; }
  constexpr bool Empty() const noexcept { return fBits == 0; }
  constexpr TEnumSet& Include(E aValue) noexcept { fBits |= Bit(aValue); return *this; }
  // The complement of a Bits narrower than int is an int; the cast cuts it back to the mask's
  // width.
  constexpr TEnumSet& Exclude(E aValue) noexcept { fBits &= static_cast<Bits>(~Bit(aValue)); return *this; }
  constexpr void Set(E aValue, bool aOn) noexcept { aOn ? Include(aValue) : Exclude(aValue); }

  constexpr TEnumSet operator|(TEnumSet o) const noexcept { return FromBits(fBits | o.fBits); }
  constexpr TEnumSet operator&(TEnumSet o) const noexcept { return FromBits(fBits & o.fBits); }
  constexpr TEnumSet operator-(TEnumSet o) const noexcept { return FromBits(fBits & static_cast<Bits>(~o.fBits)); }
  constexpr TEnumSet& operator|=(TEnumSet o) noexcept { fBits |= o.fBits; return *this; }
  constexpr TEnumSet& operator&=(TEnumSet o) noexcept { fBits &= o.fBits; return *this; }
  constexpr TEnumSet& operator-=(TEnumSet o) noexcept { fBits &= static_cast<Bits>(~o.fBits); return *this; }
  constexpr bool operator==(const TEnumSet&) const noexcept = default;

private:
  static constexpr Bits Bit(E aValue) noexcept
  {
    // The ordinal must be below the width of Bits, 32 by default. Ordinal 3 gives 8.
    return static_cast<Bits>(Bits{1} << static_cast<unsigned>(aValue));
  }
  Bits fBits = 0;
};
