// The analytic shape of one car derived from its CarSpec: key stations along the length, plan
// and side profiles, and the cross-sections of the body shell and glasshouse. Shared by the
// exterior builder (outer surfaces) and the cabin builder (which follows the same glasshouse
// from inside). Pure functions of the spec; emits no triangles.
#pragma once

#include <vector>

#include "car_specs.h"
#include "loft.h"
#include "mesh.h"

namespace ardeno::cargen {

// Profile point indices of a shell cross-section (half, x >= 0, bottom centre to top centre).
enum ShellPoint {
    kFloorCentre,
    kWellInnerBottom,
    kWellInnerTop,
    kSillEdge,
    kSillRound,
    kBumperLine,
    kFlank,
    kUpperFlank,
    kShoulder,
    kBelt,
    kTopCentre,
    kShellPointCount
};

// Profile point indices of a glasshouse cross-section.
enum GlassPoint { kGhBase, kGhSeal, kGhRail, kGhRoofEdge, kGhTop, kGhPointCount };

enum class SideZone { Glass, BlackPillar, PaintedPillar };

class CarShape {
public:
    explicit CarShape(const CarSpec& spec);

    const CarSpec& spec;
    // Stations along z (the car faces +z), metres.
    double zFront, zRear, zFrontAxle, zRearAxle, archRadius;
    double zCowl, zRoofFront, zRoofRear, zRearGlassBase, zBPillar, zDoorFront, zRearDoorEnd;
    double roofTop;  // height of the roof centre at its peak
    double shoulderInset;
    double cornerFrontRadius, cornerRearRadius;  // plan-view corner radii along z

    double HalfWidth(double z) const;
    // Radius of the rounded edge where the bonnet and the tail's top turn into the end faces.
    static constexpr double kEndRound = 0.05;
    // How far that edge lowers the top at z (0 away from the ends, kEndRound at the very end).
    double EndRoundDrop(double z) const;
    double ShellTop(double z) const;
    double ShellBottom(double z) const;
    double BeltY(double z) const;
    // Height of the wheel-arch edge at z, or -1 outside both arches.
    double ArchCurve(double z) const;
    // Shell cross-section at z with the lower edge at `archY` (pass ShellBottom for no arch).
    std::vector<Vec3> ShellSection(double z, double archY) const;
    std::vector<Vec3> ShellSectionAt(double z) const;
    // The section's smooth outline: sharp only round the sill and the wheel well below it.
    SectionCurve ShellCurve(double z, double archY) const;
    // Pieces each shell / glasshouse segment is split into when lofted.
    static const std::vector<int>& ShellSteps();
    static const std::vector<int>& GlassSteps();
    // Point on the shell's smooth outline at z and fractional profile index t; normal by finite differences.
    Vec3 ShellPointAt(double z, double t) const;
    Vec3 ShellNormalAt(double z, double t) const;
    // Fractional profile index of height y on the outer side of the section at z.
    double ShellTAtY(double z, double y) const;
    // Outer half width of the shell at height y on the end face at z.
    double SectionXAtY(double z, double y) const;

    double GlassTop(double z) const;  // roof / windscreen / rear glass centre height
    double RoofY(double z) const;
    std::vector<Vec3> GlassSection(double z) const;
    // Smooth from the glass's lower seal over the roof rail to the roof's centre.
    SectionCurve GlassCurve(double z) const;
    SideZone SideZoneAt(double z) const;
    bool InRoofPanel(double z) const { return z <= zRoofFront && z >= zRoofRear; }
};

}  // namespace ardeno::cargen
