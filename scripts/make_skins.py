#!/usr/bin/env python3
"""Writes the weapon skins: two per weapon type.

For each skin: its materials (content/assets/Materials/Skins/), the weapon template with those
materials in place of the default ones (content/templates/Weapons/Skins/, a copy of
content/templates/Weapons/<Weapon>.json), the SkinConfig asset (content/assets/Skins/) and the
offer window's icon, a side view of the weapon in the skin's colours (content/pictures/skins/).
Run again after changing a weapon template or a palette:
    python3 scripts/make_skins.py
Asset ids: skins 600-609, their materials 1300-1399; ids are saved with the player's records
only through the skin's string id, which must never change.
"""
import json
import os

from make_reward_sprites import Canvas, hex_color, rounded_rect
from raster import polygon, write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

WEAPON_TYPES = {"Pistol": 0, "Shotgun": 1, "Riffle": 2, "Browning": 3, "Rpg": 4}

# weapon, skin name, string id, {default material: colour}
SKINS = [
    ("Pistol", "Gold", "pistol_gold",
     {"PistolBody": "#E9B949", "DarkSteel": "#8C6A1C", "Grip": "#3A2A1A"}),
    ("Pistol", "Neon", "pistol_neon",
     {"PistolBody": "#FF4FA3", "DarkSteel": "#2B2150", "Grip": "#3FE0F0"}),
    ("Shotgun", "Frost", "shotgun_frost",
     {"ShotgunWood": "#8FCFF2", "Steel": "#EEF5FB", "DarkSteel": "#2B4B7A"}),
    ("Shotgun", "Desert", "shotgun_desert",
     {"ShotgunWood": "#D8B47A", "Steel": "#B9824A", "DarkSteel": "#5A3B22"}),
    ("Riffle", "Tiger", "riffle_tiger",
     {"RiffleOlive": "#F2902B", "Steel": "#2A2A2E", "DarkSteel": "#141416"}),
    ("Riffle", "Arctic", "riffle_arctic",
     {"RiffleOlive": "#E7EDF2", "Steel": "#8A97A6", "DarkSteel": "#3C4654"}),
    ("Browning", "Crimson", "browning_crimson",
     {"BrowningGunmetal": "#C8313F", "DarkSteel": "#2A1418", "Grip": "#121212", "RiffleOlive": "#7A1A24",
      "Steel": "#D9D9D9"}),
    ("Browning", "Jade", "browning_jade",
     {"BrowningGunmetal": "#2BB58A", "DarkSteel": "#123A30", "Grip": "#0E1A16", "RiffleOlive": "#1F7A5E",
      "Steel": "#D8F3EA"}),
    ("Rpg", "Royal", "rpg_royal",
     {"RpgGreen": "#7A3FD0", "DarkSteel": "#2A1A44", "Grip": "#F2C14E"}),
    ("Rpg", "Sunset", "rpg_sunset",
     {"RpgGreen": "#FF7A45", "DarkSteel": "#3A1E3F", "Grip": "#FFD166"}),
]

# Side views in a 256-pixel box (y down), each part (material, shape); later parts lie on top.
def R(x0, y0, x1, y1, r=6):
    return rounded_rect(x0, y0, x1, y1, r)


PROFILES = {
    "Pistol": [
        ("Grip", polygon([(70, 118), (112, 118), (100, 210), (52, 210)])),
        ("DarkSteel", R(186, 98, 226, 118, 5)),
        ("PistolBody", R(40, 84, 200, 128, 10)),
    ],
    "Shotgun": [
        ("ShotgunWood", polygon([(14, 128), (74, 112), (80, 140), (22, 176)])),
        ("DarkSteel", R(70, 108, 130, 146, 8)),
        ("Steel", R(120, 104, 246, 118, 5)),
        ("Steel", R(120, 120, 246, 134, 5)),
        ("ShotgunWood", R(150, 132, 206, 152, 8)),
    ],
    "Riffle": [
        ("RiffleOlive", polygon([(12, 122), (70, 112), (70, 146), (18, 164)])),
        ("RiffleOlive", R(66, 108, 170, 144, 8)),
        ("DarkSteel", polygon([(116, 144), (136, 144), (150, 198), (128, 202)])),
        ("DarkSteel", R(84, 90, 150, 104, 6)),
        ("Steel", R(166, 118, 246, 128, 4)),
    ],
    "Browning": [
        ("Grip", R(30, 120, 54, 176, 6)),
        ("BrowningGunmetal", R(40, 100, 130, 148, 8)),
        ("RiffleOlive", R(62, 148, 110, 184, 6)),
        ("DarkSteel", R(126, 108, 236, 132, 10)),
        ("Steel", R(236, 114, 250, 126, 3)),
        ("DarkSteel", polygon([(96, 148), (108, 148), (140, 236), (126, 240)])),
    ],
    "Rpg": [
        ("RpgGreen", R(28, 104, 214, 140, 16)),
        ("DarkSteel", polygon([(6, 92), (40, 104), (40, 140), (6, 152)])),
        ("DarkSteel", R(96, 80, 120, 104, 4)),
        ("Grip", R(104, 140, 124, 184, 6)),
        ("Grip", R(150, 140, 168, 172, 6)),
        ("DarkSteel", polygon([(214, 100), (250, 122), (214, 144)])),
    ],
}


def icon(weapon, palette):
    c = Canvas(256, samples=2)
    for material, shape in PROFILES[weapon]:
        base = hex_color(palette[material]) if material in palette else hex_color(default_color(material))
        # A lighter top half and a thin dark outline give the flat parts some volume.
        outline = tuple(v * 0.45 for v in base[:3]) + (1.0,)
        c.paint(lambda x, y, s=shape: any(s(x + dx, y + dy) for dx, dy in ((-3, 0), (3, 0), (0, -3), (0, 3))),
                outline)
        c.paint(shape, lambda x, y, b=base: tuple(min(1.0, v * (1.18 if y < 128 - 6 else 1.0)) for v in b[:3]) + (1.0,))
    # A sparkle: the skin is new and shiny.
    c.paint(polygon([(222, 22), (228, 40), (246, 46), (228, 52), (222, 70), (216, 52), (198, 46), (216, 40)]),
            (1.0, 1.0, 1.0, 0.9))
    return c


def default_color(material):
    with open(os.path.join(ROOT, "assets", "Materials", "Weapons", material + ".json")) as f:
        return json.load(f)["fields"]["color"]


def replace_materials(node, mapping):
    if isinstance(node, dict):
        for key, value in node.items():
            if key == "materials" and isinstance(value, list):
                node[key] = [mapping.get(m, m) for m in value]
            else:
                replace_materials(value, mapping)
    elif isinstance(node, list):
        for item in node:
            replace_materials(item, mapping)


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def main():
    material_id = 1300
    for index, (weapon, skin, skin_id, palette) in enumerate(SKINS):
        name = weapon + skin
        mapping = {}
        for material, color in palette.items():
            asset = "Skins/" + name + material
            write_json(os.path.join(ROOT, "assets", "Materials", asset + ".json"),
                       {"type": "Material", "id": material_id, "fields": {"name": name + material, "color": color}})
            mapping["Materials/Weapons/" + material] = "Materials/" + asset
            material_id += 1
        with open(os.path.join(ROOT, "templates", "Weapons", weapon + ".json")) as f:
            template = json.load(f)
        template["name"] = name
        replace_materials(template, mapping)
        write_json(os.path.join(ROOT, "templates", "Weapons", "Skins", name + ".json"), template)
        write_json(os.path.join(ROOT, "assets", "Skins", name + ".json"),
                   {"type": "SkinConfig", "id": 600 + index,
                    "fields": {"weaponType": WEAPON_TYPES[weapon],
                               "template": {"template": "Weapons/Skins/" + name},
                               "id": skin_id, "icon": "skins/" + name}})
        os.makedirs(os.path.join(ROOT, "pictures", "skins"), exist_ok=True)
        write_png(os.path.join(ROOT, "pictures", "skins", name + ".png"), icon(weapon, palette).rows())


if __name__ == "__main__":
    main()
