#!/usr/bin/env python3
"""Writes the showroom scene content/scenes/UI_MainExteriorRoom.json and its row templates under
content/templates/Showroom/: the studio and turntable, the orbit camera rig, the overlay with its
panels, the catalogue and the comparison screen. Run from the repository root; it writes nothing
else. The car lists follow the showroom's table of templates (eleven models)."""

import json
import os

ACCENT = [0.96, 0.66, 0.2, 1]
BG = [0.055, 0.06, 0.07, 1]
PANEL = [0.085, 0.09, 0.105, 0.96]
CARD = [0.16, 0.17, 0.19, 1]
CARD_DIM = [0.11, 0.115, 0.13, 1]
WHITE = [1, 1, 1, 1]
MUTED = [0.66, 0.68, 0.72, 1]
DARK_TEXT = [0.08, 0.06, 0.03, 1]
CLEAR = [0, 0, 0, 0]
# Text standing on the light studio rather than on a panel.
STUDIO_TEXT = [0.1, 0.11, 0.13, 1]
STUDIO_MUTED = [0.33, 0.35, 0.39, 1]

# The showroom's table of car templates: (enum name, display name, type line).
CARS = [
    ("Tamo", "Tamo", "City Hatchback"),
    ("Lunet", "Lunet", "Compact Hatchback"),
    ("DorviPrestige", "Dorvi Prestige", "Premium Seven-Seat SUV"),
    ("Kesta", "Kesta", "Compact Crossover"),
    ("RimbaPrestige", "Rimba Prestige", "Premium MPV"),
    ("Orla", "Orla", "Compact Sedan"),
    ("OrlaHatchback", "Orla Hatchback", "Compact Hatchback"),
    ("Marlo", "Marlo", "Sport Sedan"),
    ("MarloR", "Marlo R", "Performance Hatchback"),
    ("Pavena", "Pavena", "Urban SUV"),
    ("Galdra", "Galdra", "Seven-Seat SUV"),
]
SHOWROOM_FIELDS = ["ArdenoTamoRS", "ArdenoLunet", "ArdenoDorviPrestige", "ArdenoKesta", "ArdenoRimbaPrestige",
                   "ArdenoOrla", "ArdenoOrlaHatchback", "ArdenoMarlo", "ArdenoMarloR", "ArdenoPavena", "ArdenoGaldra"]


class Node:
    """One scene object; references to it serialise as its path."""

    def __init__(self, name, behaviours=None, active=True, position=None, rotation=None, parent=None):
        self.name, self.behaviours, self.active = name, behaviours or [], active
        self.position, self.rotation, self.parent, self.children = position, rotation, parent, []

    def add(self, name, behaviours=None, **kw):
        child = Node(name, behaviours, parent=self, **kw)
        self.children.append(child)
        return child

    @property
    def path(self):
        return (self.parent.path if self.parent else "") + "/" + self.name


def resolve(value):
    if isinstance(value, Node):
        return value.path
    if isinstance(value, list):
        return [resolve(v) for v in value]
    if isinstance(value, dict):
        return {k: resolve(v) for k, v in value.items()}
    return value


def serialise(node):
    out = {"name": node.name}
    if not node.active:
        out["active"] = False
    if node.position is not None:
        out["position"] = node.position
    if node.rotation is not None:
        out["rotation"] = node.rotation
    if node.behaviours:
        out["behaviours"] = [resolve(b) for b in node.behaviours]
    if node.children:
        out["children"] = [serialise(c) for c in node.children]
    return out


def rt(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=(0, 0, 0, 0)):
    """Fills the parent, minus left, right, top, bottom insets."""
    l, r, t, b = inset
    return rt((0, 0), (1, 1), (0.5, 0.5), ((l - r) / 2, (b - t) / 2), (-(l + r), -(t + b)))


def img(color, radius=0, raycast=True):
    return {"type": "Image", "color": color, "cornerRadius": radius, "raycastTarget": raycast}


def txt(text, size=32, bold=False, align="MiddleCenter", color=WHITE, wrap=True):
    return {"type": "Text", "text": text, "fontSize": size, "bold": bold, "alignment": align, "color": color,
            "wrap": wrap, "raycastTarget": False}


def button(node, on_click=None):
    b = {"type": "Button", "targetGraphic": node}
    if on_click:
        b["onClick"] = on_click
    return b


def label(parent, name, text, size, box, **kw):
    return parent.add(name, [box, txt(text, size, **kw)])


def icon(parent, name, sprite, inset=18):
    return parent.add(name, [stretch((inset, inset, inset, inset)),
                             {"type": "Image", "sprite": "Sprites/Icons/" + sprite, "fit": "PreserveAspect",
                              "color": WHITE, "raycastTarget": False}])


def round_button(parent, name, box, sprite, color=CARD, inset=20, on_click=None):
    node = parent.add(name, [box, img(color, box["sizeDelta"][1] / 2)])
    node.behaviours.append(button(node, on_click))
    icon(node, "Icon", sprite, inset)
    return node


def scroll_view(parent, name, box, vertical=True, content_layout=None, bar_inset=16):
    """A scroll view with a masked viewport, a content rectangle sized by its layout, and a
    scrollbar along its right (vertical) or bottom (horizontal) edge."""
    view = parent.add(name, [box])
    viewport = view.add("Viewport", [stretch((0, bar_inset + 8, 0, 0) if vertical else (0, 0, 0, bar_inset + 8)),
                                     img(CLEAR), {"type": "RectMask"}])
    if vertical:
        content = viewport.add("Content", [rt((0, 1), (1, 1), (0, 1), (0, 0), (0, 0)), content_layout,
                                           {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
        bar = view.add("Scrollbar", [rt((1, 0), (1, 1), (1, 0.5), (0, 0), (bar_inset, 0)), img(CARD_DIM, bar_inset / 2)])
    else:
        content = viewport.add("Content", [rt((0, 1), (0, 1), (0, 1), (0, 0), (0, 0)), content_layout,
                                           {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize",
                                            "verticalFit": "PreferredSize"}])
        bar = view.add("Scrollbar", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, bar_inset)), img(CARD_DIM, bar_inset / 2)])
    handle = bar.add("Handle", [stretch(), img(MUTED, bar_inset / 2)])
    bar.behaviours.append({"type": "Scrollbar", "handleRect": handle,
                           "direction": "BottomToTop" if vertical else "LeftToRight",
                           "value": 1 if vertical else 0})
    view.behaviours.append({"type": "ScrollRect", "content": content, "viewport": viewport, "vertical": vertical,
                            "horizontal": not vertical, "verticalScrollbar": bar if vertical else None,
                            "horizontalScrollbar": None if vertical else bar})
    return view, content, bar


def vlayout(padding=(0, 0, 0, 0), spacing=0, width=True, height=True):
    l, r, t, b = padding
    return {"type": "VerticalLayoutGroup", "padding": {"left": l, "right": r, "top": t, "bottom": b},
            "spacing": spacing, "controlChildWidth": width, "controlChildHeight": height}


def hlayout(padding=(0, 0, 0, 0), spacing=0, width=False, height=False):
    l, r, t, b = padding
    return {"type": "HorizontalLayoutGroup", "padding": {"left": l, "right": r, "top": t, "bottom": b},
            "spacing": spacing, "controlChildWidth": width, "controlChildHeight": height}


def panel_animator(panel, rest_pos, slide):
    """Opens on activation (IsOpen defaults to true), closes when IsOpen turns false; the closing
    ends by calling the panel's Deactive()."""
    start = [rest_pos[0] + slide[0], rest_pos[1] + slide[1]]
    return {"type": "Animator", "parameters": [{"name": "IsOpen", "defaultValue": True}], "states": [
        {"name": "Open", "parameter": "IsOpen", "value": True, "duration": 0.3, "ease": "EaseOut", "tracks": [
            {"property": "CanvasGroup.alpha", "from": [0], "to": [1]},
            {"property": "RectTransform.anchoredPosition", "from": start, "to": list(rest_pos)}]},
        {"name": "Close", "parameter": "IsOpen", "value": False, "duration": 0.25, "ease": "EaseIn", "tracks": [
            {"property": "CanvasGroup.alpha", "from": [1], "to": [0]},
            {"property": "RectTransform.anchoredPosition", "from": list(rest_pos), "to": start}],
         "onEnd": [{"target": panel, "method": "Deactive"}]}]}


def arrows(panel, box_up, box_down, owner):
    up = round_button(panel, "ScrollerUp", box_up, "ArrowUp", CARD, 14)
    down = round_button(panel, "ScrollerDown", box_down, "ArrowDown", CARD, 14)
    for node, action in ((up, "ScrollUp"), (down, "ScrollDown")):
        node.behaviours.append({"type": "PointerHoldTrigger", "onPress": [{"target": owner, "method": action}],
                                "onRelease": [{"target": owner, "method": "ScrollRelease"}]})
    return up, down


# ---------------------------------------------------------------------------------------------
# Templates

def line_template(name, size=28, color=MUTED):
    root = Node(name, [rt((0, 1), (0, 1), (0, 1), (0, 0), (400, 36)), txt("", size, align="UpperLeft", color=color)])
    root.behaviours.append({"type": "MiniChildContent", "SubText": root})
    return root


def spec_entry_template():
    root = Node("SpecEntry", [rt((0, 1), (0, 1), (0, 1), (0, 0), (600, 100)), img(CARD, 18, raycast=False),
                              vlayout((24, 24, 18, 20), 8)])
    head = label(root, "Head", "", 32, rt(size=(100, 40)), bold=True, align="UpperLeft", color=ACCENT)
    lines = root.add("Lines", [rt(size=(100, 0)), vlayout((0, 0, 0, 0), 4)])
    root.behaviours.append({"type": "MiniHeadContent", "headText": head, "SubContentContainer": lines,
                            "childContent": "@Showroom/SpecLine"})
    return root


def compare_row_template():
    root = Node("CompareRow", [rt((0, 1), (0, 1), (0, 1), (0, 0), (800, 100)), img(CARD, 18, raycast=False),
                               vlayout((24, 24, 16, 20), 10)])
    head = label(root, "Head", "", 30, rt(size=(100, 38)), bold=True, align="UpperLeft", color=ACCENT)
    columns = root.add("Columns", [rt(size=(100, 0)), hlayout((0, 0, 0, 0), 32, True, True)])
    left = columns.add("Left", [rt(size=(100, 0)), vlayout((0, 0, 0, 0), 4)])
    right = columns.add("Right", [rt(size=(100, 0)), vlayout((0, 0, 0, 0), 4)])
    root.behaviours.append({"type": "CHeadMiniContent", "headText": head, "LSubContentContainer": left,
                            "RSubContentContainer": right, "LchildContent": "@Showroom/CompareLine",
                            "RchildContent": "@Showroom/CompareLine"})
    return root


def compact(obj, indent=0):
    """JSON with one line per behaviour and per object header, children indented below."""
    pad = "  " * indent
    inline = lambda v: json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    head = {k: v for k, v in obj.items() if k not in ("behaviours", "children")}
    lines = [pad + "{" + inline(head)[1:-1]]
    if "behaviours" in obj:
        lines[-1] += ', "behaviours": ['
        lines.append(",\n".join(pad + "    " + inline(b) for b in obj["behaviours"]))
        lines.append(pad + "  ]")
    if "children" in obj:
        lines[-1] += ', "children": ['
        lines.append(",\n".join(compact(c, indent + 2) for c in obj["children"]))
        lines.append(pad + "  ]")
    lines[-1] += "}"
    return "\n".join(lines)


def write_template(path, node, comment):
    text = "// " + comment + "\n// Written by tools/studiogen/make_showroom_scene.py.\n" + \
        compact(serialise(node)) + "\n"
    with open(path, "w") as f:
        f.write(text)


# ---------------------------------------------------------------------------------------------
# The scene

def studio(roots):
    s = Node("Studio")
    roots.append(s)
    for part, material in (("Floor", "StudioFloor"), ("Backdrop", "StudioBackdrop")):
        s.add(part, [{"type": "MeshRenderer", "model": "models/Studio", "node": part,
                      "sharedMaterials": ["Materials/" + material], "castShadows": False}])


def turntable(roots):
    t = Node("Turntable")
    roots.append(t)
    t.add("Disc", [{"type": "MeshRenderer", "model": "models/Studio", "node": "Turntable",
                    "sharedMaterials": ["Materials/Turntable"], "castShadows": False}])
    spawn = t.add("SpawnPos", position=[0, 0.06, 0])
    target = spawn.add("CameraTarget", position=[0, 0.7, 0])
    # Beside the turntable, clear of its longest car (4.9 m) whichever way the disc stands.
    spawn2 = t.add("SpawnPos2", position=[3.4, 0, 0])
    target2 = spawn2.add("CameraTarget", position=[0, 0.7, 0])
    return t, spawn, spawn2, target, target2


def camera_rig(roots, target, target2):
    # Yaw 150: the first view is the car's front three-quarter, its nose to the left.
    rig = Node("CameraRig", rotation=[12, 150, 0])
    roots.append(rig)
    cam = rig.add("Main Camera", [{"type": "Camera", "fieldOfView": 40, "clear": "SolidColor",
                                   "backgroundColor": [0.86, 0.87, 0.89, 1], "farClip": 200,
                                   "framingSeconds": 0.35}])
    rig.behaviours.append({"type": "CameraFollow", "CameraMoveSpeed": 120, "CameraFollowObj": target,
                           "CameraFollowObj2": target2, "CameraObj": cam, "clampAngle": 80, "inputSensitivity": 150,
                           "ZoomSpeed": 1.5, "DistanceToPlayer": 7.2, "MinDistanceToPlayer": 4.6,
                           "MaxDistanceToPlayer": 10.5})
    return rig, cam


def top_bar(parent, back_on_click=None):
    bar = parent.add("TopBar", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 170))])
    back = round_button(bar, "BtnBack", rt((0, 1), pivot=(0, 1), pos=(60, -40), size=(96, 96)), "Back", CARD, 24,
                        back_on_click)
    return bar, back


def overlay(canvas, ui_refs, cam):
    ui = canvas.add("ShowroomUI", [stretch()])
    head = ui.add("Overlay", [stretch()])
    touch = head.add("FreeViewTouchPlace", [stretch(), img(CLEAR)])
    faded = head.add("Controls", [stretch(), {"type": "CanvasGroup"}])
    bar, back = top_bar(faded)
    name = label(bar, "CarName", "", 64, rt((0, 1), pivot=(0, 1), pos=(190, -30), size=(1100, 80)), bold=True,
                 align="UpperLeft", color=STUDIO_TEXT)
    ctype = label(bar, "CarType", "", 32, rt((0, 1), pivot=(0, 1), pos=(192, -108), size=(1100, 44)),
                  align="UpperLeft", color=STUDIO_MUTED)
    # The buttons and the free-view hint above them hide together while a panel shows.
    buttons = faded.add("LayoutButton", [rt((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(4 * 300 + 3 * 30, 206))])
    label(buttons, "FreeViewHint", "Drag the empty space to look around", 26,
          rt((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(900, 40)), color=[0.25, 0.26, 0.29, 1])
    row = buttons.add("Row", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 150)), hlayout((0, 0, 0, 0), 30)])
    made = {}
    for key, text, hint in (("Color", "Colour", "Repaint the car"), ("Specification", "Specification", "Engine, size, safety"),
                            ("Compare", "Compare", "Side by side"), ("Interior", "Interior", "Take a seat")):
        b = row.add("Btn" + key, [rt((0, 1), (0, 1), (0, 1), size=(300, 150)),
                                      img(ACCENT if key == "Color" else CARD, 28)])
        b.behaviours.append(button(b))
        color = DARK_TEXT if key == "Color" else WHITE
        label(b, "Label", text, 38, rt((0, 0.5), (1, 1), pos=(0, 10), size=(-48, 0)), bold=True, align="LowerLeft",
              color=color)
        label(b, "Hint", hint, 24, rt((0, 0), (1, 0.5), pos=(0, -8), size=(-48, 0)), align="UpperLeft",
              color=DARK_TEXT if key == "Color" else MUTED)
        made[key] = b

    color_holder = faded.add("ColorPickerHolder", [rt((1, 1), pivot=(1, 1), pos=(-60, -190), size=(520, 0))])
    picker = color_picker(color_holder)
    spec = specification_panel(faded, cam)
    compare_with = compare_with_panel(faded)

    end = head.add("FreeViewEnd", [rt((1, 1), pivot=(1, 1), pos=(-60, -40), size=(300, 96)), img(ACCENT, 48)],
                   active=False)
    label(end, "Label", "Done", 38, stretch(), bold=True, color=DARK_TEXT)

    ui_refs.update(ui=ui, head=head, touch=touch, faded=faded, back=back, name=name, ctype=ctype, buttons=buttons,
                   made=made, picker=picker, spec=spec, compare_with=compare_with, end=end)
    return ui


def color_picker(holder):
    title_h = 96
    panel = holder.add("ColorPicker", [rt((0.5, 1), pivot=(0.5, 0.5), pos=(0, -title_h / 2), size=(520, title_h)),
                                       img(PANEL, 26)], active=False)
    title = panel.add("Title", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, title_h))])
    label(title, "Label", "Colours", 36, rt((0, 0), (1, 1), pos=(-30, 0), size=(-120, 0)), bold=True, align="MiddleLeft")
    close = title.add("BtnClose", [rt((1, 0.5), pivot=(1, 0.5), pos=(-16, 0), size=(72, 72)), img(CARD, 36)])
    close.behaviours.append(button(close))
    close_icon = icon(close, "Icon", "Close", 20)
    view, content, bar = scroll_view(panel, "ScrollView", stretch((0, 0, title_h, 0)),
                                     content_layout=vlayout((16, 16, 12, 12), 10, width=True, height=False))
    buttons = []
    for i in range(8):
        b = content.add("ColorButton%d" % i, [rt((0, 1), (0, 1), (0, 1), size=(100, 96)), img(CARD, 20)])
        swatch = b.add("Swatch", [rt((0, 0.5), pivot=(0, 0.5), pos=(18, 0), size=(60, 60)), img(WHITE, 30, raycast=False)])
        name = label(b, "Name", "", 30, rt((0, 0), (1, 1), pos=(50, 0), size=(-130, 0)), align="MiddleLeft")
        b.behaviours.append(button(b))
        b.behaviours.append({"type": "CarPaintButton", "ColorText": name, "ColorImage": swatch})
        buttons.append(b)
    panel.behaviours.append({"type": "UIColorHandler", "_scrollRect": view, "btnClose": close, "CloseImage": close_icon,
                             "carPaintButtonList": buttons, "RectTitle": title, "ColorButtonLayout": content,
                             "Speed": 1400})
    return panel


def specification_panel(faded, cam):
    rest = [-60, -80]
    panel = faded.add("SpecificationPanel", [rt((1, 0), (1, 1), (1, 0.5), rest, (820, -300)), img(PANEL, 30),
                                            {"type": "CanvasGroup"}], active=False)
    title = panel.add("Title", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 110))])
    label(title, "Label", "Specification", 40, rt((0, 0), (1, 1), pos=(-30, 0), size=(-140, 0)), bold=True,
          align="MiddleLeft")
    close = round_button(title, "BtnClose", rt((1, 0.5), pivot=(1, 0.5), pos=(-24, 0), size=(80, 80)), "Close", CARD, 22)
    view, content, bar = scroll_view(panel, "ScrollView", stretch((24, 24, 110, 96)),
                                     content_layout=vlayout((0, 0, 0, 0), 16))
    up, down = arrows(panel, rt((0.5, 0), pivot=(0.5, 0), pos=(-60, 16), size=(80, 64)),
                      rt((0.5, 0), pivot=(0.5, 0), pos=(60, 16), size=(80, 64)), panel)
    panel.behaviours.append(panel_animator(panel, rest, (120, 0)))
    panel.behaviours.append({"type": "UISpecification", "_animator": panel, "headContent": "@Showroom/SpecEntry",
                             "btnClose": close, "PanelContent": content, "_scrollrect": view, "manualScrollSpeed": 0.6,
                             "scrollBar": bar, "ScrollerUp": up, "ScrollerDown": down})
    # The panel covers the right side: the car turns in the part left free while it shows.
    panel.behaviours.append({"type": "CameraFraming", "camera": cam, "lensShift": [-0.42, 0]})
    return panel


def compare_with_panel(faded):
    rest = [-60, -80]
    panel = faded.add("CompareWithPanel", [rt((1, 0), (1, 1), (1, 0.5), rest, (700, -300)), img(PANEL, 30),
                                          {"type": "CanvasGroup"}], active=False)
    title = panel.add("Title", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 110))])
    label(title, "Label", "Compare with", 40, rt((0, 0), (1, 1), pos=(-30, 0), size=(-140, 0)), bold=True,
          align="MiddleLeft")
    close = round_button(title, "BtnClose", rt((1, 0.5), pivot=(1, 0.5), pos=(-24, 0), size=(80, 80)), "Close", CARD, 22)
    view, content, bar = scroll_view(panel, "ScrollView", stretch((24, 24, 110, 24)),
                                     content_layout=vlayout((0, 0, 0, 0), 12, width=True, height=False))
    for model, name, ctype in CARS:
        b = content.add("Compare" + model, [rt((0, 1), (0, 1), (0, 1), size=(100, 120)), img(CARD, 20)])
        b.behaviours.append(button(b))
        active = b.add("ActiveLook", [stretch()])
        label(active, "Name", name, 34, rt((0, 0.5), (1, 1), pos=(0, -2), size=(-60, 0)), bold=True, align="LowerLeft")
        label(active, "Type", ctype, 24, rt((0, 0), (1, 0.5), pos=(0, 2), size=(-60, 0)), align="UpperLeft",
              color=MUTED)
        inactive = b.add("InactiveLook", [stretch(), img(CARD_DIM, 20, raycast=False)])
        label(inactive, "Name", name, 34, rt((0, 0.5), (1, 1), pos=(0, -2), size=(-60, 0)), bold=True,
              align="LowerLeft", color=MUTED)
        selected = inactive.add("SelectedMark", [rt((0, 0), (1, 0.5), pos=(0, 2), size=(-60, 0))])
        label(selected, "Text", "On the turntable", 24, stretch(), align="UpperLeft", color=ACCENT)
        locked = inactive.add("LockedMark", [rt((0, 0), (1, 0.5), pos=(0, 2), size=(-60, 0))])
        label(locked, "Text", "Locked: scan its catalogue page", 24, stretch(), align="UpperLeft", color=MUTED)
        b.behaviours.append({"type": "UIButtonCompareWith", "_carModel": model, "_panelButtonActive": active,
                             "_panelButtonInactive": inactive, "_panelButtonIsSelected": selected,
                             "_panelButtonIsLocked": locked})
    panel.behaviours.append(panel_animator(panel, rest, (120, 0)))
    panel.behaviours.append({"type": "UICompareWith", "_animator": panel, "_btnClose": close, "_scrollbar": bar})
    return panel


def catalogue(canvas):
    cat = canvas.add("Catalogue", [stretch(), img([0.055, 0.06, 0.07, 0.94], raycast=True)], active=False)
    top = cat.add("PanelTop", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 220))])
    back = round_button(top, "BtnBack", rt((0, 1), pivot=(0, 1), pos=(60, -40), size=(96, 96)), "Back", CARD, 24)
    label(top, "Title", "Choose a car", 64, rt((0, 1), pivot=(0, 1), pos=(190, -30), size=(1200, 80)), bold=True,
          align="UpperLeft")
    label(top, "Hint", "Scan a car's catalogue page in AR to unlock it", 30,
          rt((0, 1), pivot=(0, 1), pos=(192, -112), size=(1200, 44)), align="UpperLeft", color=MUTED)
    row = cat.add("PanelCatalogue", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -80), (0, -300))])
    view, content, bar = scroll_view(row, "ScrollView", stretch((0, 0, 0, 40)), vertical=False,
                                     content_layout=hlayout((80, 80, 20, 20), 40))
    entries = []
    for model, name, ctype in CARS:
        b = content.add("Car" + model, [rt((0, 1), (0, 1), (0, 1), size=(440, 620)), img(CARD, 28)])
        b.behaviours.append(button(b))
        # The car's picture: filled in by the renderer's catalogue pictures.
        b.add("Picture", [rt((0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(392, 300)),
                          {"type": "Image", "sprite": f"Sprites/Cars/{model}", "fit": "Cover", "cornerRadius": 20,
                           "raycastTarget": False}])
        label(b, "Name", name, 44, rt((0, 0), (1, 0), (0.5, 0), (0, 200), (-48, 60)), bold=True, align="LowerLeft")
        label(b, "Type", ctype, 28, rt((0, 0), (1, 0), (0.5, 0), (0, 150), (-48, 40)), align="UpperLeft", color=MUTED)
        active = b.add("ActiveLook", [rt((0, 0), (1, 0), (0.5, 0), (0, 40), (-48, 70))])
        pill = active.add("Pill", [rt((0, 0.5), pivot=(0, 0.5), size=(240, 70)), img(ACCENT, 35, raycast=False)])
        label(pill, "Label", "Explore", 32, stretch(), bold=True, color=DARK_TEXT)
        locked = b.add("LockedLook", [stretch(), img([0.03, 0.035, 0.04, 0.62], 28, raycast=False)])
        label(locked, "Label", "LOCKED", 40, rt((0, 0), (1, 0), (0.5, 0), (0, 80), (-48, 56)), bold=True, color=MUTED)
        label(locked, "Hint", "Scan its page to unlock", 26, rt((0, 0), (1, 0), (0.5, 0), (0, 40), (-48, 40)),
              color=MUTED)
        b.behaviours.append({"type": "UIButtonCarOnCatalogue", "_carModel": model, "_panelButtonActive": active,
                             "_panelButtonInactive": locked})
        entries.append({"CarButton": b, "CarModel": model})
    return cat, top, row, back, view, entries


def comparison(canvas):
    screen = canvas.add("CompareUI", [stretch()], active=False)
    bar, back = top_bar(screen)
    label(bar, "Title", "Compare", 64, rt((0, 1), pivot=(0, 1), pos=(190, -30), size=(800, 80)), bold=True,
          align="UpperLeft", color=STUDIO_TEXT)
    panel = screen.add("ComparePanel", [rt((1, 0), (1, 1), (1, 0.5), (-60, -80), (1000, -300)), img(PANEL, 30)])
    header = panel.add("Header", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 150))])
    names = {}
    for side, x0, x1 in (("First", 0, 0.5), ("Second", 0.5, 1)):
        names[side + "Name"] = label(header, side + "CarName", "", 40,
                                     rt((x0, 0.5), (x1, 1), pos=(0, 10), size=(-64, 0)), bold=True, align="LowerLeft")
        names[side + "Type"] = label(header, side + "CarType", "", 26, rt((x0, 0), (x1, 0.5), pos=(0, -8), size=(-64, 0)),
                                     align="UpperLeft", color=MUTED)
    view, content, sbar = scroll_view(panel, "ScrollView", stretch((24, 24, 150, 96)),
                                      content_layout=vlayout((0, 0, 0, 0), 16))
    up, down = arrows(panel, rt((0.5, 0), pivot=(0.5, 0), pos=(-60, 16), size=(80, 64)),
                      rt((0.5, 0), pivot=(0.5, 0), pos=(60, 16), size=(80, 64)), screen)
    return screen, back, content, sbar, up, down, names


def build():
    roots = []
    studio(roots)
    table, spawn, spawn2, target, target2 = turntable(roots)
    rig, cam = camera_rig(roots, target, target2)
    roots.append(Node("EventSystem", [{"type": "EventSystem"}]))
    head_exterior = Node("HeadExterior")
    roots.append(head_exterior)
    canvas = Node("Canvas", [{"type": "RectTransform"}, {"type": "Canvas"}])
    roots.append(canvas)

    # The comparison screen steps before the overlay, and the catalogue after it: whichever screen
    # a back press shows, the scripted runs show that it does not act on the same press.
    screen, cmp_back, cmp_content, cmp_bar, cmp_up, cmp_down, names = comparison(canvas)
    refs = {}
    ui = overlay(canvas, refs, cam)
    cat, top, row, cat_back, cat_view, entries = catalogue(canvas)

    refs["end"].behaviours.append(button(refs["end"], [{"target": ui, "method": "CloseFreeView"}]))
    refs["touch"].behaviours.append({"type": "FreeViewTouchArea", "showroomUI": ui, "endControl": refs["end"]})
    refs["compare_with"].behaviours[-1]["_headShowroomUI"] = ui
    ui.behaviours.append({
        "type": "ShowroomUIHandler", "cameraFollower": rig, "catalogueHandler": cat, "HeadTransform": refs["head"],
        "CarNameText": refs["name"], "CarTypeText": refs["ctype"], "LayoutButton": refs["buttons"],
        "LayoutColorPicker": refs["picker"], "LayoutSpecification": refs["spec"],
        "_uiCompareWith": refs["compare_with"], "canvasGroup": refs["faded"], "FreeViewTouchPlace": refs["touch"],
        "btnBack": refs["back"], "btnPickColor": refs["made"]["Color"], "btnInterior": refs["made"]["Interior"],
        "btnCompare": refs["made"]["Compare"], "btnSpecification": refs["made"]["Specification"]})
    cat.behaviours.append({"type": "UICatalogueHandler", "carManager": table, "showroomHandler": ui, "PanelTop": top,
                           "PanelCatalogue": row, "btnBack": cat_back, "_scrollrectCatalogue": cat_view,
                           "BtnCarList": entries})
    screen.behaviours.append({
        "type": "UICompare", "cameraMan": rig, "HeadShowroomUI": ui, "headContent": "@Showroom/CompareRow",
        "PanelContent": cmp_content, "FirstCarNameText": names["FirstName"], "FirstCarTypeText": names["FirstType"],
        "SecondCarNameText": names["SecondName"], "SecondCarTypeText": names["SecondType"], "btnBack": cmp_back,
        "manualScrollSpeed": 0.6, "scrollBar": cmp_bar, "ScrollerUp": cmp_up, "ScrollerDown": cmp_down})
    # The panel covers the right half: while it shows, the two cars are framed in the left part.
    screen.behaviours.append({"type": "CameraFraming", "camera": cam, "lensShift": [-0.55, 0], "fieldOfView": 64})
    showroom = {field: "@Cars/" + model for field, (model, _, _) in zip(SHOWROOM_FIELDS, CARS)}
    table.behaviours.append({"type": "ShowroomCarManager", "showroom": showroom, "ShowroomUI": ui,
                             "CompareUI": screen, "SpawnPos": spawn, "SpawnPos2": spawn2, "RotationSpeed": 18})
    head_exterior.behaviours.append({"type": "HeadExterior", "showroomUI": ui, "CatalogueUI": cat,
                                     "carManager": table})
    return roots


def main():
    roots = build()
    with open("content/scenes/UI_MainExteriorRoom.json", "w") as f:
        f.write("// The showroom: studio, turntable and orbit camera; the catalogue, the overlay with its colour,\n"
                "// specification and compare-with panels, and the comparison screen.\n"
                "// Written by tools/studiogen/make_showroom_scene.py.\n")
        f.write('{"objects": [\n' + ",\n".join(compact(serialise(r), 1) for r in roots) + "\n]}\n")
    os.makedirs("content/templates/Showroom", exist_ok=True)
    write_template("content/templates/Showroom/SpecEntry.json", spec_entry_template(),
                   "One entry of the specification panel: a heading over its value lines.")
    write_template("content/templates/Showroom/SpecLine.json", line_template("SpecLine"),
                   "One value line of a specification entry.")
    write_template("content/templates/Showroom/CompareRow.json", compare_row_template(),
                   "One row of the comparison screen: a heading over the two cars' value lines.")
    write_template("content/templates/Showroom/CompareLine.json", line_template("CompareLine", 26),
                   "One value line of a comparison column.")


if __name__ == "__main__":
    main()
