// The studio's measures and colours, shared by its mesh (main.cpp) and its light (environment.cpp),
// so that what the cars reflect is the room the showroom shows. Metres, y up, the turntable's
// centre at the origin.
#pragma once

namespace ardeno::studio {

constexpr double kFloorRadius = 14.0;
constexpr double kWallRadius = 15.0;
constexpr double kWallHeight = 9.0;
constexpr double kTurntableRadius = 3.0;
constexpr double kTurntableHeight = 0.06;

// The colours the showroom's materials give the floor, turntable and backdrop (sRGB), which the
// renderer shows as they are.
constexpr double kFloorColour[3] = {0.82, 0.83, 0.85};
constexpr double kTurntableColour[3] = {0.9, 0.905, 0.915};
constexpr double kBackdropColour[3] = {0.9, 0.91, 0.93};
constexpr double kHorizonColour[3] = {0.78, 0.79, 0.82};

}  // namespace ardeno::studio
