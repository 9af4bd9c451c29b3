#pragma once

#include <cstdint>
#include <cstring>
#include <random>

namespace travo {

// Uniform fractions in [0, 1), reseeded from the timer the way the screens ask.
class RandomSource {
 public:
  void Seed(double timer) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof timer);
    std::memcpy(&bits, &timer, sizeof bits);  // std::bit_cast, where every library has it
    engine_.seed(bits ^ (bits >> 29));
  }
  double Fraction() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937_64 engine_{12345};
};

}  // namespace travo
