// The two direction tables, how they are made and what they must satisfy.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace spheretables {

using F3 = std::array<float, 3>;
using D3 = std::array<double, 3>;

// What one table must satisfy, measured in double precision on the stored values.
struct Bounds {
  int count;
  double nearestMin, nearestMax;  // degrees from each point to its nearest neighbour
  double sumMax;                  // length of the sum of all entries
  double oppositeMin;             // degrees from each point's opposite to the nearest point
  double stepMin, stepMax;        // degrees between entries at successive positions
};
inline constexpr Bounds kSmall{80, 20.38, 23.81, 1.25e-4, 2.4, 21.0, 161.0};
inline constexpr Bounds kLarge{160, 14.64, 16.79, 5.8e-5, 0.8, 16.0, 177.0};
// Degrees from each direction of the small table to the nearest of the large one.
inline constexpr double kCrossMin = 1.18, kCrossMax = 9.92;

// A pinned row: its position and its three numbers as written.
struct Pinned {
  int position;
  const char* x;
  const char* y;
  const char* z;
};
extern const std::vector<Pinned> kSmallPinned;
extern const std::vector<Pinned> kLargePinned;
// The coordinate of smallest magnitude in either table (a pinned one).
inline constexpr double kSmallestMagnitude = 0.00073649106;

// Both tables as single-precision numbers. The small table stores them as they are; the
// large one stores the double nearest to each number's shortest decimal.
struct Tables {
  std::vector<F3> small;
  std::vector<F3> large;
};

// The shortest decimal that reads back as f, in plain notation.
std::string shortest(float f);
// The stored values of a table: the floats widened, or the doubles read from the
// shortest decimals.
std::vector<D3> widened(const std::vector<F3>& t);
std::vector<D3> fromDecimals(const std::vector<F3>& t);

// Every check of one table; an empty text when it passes, else what failed.
std::string checkTable(const std::vector<F3>& numbers, const std::vector<D3>& stored, const Bounds& b,
                       const std::vector<Pinned>& pinned);
// The checks across the two tables.
std::string checkBoth(const Tables& t);

// Builds both tables from a seed; false (with the reason) when a check fails.
bool generate(unsigned seed, Tables& out, std::string& why);
// The measured properties, one line per table and one across them.
std::string summary(const Tables& t);
// The C++ source of the tables.
std::string render(const Tables& t, unsigned seed);

}  // namespace spheretables
