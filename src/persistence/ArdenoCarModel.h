// The thirteen car models of the catalogue. The value's decimal text is the car's persisted
// unlock key; the value's name builds resource paths (taglines). Defined once, here, at the lowest
// layer of the system, so that every folder can use it.
#pragma once

#include <cstdint>

#include "platform/enum_names.h"

namespace ardeno {

enum class ArdenoCarModel : int32_t {
    Tamo = 0,
    Lunet = 1,
    Vesko = 2,
    DorviPrestige = 3,
    Kesta = 4,
    RimbaPrestige = 5,
    Orla = 6,
    OrlaHatchback = 7,
    Marlo = 8,
    MarloHatchback = 9,
    MarloR = 10,
    Pavena = 11,
    Galdra = 12,
};

inline constexpr int kArdenoCarModelCount = 13;

}  // namespace ardeno

ARDENO_ENUM_NAMES(
    ardeno::ArdenoCarModel, {ardeno::ArdenoCarModel::Tamo, "Tamo"}, {ardeno::ArdenoCarModel::Lunet, "Lunet"},
    {ardeno::ArdenoCarModel::Vesko, "Vesko"}, {ardeno::ArdenoCarModel::DorviPrestige, "DorviPrestige"},
    {ardeno::ArdenoCarModel::Kesta, "Kesta"}, {ardeno::ArdenoCarModel::RimbaPrestige, "RimbaPrestige"},
    {ardeno::ArdenoCarModel::Orla, "Orla"}, {ardeno::ArdenoCarModel::OrlaHatchback, "OrlaHatchback"},
    {ardeno::ArdenoCarModel::Marlo, "Marlo"}, {ardeno::ArdenoCarModel::MarloHatchback, "MarloHatchback"},
    {ardeno::ArdenoCarModel::MarloR, "MarloR"}, {ardeno::ArdenoCarModel::Pavena, "Pavena"},
    {ardeno::ArdenoCarModel::Galdra, "Galdra"});
