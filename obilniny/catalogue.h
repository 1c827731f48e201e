// SPDX-License-Identifier: MIT
// The built-in machine catalogue of the harvest-line planner and the
// constants of its cost model. Every number is the float nearest to the
// decimal shown; nothing here can be changed by the user.
#pragma once

#include <array>
#include <string_view>

#include "core/arith.h"

namespace obilniny {

using term::Single;

struct CombineType {
  std::string_view label;
  Single area_rate;         // ha/h harvested by one combine
  Single tank_load;         // t handed to a vehicle per tank unloading
  Single tank_unload_time;  // h per unloading
  Single cost_per_ha;       // Sk/ha of the combine's work
};

struct VehicleType {
  std::string_view label;
  Single speed_loaded;   // km/h over J with grain
  Single speed_empty;    // km/h on the way back
  Single payload;        // t per trip
  Single cost_per_hour;  // Sk/h of one vehicle
};

struct StrawSetType {
  std::string_view label;
  Single area_rate;             // ha/h cleared of straw by one set
  Single hauler_load;           // t of straw per hauler trip
  Single cost_per_ha;           // Sk/ha at full use
  Single hauler_cost_per_hour;  // Sk/h of one straw hauler
};

// The complex being worked on: one type of each group and the distance J.
struct Composition {
  CombineType combine{};
  VehicleType vehicle{};
  StrawSetType straw_set{};
  Single J = 0;  // km
};

inline constexpr std::array<CombineType, 3> combines{{
    {"E-512", 0.911f, 1.339f, 0.037f, 428.62f},
    {"E-514", 1.07f, 2.113f, 0.032f, 389.61f},
    {"E-516", 1.371f, 2.785f, 0.034f, 515.19f},
}};

inline constexpr std::array<VehicleType, 3> vehicles{{
    {"P S5T-2", 28.4f, 33.7f, 4.8f, 53.0f},
    {"S 706", 34.4f, 41.9f, 11.2f, 74.0f},
    {"Z 8011", 11.5f, 13.9f, 6.4f, 74.34f},
}};

inline constexpr std::array<StrawSetType, 5> straw_sets{{
    {"K 453", 1.026f, 4.0f, 213.31f, 50.25f},
    {"H 4800", 3.0f, 4.8f, 185.33f, 84.339f},
    {"H 5700", 1.52f, 3.8f, 219.83f, 60.225f},
    {"E 280", 1.33f, 2.0f, 171.36f, 45.34f},
    {"MV3-030", 1.52f, 2.0f, 92.15f, 20.1f},
}};

// The rows of the walk-through's combine-need table (step 3): their own
// hourly outputs, not the catalogue's area rates.
struct KeyLinkCombine {
  std::string_view label;
  Single W1;  // ha/h
};

inline constexpr std::array<KeyLinkCombine, 3> key_link_combines{{
    {"E-512", 1.136f},
    {"E-514", 1.314f},
    {"E-516", 1.753f},
}};

inline constexpr Single yield_per_ha = 5.15f;       // t/ha, grain and straw alike
inline constexpr Single grain_stop_time = 0.158f;   // h added to every vehicle cycle
inline constexpr Single straw_trip_time_a = 0.1f;   // h, first part of a hauler's absence
inline constexpr Single straw_trip_time_b = 0.17f;  // h, second part
inline constexpr int max_combines = 15;

// The row whose choice number equals the typed value exactly (1, 2, 3; straw
// sets 1 to 5), or nothing.
const CombineType* combine_type(Single choice);
const VehicleType* vehicle_type(Single choice);
const StrawSetType* straw_set_type(Single choice);

}  // namespace obilniny
