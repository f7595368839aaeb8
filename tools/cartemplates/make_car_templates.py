#!/usr/bin/env python3
"""Writes the thirteen car templates content/templates/Cars/<Model>.json from one table.

Each template is the car object of the catalogue: TheCar (name, type, price, specification),
BodyPaint (the offered colours, the painted meshes), a collider the size of the car, and one
mesh renderer per part of the model made by tools/cargen. The two-tone cars (Tamo, Lunet, Kesta)
carry CarUniqueCase with their two roof meshes. Run from the repository root:
    python3 tools/cartemplates/make_car_templates.py
"""
import json
import pathlib

# model, name, type, price, (length, width, height) in mm, colours (the first is the initial one)
CARS = [
    ("Tamo", "Tamo", "City Hatchback", "From EUR 17,900", (3895, 1735, 1525),
     ["EmberOrangePearl", "ChalkWhite", "JetBlackPearl", "SignalRed", "RacingBlueMetallic", "CitrineYellowPearl"]),
    ("Lunet", "Lunet", "Compact Hatchback", "From EUR 16,400", (3790, 1695, 1545),
     ["SageGreenPearl", "EmberOrangePearlTwoTone", "IvoryPearl", "GraphiteMetallic", "PlumPurplePearl"]),
    ("Vesko", "Vesko", "Family MPV", "From EUR 24,900", (4435, 1695, 1705),
     ["QuartzSilverMetallic", "FrostWhitePearl", "GraphiteMetallic", "NebulaBlueMetallic"]),
    ("DorviPrestige", "Dorvi Prestige", "Premium Seven-Seat SUV", "From EUR 46,500", (4700, 1845, 1780),
     ["StarlitBlackPearl", "FrostWhitePearl", "TitaniumMetallic", "MidnightMetallic", "GarnetRedPearl"]),
    ("Kesta", "Kesta", "Compact Crossover", "From EUR 23,800", (4180, 1790, 1615),
     ["IvoryPearlTwoTone", "SignalRed", "MossGreenMetallic", "AshGrayMetallic", "AbyssBlue", "CloudWhite"]),
    ("RimbaPrestige", "Rimba Prestige", "Premium MPV", "From EUR 52,900", (4810, 1845, 1860),
     ["SnowWhitePearl", "StarlitBlackPearl", "BrushedSteelMetallic", "WineRedMetallic"]),
    ("Orla", "Orla", "Compact Sedan", "From EUR 21,300", (4430, 1730, 1475),
     ["QuartzSilverMetallic", "ChalkWhite", "SlateGrayPearl", "HarborPurplePearl", "FlameRedMetallic"]),
    ("OrlaHatchback", "Orla Hatchback", "Compact Hatchback", "From EUR 20,600", (4100, 1730, 1480),
     ["FlameRedMetallicTwoTone", "CloudWhite", "MercurySilverMetallic", "RacingBlueMetallic"]),
    ("Marlo", "Marlo", "Sport Sedan", "From EUR 31,700", (4650, 1800, 1415),
     ["MidnightMetallic", "SnowWhitePearl", "MauveGrayMetallic", "GarnetRedPearl", "TitaniumMetallic", "JetBlackPearl"]),
    ("MarloHatchback", "Marlo Hatchback", "Sport Hatchback", "From EUR 29,900", (4350, 1800, 1420),
     ["CopperGlowMetallic", "CloudWhite", "GraphiteMetallic", "NebulaBlueMetallic"]),
    ("MarloR", "Marlo R", "Performance Hatchback", "From EUR 41,200", (4390, 1880, 1405),
     ["SignalRed", "RacingBlueMetallic", "ChalkWhite", "JetBlackPearl", "SunflowerYellow", "FlameRedMetallic",
      "CopperGlowMetallic", "MercurySilverMetallic"]),
    ("Pavena", "Pavena", "Urban SUV", "From EUR 25,400", (4300, 1790, 1620),
     ["DuneBeigePearlTwoTone", "SageGreenPearl", "CloudWhite", "CocoaPurpleMetallic", "AshGrayMetallic"]),
    ("Galdra", "Galdra", "Seven-Seat SUV", "From EUR 38,900", (4860, 1900, 1800),
     ["StarlitBlackPearl", "FrostWhitePearl", "MossGreenMetallic", "BrushedSteelMetallic", "AbyssBlue"]),
]

# Which roof mesh is which variant: RoofA carries the contrasting roof, RoofB the body colour.
ROOFS = {
    "Tamo": {"_lunetCarRoof": "RoofA", "_carSecondRoof": "RoofB"},
    "Lunet": {"_lunetCarRoof": "RoofA"},
    "Kesta": {"_lunetCarRoof": "RoofB", "_carSecondRoof": "RoofA"},
}

PARTS = [
    ("Body", ["Materials/CarPaint"]),
    ("Trim", ["Materials/Trim"]),
    ("Chrome", ["Materials/Chrome"]),
    ("Glass", ["Materials/Glass"]),
    ("Tyres", ["Materials/Tyre"]),
    ("Lights", ["Materials/LightFront", "Materials/LightRear"]),
]


def part(model, node, materials, active=True):
    obj = {"name": node, "behaviours": [
        {"type": "MeshRenderer", "model": f"models/{model}", "lightModel": f"models/{model}_Light", "node": node,
         "sharedMaterials": materials}]}
    if not active:
        obj["active"] = False
    return obj


def template(model, name, kind, price, size, colours):
    length, width, height = (v / 1000.0 for v in size)
    painted = [f"/{model}/Body"]
    children = [part(model, node, mats) for node, mats in PARTS]
    behaviours = [
        {"type": "TheCar", "CarModel": model, "CarName": name, "CarModelType": kind, "CarPrice": price,
         "IsActive": False, "SpecificationFileText": f"Specs/{model}"},
        {"type": "BodyPaint", "BodyMeshList": painted, "CarColorList": colours},
        {"type": "BoxCollider", "center": [0, round(height / 2, 3), 0],
         "size": [round(width, 3), round(height, 3), round(length, 3)]},
    ]
    if model in ROOFS:
        roofs = ROOFS[model]
        used = set(roofs.values())
        children.append(part(model, "RoofA", ["Materials/RoofContrast"], active="RoofA" in used))
        children.append(part(model, "RoofB", ["Materials/CarPaintRoof"], active="RoofB" in used))
        if "RoofB" in used:
            painted.append(f"/{model}/RoofB")
        case = {"type": "CarUniqueCase"}
        case.update({field: f"/{model}/{node}" for field, node in roofs.items()})
        behaviours.append(case)
    return {"name": model, "behaviours": behaviours, "children": children}


def main():
    out = pathlib.Path("content/templates/Cars")
    out.mkdir(parents=True, exist_ok=True)
    for car in CARS:
        text = json.dumps(template(*car), indent=2, ensure_ascii=False)
        header = (f"// The car template of the {car[1]}: written by tools/cartemplates/make_car_templates.py.\n")
        (out / f"{car[0]}.json").write_text(header + text + "\n")


if __name__ == "__main__":
    main()
