#pragma once

#include <bit>
#include <cstdint>
#include <random>

namespace travo {

// Uniform fractions in [0, 1), reseeded from the timer the way the screens ask.
class RandomSource {
 public:
  void Seed(double timer) {
    const auto bits = std::bit_cast<std::uint64_t>(timer);
    engine_.seed(bits ^ (bits >> 29));
  }
  double Fraction() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937_64 engine_{12345};
};

}  // namespace travo
