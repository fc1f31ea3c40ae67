#pragma once

#include <array>
#include <cstddef>

namespace zelvan {

inline constexpr std::size_t kServoCount = 20;

// Where a servo's origin correction lies in a file of the first layout; its lower and upper
// limits follow as the next two fields.
struct ServoField {
  int servoId;
  int fieldOffset;
};

// Servo IDs 2 to 21, in the order of every loop over the servos.
inline constexpr std::array<ServoField, kServoCount> kServoFields{{
    {2, 1227},  {3, 1566},  {4, 1905},  {5, 2244},  {6, 2583},  {7, 2922},  {8, 3261},
    {9, 3600},  {10, 3941}, {11, 4284}, {12, 4627}, {13, 4970}, {14, 5313}, {15, 5656},
    {16, 5999}, {17, 6342}, {18, 6685}, {19, 7028}, {20, 7371}, {21, 7714},
}};

}  // namespace zelvan
