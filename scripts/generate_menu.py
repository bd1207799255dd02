#!/usr/bin/env python3
"""Writes assets/scenes/Menu.json: the menu front end with its starting page, loading bar, theme selection and
the light and dark themes, each with eleven section panels.

Run from anywhere: `python3 scripts/generate_menu.py`. The two themes share one layout, so the layout is
written once here and filled with each theme's palette; the scene file is the data the game reads (edit this
script and regenerate rather than editing the two themes by hand). Positions and sizes are reference pixels
of the 540 x 960 canvas, y down.
"""
import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes" / "Menu.json"


# [SECTION] Colours and palettes

def hexc(code, a=1.0):
    code = code.lstrip("#")
    return [round(int(code[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]


WHITE = hexc("ffffff")

# Accent colours of the sections, shared by both themes (bright enough on white and on navy).
SECTIONS = [
    # key, title, icon, accent, darker accent, handler suffix
    ("store", "Store", "cart", "ff8a2b", "e0601a", "Store"),
    ("maps", "Maps", "map", "2ec27e", "1e9560", "Maps"),
    ("items", "Items", "bag", "9b5cff", "7438e0", "Items"),
    ("messages", "Messages", "mail", "3d8bff", "2563d8", "Messages"),
    ("ranking", "Ranking", "trophy", "ffc233", "e09a10", "Ranking"),
    ("settings", "Settings", "gear", "6b7fa8", "4c5f86", "Settings"),
    ("mission", "Mission", "flag", "ff4d6a", "d92f4c", "Mission"),
    ("achievements", "Achievements", "medal", "ffa726", "e0811a", "Achievements"),
    ("levelSelect", "Level select", "grid", "1ec8c8", "12a0a0", "LevelSelect"),
    ("rewards", "Daily rewards", "gift", "ff5fa8", "e0408a", "Rewards"),
    ("login", "Login", "character", "5c6bff", "3f4be0", "Login"),
]

THEMES = {
    "light": {
        "Name": "Light",
        "bgTop": hexc("eaf3ff"), "bgBottom": hexc("c9dcff"),
        "blob": hexc("ffffff", 0.55), "blob2": hexc("9cc0ff", 0.25),
        "card": hexc("ffffff"), "cardGrad": hexc("f3f7ff"),
        "row": hexc("eef3fc"), "rowStrong": hexc("dfe9fb"),
        "text": hexc("1f2a4d"), "soft": hexc("4a5470"), "faint": hexc("a9b3cc"),
        "accent": hexc("3d7bff"), "accentDark": hexc("2a5bd0"), "accentText": hexc("2a5bd0"),
        "track": hexc("d5dcea"), "trackOn": hexc("34c66a"),
        "knob": hexc("ffffff"),
        "field": hexc("f3f6fc"), "fieldBorder": hexc("3d7bff"),
        "tile": hexc("ffffff"), "tileGrad": hexc("eef3ff"),
        "caption": hexc("1f2a4d"),
        "header": hexc("ffffff", 0.85),
        "locked": hexc("c3cbdd"),
        "dim": hexc("0b1230", 0.5),
        "mapSea": hexc("7cc4ff"), "mapSeaDeep": hexc("4b9ff0"),
        "footer": "Light theme", "gloss": True,
    },
    "dark": {
        "Name": "Dark",
        "bgTop": hexc("23204a"), "bgBottom": hexc("0b0a1c"),
        "blob": hexc("7b5cff", 0.16), "blob2": hexc("28d7ff", 0.10),
        "card": hexc("1e2044"), "cardGrad": hexc("171935"),
        "row": hexc("272a55"), "rowStrong": hexc("30346a"),
        "text": hexc("f2f4ff"), "soft": hexc("b4bae6"), "faint": hexc("5b608f"),
        "accent": hexc("8c6bff"), "accentDark": hexc("6a48e6"), "accentText": hexc("b9a8ff"),
        "track": hexc("3a3e70"), "trackOn": hexc("2fd6a0"),
        "knob": hexc("f2f4ff"),
        "field": hexc("15172f"), "fieldBorder": hexc("8c6bff"),
        "tile": hexc("262a58"), "tileGrad": hexc("1c1f44"),
        "caption": hexc("f2f4ff"),
        "header": hexc("1e2044", 0.9),
        "locked": hexc("3d4172"),
        "dim": hexc("000000", 0.62),
        "mapSea": hexc("2b4f9e"), "mapSeaDeep": hexc("1a3270"),
        "footer": "Dark theme", "gloss": False,
    },
}


# [SECTION] Scene building blocks

def node(name, *components, children=(), active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    comps = [c for c in components if c]
    if comps:
        o["components"] = comps
    kids = [c for c in children if c]
    if kids:
        o["children"] = kids
    return o


def num(v):
    return int(v) if float(v).is_integer() else v


def rect(anchor_min, anchor_max, pivot, position, size):
    """A RectTransform naming only what differs from the defaults (stretched over the parent)."""
    c = {"type": "RectTransform"}
    for key, value, default in (("anchorMin", anchor_min, [0, 0]), ("anchorMax", anchor_max, [1, 1]),
                                ("pivot", pivot, [0.5, 0.5]), ("anchoredPosition", position, [0, 0]),
                                ("sizeDelta", size, [0, 0])):
        value = [num(v) for v in value]
        if value != default:
            c[key] = value
    return c


def at(x, y, w, h, anchor=(0, 0), pivot=None):
    """A fixed-size box: anchored to a point of the parent, `pivot` of the box at (x, y) from it."""
    pivot = anchor if pivot is None else pivot
    return rect(anchor, anchor, pivot, [x, y], [w, h])


def centred(x, y, w, h):
    return at(x, y, w, h, (0.5, 0.5))


def inset(left, top, right, bottom):
    """Stretched over the parent, less the margins; with none, no RectTransform at all (it fills the parent)."""
    if (left, top, right, bottom) == (0, 0, 0, 0):
        return None
    return rect([0, 0], [1, 1], [0.5, 0.5], [(left - right) / 2, (top - bottom) / 2],
                [-(left + right), -(top + bottom)])


def image(color, sprite="round", radius=None, shadow=False, gradient=None, catch=True, icon=None,
          icon_color=None, fill=None, amount=None):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if radius is not None:
        c["cornerRadius"] = radius
    if shadow:
        c["shadow"] = True
    if gradient:
        c["gradient"] = gradient
    if not catch:
        c["raycastTarget"] = False
    if icon:
        c["icon"] = icon
        c["iconColor"] = icon_color or WHITE
    if fill:
        c["fillMethod"] = fill
        c["fillAmount"] = amount
    return c


def icon(name, color, catch=False):
    return image(color, sprite="icon:" + name, catch=catch)


def label(text, size, color, align="center", valign="middle", outline=None, fit=True):
    c = {"type": "Label", "text": text, "fontSize": size, "color": color, "align": align, "valign": valign}
    if outline:
        c["outlineColor"] = outline
    else:
        c["outline"] = False
    if not fit:
        c["fit"] = False
    return c


def button(*listeners, dim=True, gloss=True):
    c = {"type": "Button", "onClick": list(listeners)}
    if not dim:
        c["dimWhenDisabled"] = False
    if not gloss:
        c["gloss"] = False
    return c


def chevron(name, x, y, size, color, anchor=(0, 0)):
    """A small chevron pointing right, centred at (x, y)."""
    return node(name, at(x, y, size, size, anchor, (0.5, 0.5)), icon("right", color))


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def mix(a, b, t):
    return [round(x + (y - x) * t, 3) for x, y in zip(a[:3], b[:3])] + [1.0]


def shade(color, factor):
    return [round(min(1.0, v * factor), 3) for v in color[:3]] + [color[3]]


def luminance(color):
    def linear(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in color[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def legible(color, backgrounds, theme):
    """The colour's hue, darkened on the light theme or lightened on the dark one until a text in it reads
    at 4.5 : 1 or better on every one of the backgrounds (with a little to spare)."""
    out = list(color)
    for _ in range(100):
        if all(contrast(out, b) >= 4.7 for b in backgrounds):
            break
        if theme == "light":
            out = [round(max(0.0, v * 0.95), 3) for v in out[:3]] + [color[3]]
        else:
            out = [round(min(1.0, v + (1.0 - v) * 0.08), 3) for v in out[:3]] + [color[3]]
    return out


def rim(*fills):
    """An outline for white text on these fills: a dark shade of the first, dark enough to stand out from
    every one of them as well as from the text."""
    return legible(shade(fills[0], 0.5), list(fills), "light")


GREEN_RIM = rim(hexc("2ec27e"), hexc("1e9560"))  # on the green buttons


def text_node(name, text, x, y, w, h, size, color, align="left", valign="middle", outline=None, anchor=(0, 0)):
    return node(name, at(x, y, w, h, anchor), label(text, size, color, align, valign, outline))


def pill_label(name, text, x, y, w, h, fill, size, color, outline=None, anchor=(0, 0)):
    return node(name, at(x, y, w, h, anchor), image(fill, radius=h / 2, catch=False),
                label(text, size, color, outline=outline))


# [SECTION] Shared screens: starting page, loading, theme selection, currency bar, back button, backdrop

SKY_TOP = hexc("4fb3ff")
SKY_BOTTOM = hexc("2a5cd6")
BALL = hexc("d8f03c")
BALL_DARK = hexc("a9c81e")
GRASS = hexc("34c66a")
GRASS_DARK = hexc("23994f")
NAVY = hexc("0d2a6b")


def splash_background():
    return [
        node("Background", inset(0, 0, 0, 0), image(SKY_TOP, sprite="", gradient=SKY_BOTTOM)),
        node("Glow", centred(-170, -330, 420, 420), image(hexc("ffffff", 0.10), sprite="circle", catch=False)),
        node("Glow 2", centred(210, 300, 520, 520), image(hexc("ffffff", 0.08), sprite="circle", catch=False)),
        node("Court", at(0, 0, 540, 260, (0, 1), (0, 1)), image(GRASS, sprite="", gradient=GRASS_DARK, catch=False),
             children=[
                 node("Line", at(0, 26, 540, 6), image(hexc("ffffff", 0.85), sprite="", catch=False)),
                 node("Service line", at(60, 160, 420, 5), image(hexc("ffffff", 0.5), sprite="", catch=False)),
             ]),
    ]


def tennis_ball(name, x, y, size):
    return node(name, centred(x, y, size, size), image(BALL, sprite="circle", gradient=BALL_DARK, shadow=True,
                                                        catch=False),
                children=[node("Seams", inset(0, 0, 0, 0), icon("ball", hexc("ffffff", 0.9)))])


def starting_page():
    return node(
        "Starting page",
        children=splash_background() + [
            tennis_ball("Ball", 0, -210, 170),
            node("Title", centred(0, -40, 500, 130), label("KOLIBRI", 104, WHITE, outline=rim(NAVY, SKY_TOP, SKY_BOTTOM))),
            node("Subtitle", centred(0, 40, 300, 54), image(hexc("ffc233"), radius=27, shadow=True, catch=False),
                 label("TENNIS STARS", 30, WHITE, outline=rim(hexc("ffc233")))),
            node("Play", centred(0, 190, 320, 116),
                 image(hexc("ff8a2b"), radius=40, gradient=hexc("f05a14")), button(),
                 {"type": "TextPressed", "textRect": "Canvas/Starting page/Play/Label", "UnitsToMove": 3},
                 children=[node("Label", centred(0, -3, 300, 90), label("PLAY", 56, WHITE, outline=rim(hexc("ff8a2b"), hexc("f05a14"))))]),
            node("Hint", centred(0, 330, 300, 48), image(hexc("0b3a1e", 0.5), radius=24, catch=False),
                 label("Tap play to warm up", 22, WHITE)),
            node("Version", at(0, -14, 540, 30, (0.5, 1), (0.5, 1)), label("v1.0", 18, WHITE, outline=rim(GRASS, GRASS_DARK))),
        ])


def loading_page():
    return node(
        "Loading", active=False,
        children=splash_background() + [
            tennis_ball("Ball", 0, -170, 150),
            node("Title", centred(0, -10, 480, 70), label("Loading...", 48, WHITE, outline=rim(NAVY, SKY_TOP, SKY_BOTTOM))),
            node("Bar", centred(0, 70, 420, 46),
                 {"type": "Slider", "value": 0, "minValue": 0, "maxValue": 100, "interactable": False,
                  "showKnob": False, "trackColor": hexc("0b1f55", 0.45), "fillColor": hexc("ffc233")}),
            node("Value", centred(-40, 132, 160, 56), label("0", 40, WHITE, align="right", outline=rim(NAVY, SKY_TOP, SKY_BOTTOM))),
            node("Percent", centred(60, 132, 60, 56), label("%", 36, WHITE, align="left", outline=rim(NAVY, SKY_TOP, SKY_BOTTOM))),
            node("Tip", centred(0, 330, 440, 56), image(hexc("0b3a1e", 0.5), radius=28, catch=False),
                 label("Tip: swipe fast for a power shot!", 22, WHITE)),
        ])


def theme_card(theme, y):
    t = THEMES[theme]
    name = t["Name"]
    preview_tiles = []
    for i, (_, _, glyph, accent, accent_dark, _) in enumerate(SECTIONS[:6]):
        col, row = i % 3, i // 3
        preview_tiles.append(node(
            "Tile %d" % (i + 1), at(28 + col * 62, 62 + row * 62, 52, 52),
            image(t["tile"], radius=12, gradient=t["tileGrad"], catch=False),
            children=[node("Icon", centred(0, 0, 30, 30), image(hexc(accent), sprite="circle", gradient=hexc(accent_dark),
                                                                catch=False, icon=glyph))]))
    return node(
        name, at(40, y, 460, 320),
        image(t["bgTop"], radius=36, gradient=t["bgBottom"]), button(gloss=t["gloss"]),
        children=[
            node("Preview", at(20, 20, 240, 280), image(t["card"], radius=26, gradient=t["cardGrad"], catch=False),
                 children=[node("Bar", at(20, 20, 200, 24), image(t["row"], radius=12, catch=False),
                                children=[node("Fill", at(0, 0, 120, 24),
                                               image(t["accent"], radius=12, catch=False))])] + preview_tiles +
                 [node("Button", at(20, 200, 200, 56), image(t["accent"], radius=20, gradient=t["accentDark"],
                                                              catch=False))]),
            node("Icon", centred(118, -56, 110, 110),
                 image(hexc("ffc233") if theme == "light" else hexc("b9a8ff"), sprite="icon:" + (
                     "sun" if theme == "light" else "moon"), catch=False)),
            node("Caption", centred(118, 48, 190, 60), label(name.upper(), 44, t["text"])),
            node("Hint", centred(118, 98, 190, 40), label("theme", 24, t["soft"])),
        ])


def theme_select():
    return node(
        "Theme select", active=False,
        children=[
            node("Background", inset(0, 0, 0, 0), image(hexc("6a7cff"), sprite="", gradient=hexc("2d2a7a"))),
            node("Glow", centred(200, -360, 460, 460), image(hexc("ffffff", 0.08), sprite="circle", catch=False)),
            node("Title", at(0, 70, 540, 70, (0.5, 0), (0.5, 0)), label("Choose your style", 50, WHITE, outline=rim(NAVY, hexc("6a7cff"), hexc("2d2a7a")))),
            node("Subtitle", at(0, 140, 540, 40, (0.5, 0), (0.5, 0)),
                 label("You can change it later", 24, WHITE, outline=rim(NAVY, hexc("6a7cff"), hexc("2d2a7a")))),
            theme_card("light", 205),
            theme_card("dark", 565),
        ])


def currency_bar():
    def pill(name, glyph, glyph_color, glyph_dark, amount, x):
        return node(name, at(x, 22, 184, 54, (1, 0), (1, 0)), image(hexc("0b1230", 0.55), radius=27, catch=False),
                    children=[
                        node("Icon", at(4, 4, 46, 46), image(glyph_color, sprite="circle", gradient=glyph_dark,
                                                             catch=False, icon=glyph)),
                        node("Amount", at(50, 0, 100, 54), label(amount, 24, WHITE, align="left", outline=NAVY)),
                        node("Add", at(-6, 12, 30, 30, (1, 0), (1, 0)),
                             image(GRASS, sprite="circle", catch=False, icon="plus")),
                    ])
    return node("Gems and coins", active=False, children=[
        pill("Gems", "diamond", hexc("4fd2ff"), hexc("1f8fd6"), "1,250", -212),
        pill("Coins", "coin", hexc("ffd23f"), hexc("e09a10"), "8,400", -16),
    ])


def back_button():
    return node("Back", at(18, 18, 62, 62), image(WHITE, sprite="circle", icon="back", icon_color=hexc("3d5bd6")),
                button())


def backdrop():
    return node("Panel", inset(0, 0, 0, 0), image(hexc("070b1f", 0.6), sprite=""),
                {"type": "UiAnimation", "controller": "fade", "onEnable": "Open"},
                active=False)


# [SECTION] The themed menus: header and section tiles

def tile_layout():
    """Where each section's tile sits: three columns, the daily rewards tile two columns wide."""
    places = {}
    order = ["store", "maps", "items", "messages", "ranking", "settings", "mission", "achievements",
             "levelSelect", "rewards", "login"]
    for i, key in enumerate(order):
        col, row = i % 3, i // 3
        places[key] = (24 + col * 166, 248 + row * 160, 160 if key != "rewards" else 326, 148)
    places["login"] = (24 + 2 * 166, 248 + 3 * 160, 160, 148)
    return places


def section_tile(theme, section):
    t = THEMES[theme]
    key, title, glyph, accent, accent_dark, _ = section
    x, y, w, h = tile_layout()[key]
    wide = w > 200
    kids = [
        node("Icon", at(0, 16, 78, 78, (0.5, 0), (0.5, 0)) if not wide else at(22, 30, 88, 88),
             image(hexc(accent), sprite="circle", gradient=hexc(accent_dark), catch=False, icon=glyph)),
        node("Caption", at(0, -16, w, 36, (0.5, 1), (0.5, 1)), label(title, 20, t["caption"]))
        if not wide else node("Title", at(118, 34, 204, 40), label(title, 24, t["caption"], align="left")),
    ]
    if wide:
        kids.append(node("Hint", at(118, 76, 204, 30), label("Day 4 is ready!", 20, legible(
            hexc(accent_dark), [t["tile"], t["tileGrad"]], theme), align="left")))
    if key == "messages":
        kids.append(node("Badge", at(-14, 10, 34, 34, (1, 0), (1, 0)),
                         image(hexc("d91e45"), sprite="circle", catch=False), label("2", 20, WHITE)))
    return node(title, at(x, y, w, h), image(t["tile"], radius=30, gradient=t["tileGrad"]), button(gloss=t["gloss"]),
                children=kids)


def themed_menu(theme):
    t = THEMES[theme]
    name = "Menu " + theme
    deco = [
        node("Background", inset(0, 0, 0, 0), image(t["bgTop"], sprite="", gradient=t["bgBottom"])),
        node("Blob", centred(-230, -380, 420, 420), image(t["blob"], sprite="circle", catch=False)),
        node("Blob 2", centred(250, 330, 480, 480), image(t["blob2"], sprite="circle", catch=False)),
    ]
    if theme == "dark":
        stars = [(60, 120, 4), (150, 180, 3), (470, 140, 5), (500, 230, 3), (90, 900, 4), (420, 880, 3),
                 (300, 110, 3), (30, 560, 3), (515, 620, 4)]
        deco += [node("Star %d" % (i + 1), at(x, y, s, s), image(hexc("ffffff", 0.5), sprite="circle", catch=False))
                 for i, (x, y, s) in enumerate(stars)]
    header = node("Header", at(24, 100, 492, 128), image(t["header"], radius=34, shadow=True, catch=False), children=[
        node("Avatar", at(18, 18, 92, 92), image(t["accent"], sprite="circle", gradient=t["accentDark"], catch=False,
                                                  icon="character")),
        node("Level", at(84, 80, 36, 36), image(hexc("ffc233"), sprite="circle", catch=False), children=[
            node("Number", centred(0, 0, 56, 36), label("12", 16, WHITE, outline=rim(hexc("ffc233"))))]),
        text_node("Name", "Alex Ace", 128, 20, 250, 40, 32, t["text"]),
        text_node("Rank", "Silver league", 128, 58, 250, 30, 22, t["soft"]),
        node("Xp", at(128, 94, 214, 16), image(t["row"], radius=8, catch=False), children=[
            node("Fill", inset(0, 0, 0, 0), image(t["accent"], radius=8, catch=False, fill="horizontal", amount=0.64)),
        ]),
        node("Xp text", at(-6, 84, 136, 36, (1, 0), (1, 0)), label("640 / 1000", 18, t["soft"], align="right")),
        node("Trophy", at(-18, 18, 54, 54, (1, 0), (1, 0)), image(hexc("ffc233"), sprite="icon:trophy", catch=False)),
    ])
    tiles = node("Sections", children=[section_tile(theme, s) for s in SECTIONS])
    footer = node("Footer", at(0, -18, 540, 30, (0.5, 1), (0.5, 1)),
                  label("Kolibri Tennis  ·  " + t["footer"], 18, t["soft"]))
    return node(name, children=deco + [header, tiles, footer], active=False)


# [SECTION] Section panels

PANEL_W, PANEL_H = 492, 800
BODY_W = PANEL_W - 48  # content width inside the panel's margins
CLOSE = 64  # the close button, right of the header
HEADER = (16, 16, PANEL_W - 32 - CLOSE - 8, 78)  # x, y, w, h of the header bar (the friend notice covers it)


def panel_path(theme, key):
    return "Canvas/" + panel_name(theme, key)


def panel_name(theme, key):
    title = dict((s[0], s[1]) for s in SECTIONS)[key]
    return THEMES[theme]["Name"] + " " + title.lower()


def panel(theme, section, body, overlays=()):
    t = THEMES[theme]
    key, title, glyph, accent, accent_dark, _ = section
    name = panel_name(theme, key)
    path = "Canvas/" + name
    # Closing the panel closes its window too (a script or the back key may get past the window's dim), so
    # that the panel opens again on its own contents.
    closing = [call(path + "/" + o["name"] + "/Card/Close", "Close") for o in overlays]
    return node(
        name, centred(0, 24, PANEL_W, PANEL_H),
        image(t["card"], radius=40, shadow=True, gradient=t["cardGrad"]),
        {"type": "CloseButton", "Panel": "Canvas/Panel"},
        {"type": "UiAnimation", "controller": "popup", "onEnable": "Open"},
        active=False,
        children=[
            node("Header", at(*HEADER), image(hexc(accent), radius=28, gradient=hexc(accent_dark), catch=False),
                 children=[
                     node("Icon", at(14, 11, 56, 56), image(hexc("ffffff", 0.25), sprite="circle", catch=False,
                                                             icon=glyph)),
                     node("Title", at(76, 0, HEADER[2] - 80, 78),
                          label(title, 34, WHITE, align="left", outline=rim(hexc(accent), hexc(accent_dark)))),
                 ]),
        ] + body + [
            node("Close", at(-16, HEADER[1] + (HEADER[3] - CLOSE) / 2, CLOSE, CLOSE, (1, 0), (1, 0)),
                 image(hexc("ff4d6a"), sprite="circle", gradient=hexc("e02848"), icon="close"),
                 button(*closing, call(path, "Close"))),
        ] + list(overlays))


def row_box(theme, name, y, h=84, strong=False, children=()):
    t = THEMES[theme]
    return node(name, at(24, y, BODY_W, h), image(t["rowStrong"] if strong else t["row"], radius=22, catch=False),
                children=children)


def avatar(name, x, y, size, color, letter):
    return node(name, at(x, y, size, size), image(hexc(color), sprite="circle", catch=False),
                label(letter, size * 0.45, WHITE, outline=rim(hexc(color))))


def price_button(text, x, y, w, glyph, color):
    """A price on a button; with a glyph (the currency it costs) beside the amount."""
    text_x = 40 if glyph else 0
    return node("Price", at(x, y, w, 46), image(hexc(color), radius=23, gradient=shade(hexc(color), 0.8)), button(),
                children=[
                    node("Icon", at(8, 7, 32, 32), icon(glyph, WHITE)) if glyph else None,
                    node("Label", at(text_x, 0, w - text_x - (4 if glyph else 0), 46),
                         label(text, 24, WHITE, outline=rim(hexc(color), shade(hexc(color), 0.8)))),
                ])


def store_body(theme, path):
    t = THEMES[theme]
    tabs_path = path + "/Tabs"

    def tab(name, glyph, method, x):
        # Each look carries its own caption, so the text keeps its contrast on every look.
        def look(state, fill, gradient, text, outline=None):
            return node(state, inset(0, 0, 0, 0), image(fill, radius=24, gradient=gradient, catch=False), children=[
                node("Icon", at(40, 12, 32, 32), icon(glyph, text)),
                node("Label", at(78, 0, 130, 56), label(name.upper(), 24, text, align="left", outline=outline)),
            ])
        return node(name, at(x, 6, 216, 56), button(call(tabs_path, method)), children=[
            look("Off", t["row"], None, t["soft"]),
            look("On", t["rowStrong"], None, t["text"]),
            look("Pressed", t["accent"], t["accentDark"], WHITE, rim(t["accent"], t["accentDark"])),
        ])

    tabs = node("Tabs", at(24, 108, BODY_W, 68), image(t["row"], radius=30), {
        "type": "Store_Controller",
        "Coin_view": path + "/Coin view", "Gem_view": path + "/Gem view",
        "Gems_On_Image": tabs_path + "/Gems/On", "Gems_Pressed_Image": tabs_path + "/Gems/Pressed",
        "Gems_Off_Image": tabs_path + "/Gems/Off",
        "Coins_On_Image": tabs_path + "/Coins/On", "Coins_Pressed_Image": tabs_path + "/Coins/Pressed",
        "Coins_Off_Image": tabs_path + "/Coins/Off",
        "gemButton": tabs_path + "/Gems", "coinButton": tabs_path + "/Coins",
    }, children=[tab("Gems", "diamond", "GemButton", 6), tab("Coins", "coin", "CoinButton", 222)])

    def offers(view, glyph, glyph_color, glyph_dark, items, price_glyph, price_color):
        cards = []
        for i, (amount, price, tag) in enumerate(items):
            col, row = i % 2, i // 2
            kids = [
                node("Icon", at(0, 24, 96, 96, (0.5, 0), (0.5, 0)),
                     image(glyph_color, sprite="circle", gradient=glyph_dark, catch=False, icon=glyph)),
                node("Amount", at(0, 124, 204, 40, (0.5, 0), (0.5, 0)), label(amount, 30, t["text"])),
                price_button(price, 26, 168, 164, price_glyph, price_color),
            ]
            if tag:
                kids.append(pill_label("Tag", tag, 0, -12, 132, 32, hexc("d92f4c"), 18, WHITE, anchor=(0.5, 0)))
            cards.append(node("Offer %d" % (i + 1), at(24 + col * 226, 200 + row * 240, 218, 226),
                              image(t["row"], radius=28, catch=False), children=kids))
        return node(view, children=cards)

    gem_items = [("80", "$0.99", None), ("500", "$4.99", "POPULAR"), ("1,200", "$9.99", None),
                 ("6,500", "$49.99", "BEST VALUE")]
    coin_items = [("1,000", "20", None), ("5,500", "100", "POPULAR"), ("12,000", "200", None),
                  ("30,000", "450", "BEST VALUE")]
    gem_view = offers("Gem view", "diamond", hexc("4fd2ff"), hexc("1f8fd6"), gem_items, None, "2ec27e")
    coin_view = offers("Coin view", "coin", hexc("ffd23f"), hexc("e09a10"), coin_items, "diamond", "3d8bff")
    note = node("Note", at(24, 690, BODY_W, 60), label("Thank you for supporting Kolibri!", 20, t["soft"]))
    return [gem_view, coin_view, tabs, note]


def maps_body(theme, path):
    t = THEMES[theme]
    viewport = path + "/Viewport"
    land = hexc("7ed36a") if theme == "light" else hexc("3f8f5a")
    land_dark = hexc("4fb04a") if theme == "light" else hexc("2a6a42")
    sand = hexc("f4d79a") if theme == "light" else hexc("9c8a62")
    pieces = [
        node("Island", at(90, 120, 520, 420), image(sand, radius=170, catch=False), children=[
            node("Grass", inset(18, 18, 18, 18), image(land, radius=150, gradient=land_dark, catch=False))]),
        node("Island 2", at(380, 560, 440, 420), image(sand, radius=160, catch=False), children=[
            node("Grass", inset(18, 18, 18, 18), image(land, radius=140, gradient=land_dark, catch=False))]),
        node("Island 3", at(60, 760, 300, 260), image(sand, radius=110, catch=False), children=[
            node("Snow", inset(16, 16, 16, 16), image(hexc("eaf6ff") if theme == "light" else hexc("9fb6d6"),
                                                      radius=96, catch=False))]),
    ]
    courts = [(200, 240, "Sunny Court"), (520, 700, "Clay Valley"), (120, 830, "Ice Arena")]
    for i, (x, y, name) in enumerate(courts):
        clay = name == "Clay Valley"
        pieces.append(node("Court %d" % (i + 1), at(x, y, 120, 70),
                           image(hexc("e07a45") if clay else hexc("3d8bff"), radius=6, catch=False), children=[
                               node("Lines", inset(8, 8, 8, 8), image(hexc("ffffff", 0.9), radius=2, catch=False),
                                    children=[node("Inner", inset(3, 3, 3, 3),
                                                   image(hexc("e07a45") if clay else hexc("3d8bff"), radius=1,
                                                         catch=False)),
                                              node("Net", at(0, 0, 3, 54, (0.5, 0), (0.5, 0)),
                                                   image(hexc("ffffff", 0.9), sprite="", catch=False))]),
                               node("Name", at(0, 74, 200, 34, (0.5, 0), (0.5, 0)),
                                    label(name, 24, WHITE, outline=hexc("0b1f55"))),
                           ]))
    pins = [(150, 180, "1", True), (300, 200, "2", True), (380, 330, "3", True), (300, 450, "4", False),
            (470, 560, "5", False), (600, 640, "6", False), (700, 800, "7", False), (260, 820, "8", False)]
    for i, (x, y, n, done) in enumerate(pins):
        pieces.append(node("Level %s" % n, at(x, y, 56, 56),
                           image(hexc("ffc233") if done else hexc("ffffff"), sprite="circle", shadow=True, catch=False),
                           label(n, 26, hexc("6b3d00") if done else hexc("3d5bd6"))))
    trees = [(520, 160), (560, 220), (160, 420), (480, 420), (700, 900), (440, 620)]
    for i, (x, y) in enumerate(trees):
        pieces.append(node("Tree %d" % (i + 1), at(x, y, 38, 38),
                           image(hexc("2f9e4f") if theme == "light" else hexc("1f6a3c"), sprite="circle",
                                 catch=False)))
    pieces.append(node("You", at(362, 296, 48, 48), image(hexc("ff4d6a"), sprite="icon:pin", catch=False)))
    world = node("Map", centred(0, 0, 900, 1100), image(t["mapSea"], sprite="", gradient=t["mapSeaDeep"]),
                 {"type": "Map", "MapObj": viewport + "/Map", "Viewport_Dimensions": viewport},
                 children=pieces)
    frame = node("Viewport", at(24, 110, BODY_W, 560), image(t["rowStrong"], radius=26), {"type": "RectMask"},
                 children=[world])
    return [
        frame,
        node("Legend", at(24, 684, BODY_W, 90), image(t["row"], radius=24, catch=False), children=[
            node("Icon", at(16, 17, 56, 56), image(hexc("2ec27e"), sprite="circle", catch=False, icon="pin")),
            text_node("Where", "Sunny Court", 86, 12, 226, 36, 28, t["text"]),
            text_node("Hint", "Drag to explore", 86, 46, 226, 30, 20, t["soft"]),
            node("Stars", at(-16, 24, 110, 42, (1, 0), (1, 0)), image(hexc("ffc233", 0.2), radius=21, catch=False),
                 children=[node("Icon", at(8, 6, 30, 30), icon("star", hexc("ffb300"))),
                           node("Count", at(40, 0, 64, 42), label("7/24", 22, t["text"], align="left"))]),
        ]),
    ]


ITEMS = [
    ("Racket", "racket", "9b5cff", "Pro Racket", "Power +12   Control +4",
     "A light frame for fast swings.\nMakes your smashes hit harder."),
    ("Ball", "star", "ffc233", "Lucky Ball", "Spin +8",
     "Curves a little more on every\nbounce. Opponents hate it."),
    ("Cap", "cap", "ff4d6a", "Sun Cap", "Focus +6",
     "Keeps the sun out of your eyes\nfor perfect timing."),
    ("Bottle", "bottle", "3d8bff", "Power Drink", "Stamina +10",
     "Run longer in tie-breaks.\nOne sip per match."),
    ("Band", "band", "2ec27e", "Wristband", "Reach +5",
     "A firmer grip on the racket.\nReach the wide balls."),
    ("Medal", "medal", "ffa726", "Gold Medal", "Coins +15%",
     "Proof of a won tournament.\nEarn more from every match."),
]


def items_body(theme, path):
    t = THEMES[theme]
    window_path = path + "/Window"
    grid_path = path + "/Grid"
    grid = []
    for i, (name, glyph, color, title, stat, _) in enumerate(ITEMS):
        col, row = i % 3, i // 3
        grid.append(node(name, at(24 + col * 150, 110 + row * 190, 142, 178),
                         image(t["row"], radius=26),
                         button(call(grid_path + "/" + name, "PressButton"), gloss=t["gloss"]),
                         {"type": "ItemDescriptionShow", "itemDescription": grid_path},
                         children=[
                             node("Icon", at(0, 16, 92, 92, (0.5, 0), (0.5, 0)),
                                  image(hexc(color), sprite="circle", gradient=shade(hexc(color), 0.8), catch=False,
                                        icon=glyph)),
                             node("Caption", at(0, 114, 142, 30, (0.5, 0), (0.5, 0)), label(title, 18, t["text"])),
                             node("Stat", at(0, 142, 142, 26, (0.5, 0), (0.5, 0)),
                                  label(stat.split("   ")[0], 18, legible(hexc(color), [t["row"]], theme))),
                         ]))
    descriptions = []
    for name, glyph, color, title, stat, text in ITEMS:
        descriptions.append(node(name, inset(0, 0, 0, 0), active=False, children=[
            node("Icon", at(0, 30, 130, 130, (0.5, 0), (0.5, 0)),
                 image(hexc(color), sprite="circle", gradient=shade(hexc(color), 0.8), shadow=True, catch=False,
                       icon=glyph)),
            node("Title", at(0, 172, 380, 48, (0.5, 0), (0.5, 0)), label(title, 36, t["text"])),
            node("Stat", at(0, 222, 300, 40, (0.5, 0), (0.5, 0)), image(hexc(color, 0.18), radius=20, catch=False),
                 label(stat, 22, legible(hexc(color), [t["card"], mix(t["card"], hexc(color), 0.18)], theme))),
            node("Text", at(0, 276, 360, 80, (0.5, 0), (0.5, 0)), label(text, 22, t["soft"], fit=False)),
        ]))
    window = node("Window", inset(0, 0, 0, 0), image(t["dim"], radius=40), active=False, children=[
        node("Card", centred(0, 20, 420, 520), image(t["card"], radius=34, shadow=True, catch=False),
             children=descriptions + [
                 node("Equip", at(0, -28, 260, 70, (0.5, 1), (0.5, 1)),
                      image(hexc("2ec27e"), radius=26, gradient=hexc("1e9560")),
                      button(call(window_path + "/Card/Equip", "Close")),
                      {"type": "ItemDescriptionCloseButton", "itemDescription": grid_path},
                      children=[node("Label", centred(0, -3, 240, 60), label("EQUIP", 32, WHITE,
                                                                             outline=GREEN_RIM))]),
                 node("Close", at(-10, 10, 56, 56, (1, 0), (1, 0)),
                      image(t["row"], sprite="circle", icon="close", icon_color=t["soft"]),
                      button(call(window_path + "/Card/Close", "Close")),
                      {"type": "ItemDescriptionCloseButton", "itemDescription": grid_path}),
             ]),
    ])
    info = node("Info", at(24, 498, BODY_W, 120), image(t["row"], radius=24, catch=False), children=[
        node("Icon", at(18, 28, 64, 64), image(t["accent"], sprite="circle", catch=False, icon="bolt")),
        text_node("Title", "Equipped: Pro Racket", 100, 22, 320, 38, 26, t["text"]),
        text_node("Hint", "Tap an item for details", 100, 60, 320, 34, 20, t["soft"]),
    ])
    slots = node("Slots", at(24, 636, BODY_W, 130), children=[
        node("Slot %d" % (i + 1), at(i * 112, 0, 100, 100), image(t["row"], radius=22, catch=False),
             children=[node("Icon", centred(0, 0, 48, 48), icon("lock", t["faint"]))])
        for i in range(4)] + [
        node("Caption", at(0, 102, BODY_W, 28), label("More slots unlock at level 15", 18, t["soft"])),
    ])
    grid_node = node("Grid", {"type": "ItemDescription", "objectList": [window_path + "/Card/" + name for name, *_ in ITEMS],
                              "itemDescriptionWindow": window_path}, children=grid)
    # The window goes over the whole panel, its close button too, so nothing behind it takes a press.
    return [grid_node, info, slots], [window]


def messages_body(theme, path):
    t = THEMES[theme]
    card_path = path + "/Friend request"
    notice_path = path + "/Notice"
    request = node("Friend request", at(24, 108, BODY_W, 130), image(t["rowStrong"], radius=26, catch=False), {
        "type": "AddFriendScript", "notification": notice_path, "notificationScript": notice_path,
        "addButton": card_path + "/Add", "nameText": card_path + "/Name", "slideAnimation": notice_path,
    }, children=[
        avatar("Avatar", 18, 20, 90, "ff5fa8", "M"),
        text_node("Name", "Mia", 116, 18, 200, 40, 32, t["text"]),
        text_node("Text", "Friend request", 116, 58, 212, 30, 18, t["soft"]),
        text_node("Level", "Level 9 · Gold league", 116, 86, 212, 30, 18, t["soft"]),
        node("Add", at(-16, 34, 100, 62, (1, 0), (1, 0)), image(hexc("2ec27e"), radius=24, gradient=hexc("1e9560")),
             button(call(card_path, "addFriend")), children=[
                 node("Icon", at(8, 14, 28, 28), icon("plus", WHITE)),
                 node("Label", at(30, -3, 70, 62), label("Add", 24, WHITE, outline=GREEN_RIM)),
             ]),
    ])
    rows = [("Leo", "L", "3d8bff", "Rematch? I want revenge!", "2m", True),
            ("Sofia", "S", "ffa726", "Nice serve in the final :)", "1h", True),
            ("Coach Tom", "T", "2ec27e", "Practice drills are ready", "3h", False),
            ("Kolibri Team", "K", "9b5cff", "New cup this weekend: win gems", "1d", False)]
    messages = []
    for i, (name, letter, color, text, when, unread) in enumerate(rows):
        kids = [
            avatar("Avatar", 14, 12, 68, color, letter),
            text_node("Name", name, 96, 12, 250, 34, 26, t["text"]),
            text_node("Text", text, 96, 46, 310, 30, 18, t["soft"]),
            text_node("Time", when, -14, 12, 60, 30, 18, t["soft"], align="right", anchor=(1, 0)),
        ]
        if unread:
            kids.append(node("Unread", at(-22, 52, 16, 16, (1, 0), (1, 0)),
                             image(hexc("ff3b5c"), sprite="circle", catch=False)))
        messages.append(row_box(theme, "Message %d" % (i + 1), 300 + i * 104, 92, children=kids))
    # The notice comes down over the panel's header, in its place and shape.
    notice = node("Notice", at(*HEADER),
                  image(hexc("2ec27e"), radius=28, gradient=hexc("1e9560"), shadow=True, catch=False),
                  {"type": "Notification", "outPutText": notice_path + "/Text"},
                  {"type": "Animator", "controller": "slide"}, {"type": "UiAnimation"},
                  {"type": "SlideAnimation"},
                  children=[
                      node("Icon", at(14, 13, 48, 48), image(hexc("ffffff", 0.25), sprite="circle", catch=False,
                                                             icon="check")),
                      node("Text", at(64, 0, HEADER[2] - 68, HEADER[3]),
                           label("", 20, WHITE, align="left", outline=GREEN_RIM)),
                  ])
    return [request, node("Inbox", at(24, 256, BODY_W, 36), label("INBOX", 20, t["soft"], align="left"))] + \
        messages + [notice]


def ranking_body(theme, path):
    t = THEMES[theme]
    podium = []
    for name, letter, color, score, place, x, h, medal in [
            ("Sofia", "S", "ffa726", "9,820", "2", 24, 150, "c0c8d8"),
            ("Leo", "L", "3d8bff", "12,400", "1", 172, 190, "ffc233"),
            ("Mia", "M", "ff5fa8", "8,150", "3", 320, 126, "d08a4a")]:
        top = 340 - h
        podium.append(node("Place " + place, at(x, 108, 148, 360), children=[
            avatar("Avatar", 34, top - 100, 80, color, letter),
            text_node("Name", name, 0, top - 18, 148, 30, 22, t["text"], align="center"),
            node("Block", at(0, top + 14, 148, h), image(hexc(medal), radius=22, gradient=shade(hexc(medal), 0.8),
                                                         catch=False),
                 children=[node("Place", at(0, 8, 148, 60), label(place, 48, WHITE, outline=rim(hexc(medal), shade(hexc(medal), 0.8)))),
                           node("Score", at(0, 66, 148, 30), label(score, 22, WHITE,
                                                                    outline=rim(hexc(medal), shade(hexc(medal), 0.8))))]),
        ]))
    rows = [("4", "Noah", "N", "7,960", "1ec8c8", False), ("5", "Emma", "E", "7,020", "9b5cff", False),
            ("6", "Alex Ace", "A", "6,480", "5c6bff", True), ("7", "Lucas", "L", "5,990", "ff8a2b", False)]
    lines = []
    for i, (rank, name, letter, score, color, you) in enumerate(rows):
        lines.append(row_box(theme, "Row " + rank, 488 + i * 74, 66, strong=you, children=[
            node("Rank", at(14, 0, 40, 66), label(rank, 26, t["soft"])),
            avatar("Avatar", 60, 9, 48, color, letter),
            text_node("Name", name + ("  (you)" if you else ""), 120, 0, 220, 66, 24,
                      t["accentText"] if you else t["text"]),
            node("Score", at(-16, 0, 120, 66, (1, 0), (1, 0)), label(score, 24, t["text"], align="right")),
        ]))
    return [node("Podium", children=podium)] + lines


def switch(theme, path, name, y, glyph, title, color, setting=None):
    t = THEMES[theme]
    row = path + "/" + name
    sw = row + "/Switch"
    return row_box(theme, name, y, 92, children=[
        node("Icon", at(16, 16, 60, 60), image(hexc(color), sprite="circle", gradient=shade(hexc(color), 0.8),
                                               catch=False, icon=glyph)),
        text_node("Title", title, 92, 0, 200, 92, 26, t["text"]),
        node("Switch", at(-18, 18, 124, 56, (1, 0), (1, 0)), button(call(sw, "Switching"), dim=False), {
            "type": "Switch_Slide", "btn1": sw, "Handle_Image_Off": sw + "/Track/Off",
            "Handle_Image_On": sw + "/Track/On", "Background_Pixel_Dimension": sw + "/Track",
            "Toggle_Pixel_Dimension": sw + "/Track/Knob", "Offset_Pixel": 4,
            **({"setting": setting} if setting else {}),
        }, children=[
            # The caption sits on the side the knob has left, so the knob slides over it.
            node("Track", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), children=[
                node("Off", image(t["track"], radius=28, catch=False)),
                node("On", image(t["trackOn"], radius=28, catch=False)),
                node("Caption", {"type": "OnOff", "textOFF": sw + "/Track/Caption/Off",
                                 "textON": sw + "/Track/Caption/On", "switchSlide": sw}, children=[
                    node("Off", at(-14, 0, 60, 56, (1, 0), (1, 0)), label("OFF", 18, t["soft"], align="right")),
                    node("On", at(14, 0, 60, 56), label("ON", 18, legible(hexc("0b3a1e"), [t["trackOn"]], "light"),
                                                         align="left")),
                ]),
                node("Knob", centred(-34, 0, 48, 48), image(t["knob"], sprite="circle", shadow=True, catch=False)),
            ]),
        ]),
    ])


def settings_body(theme, path):
    t = THEMES[theme]
    # The switches with a saved preference behind them show it and set it. "Sound" is the game's one sound
    # switch (the pause panel's too): off, it silences the music as well.
    rows = [("Music", "note", "Music", "9b5cff", "Music"), ("Sound", "sound", "Sound", "3d8bff", "Audio"),
            ("Vibration", "vibration", "Vibration", "ff8a2b", "Haptic"),
            ("Notifications", "bell", "Notifications", "2ec27e", "Notifications")]
    body = [switch(theme, path, name, 110 + i * 104, glyph, title, color, setting)
            for i, (name, glyph, title, color, setting) in enumerate(rows)]
    body += [
        row_box(theme, "Language", 534, 76, children=[
            text_node("Title", "Language", 24, 0, 200, 76, 24, t["text"]),
            node("Value", at(-44, 0, 200, 76, (1, 0), (1, 0)), label("English", 22, t["accentText"], align="right")),
            chevron("More", -30, 38, 22, t["accentText"], (1, 0)),
        ]),
        row_box(theme, "Account", 622, 76, children=[
            text_node("Title", "Player ID", 24, 0, 200, 76, 24, t["text"]),
            node("Value", at(-20, 0, 220, 76, (1, 0), (1, 0)), label("KOL-4821-77", 22, t["soft"], align="right")),
        ]),
        node("Version", at(24, 712, BODY_W, 40), label("Version 1.0  ·  Made with love for tennis", 18,
                                                        t["soft"])),
    ]
    return body


def tabs_with_views(theme, path, first, second, first_view, second_view):
    """A ViewSelector's two tabs. Each view carries both captions, its own tab's on the highlight in white
    and the other's plain, so the open tab is marked and each caption reads on what is behind it."""
    t = THEMES[theme]

    def captions(selected):
        out = []
        for i, (name, text) in enumerate((("First", first), ("Second", second))):
            x = 30 + i * 216
            if i == selected:
                out.append(node(name + " tab", at(x, 112, 216, 56),
                                image(t["accent"], radius=24, gradient=t["accentDark"], catch=False),
                                label(text, 22, WHITE, outline=rim(t["accent"], t["accentDark"]))))
            else:
                out.append(node(name + " tab", at(x, 112, 216, 56), label(text, 22, t["text"])))
        return out

    return [
        node("Tab bar", at(24, 106, BODY_W, 68), image(t["row"], radius=30, catch=False)),
        node("Achievement view", children=captions(0) + first_view),
        node("Other view", children=captions(1) + second_view),
        node("Tabs", {"type": "ViewSelector", "AchievementViewButton": path + "/Tabs/First",
                      "OtherViewButton": path + "/Tabs/Second",
                      "AchievementViewPanel": path + "/Achievement view", "OtherViewPanel": path + "/Other view"},
             children=[
                 node("First", at(30, 112, 216, 56), button()),
                 node("Second", at(246, 112, 216, 56), button()),
             ]),
    ]


def progress_row(theme, name, y, title, done, total, reward, color):
    t = THEMES[theme]
    finished = done >= total
    kids = [
        node("Icon", at(16, 18, 60, 60), image(hexc(color), sprite="circle", gradient=shade(hexc(color), 0.8),
                                               catch=False, icon="check" if finished else "flag")),
        text_node("Title", title, 92, 12, 250, 36, 22, t["text"]),
        node("Bar", at(92, 56, 170, 16), image(t["track"], radius=8, catch=False), children=[
            node("Fill", inset(0, 0, 0, 0), image(hexc(color), radius=8, catch=False, fill="horizontal",
                                                  amount=round(done / total, 3)))]),
        node("Count", at(266, 46, 66, 36), label("%d/%d" % (done, total), 18, t["soft"], align="left")),
    ]
    if finished:
        kids.append(node("Claim", at(-14, 25, 96, 46, (1, 0), (1, 0)),
                         image(hexc("2ec27e"), radius=23, gradient=hexc("1e9560")), button(),
                         children=[node("Label", inset(0, 0, 0, 6), label("Claim", 22, WHITE,
                                                                          outline=GREEN_RIM))]))
    else:
        kids.append(node("Reward", at(-14, 25, 96, 46, (1, 0), (1, 0)), image(hexc("ffc233", 0.2), radius=23,
                                                                              catch=False),
                         children=[node("Icon", at(8, 8, 30, 30), icon("coin", hexc("e09a10"))),
                                   node("Amount", at(40, 0, 52, 46), label(reward, 20, t["text"], align="left"))]))
    return row_box(theme, name, y, 96, children=kids)


def summary(theme, name, y, text, amount, glyph, color):
    t = THEMES[theme]
    return row_box(theme, name, y, 96, strong=True, children=[
        node("Icon", at(16, 18, 60, 60), image(hexc(color), sprite="circle", gradient=shade(hexc(color), 0.8),
                                               catch=False, icon=glyph)),
        text_node("Title", text, 92, 12, 300, 36, 24, t["text"]),
        node("Bar", at(92, 56, 320, 18), image(t["track"], radius=9, catch=False), children=[
            node("Fill", image(hexc(color), radius=9, catch=False, fill="horizontal", amount=amount))]),
    ])


def medal_grid(theme, entries, y0):
    t = THEMES[theme]
    out = []
    for i, (name, glyph, color, stars) in enumerate(entries):
        col, row = i % 3, i // 3
        earned = stars > 0
        kids = [
            node("Icon", at(0, 14, 84, 84, (0.5, 0), (0.5, 0)),
                 image(hexc(color) if earned else t["locked"], sprite="circle",
                       gradient=shade(hexc(color), 0.8) if earned else None, catch=False,
                       icon=glyph if earned else "lock")),
            node("Name", at(0, 102, 136, 30, (0.5, 0), (0.5, 0)), label(name, 19, t["text"] if earned else t["soft"])),
        ]
        for s in range(3):
            kids.append(node("Star %d" % (s + 1), at(-38 + s * 38, 136, 30, 30, (0.5, 0), (0.5, 0)),
                             icon("star", hexc("ffc233") if s < stars else t["faint"])))
        out.append(node(name, at(24 + col * 150, y0 + row * 196, 142, 182), image(t["row"], radius=26, catch=False),
                        children=kids))
    return out


def mission_body(theme, path):
    daily = [progress_row(theme, "Mission %d" % (i + 1), 192 + i * 108, *m) for i, m in enumerate([
        ("Win 3 matches", 3, 3, "150", "2ec27e"),
        ("Hit 50 perfect shots", 31, 50, "200", "3d8bff"),
        ("Serve 10 aces", 4, 10, "120", "ff8a2b"),
        ("Play 5 bonus rounds", 1, 5, "300", "9b5cff"),
        ("Beat a gold player", 0, 1, "500", "ff4d6a"),
    ])]
    achievements = medal_grid(theme, [
        ("First win", "trophy", "ffc233", 3), ("Ace server", "bolt", "3d8bff", 2), ("Marathon", "flag", "2ec27e", 1),
        ("Collector", "bag", "9b5cff", 0), ("Globetrotter", "map", "1ec8c8", 0), ("Legend", "medal", "ffa726", 0),
    ], 196)
    achievements.append(summary(theme, "Summary", 600, "6 of 30 unlocked", 0.2, "medal", "ffa726"))
    return tabs_with_views(theme, path, "Achievements", "Daily", achievements, daily)


def achievements_body(theme, path):
    t = THEMES[theme]
    medals = medal_grid(theme, [
        ("Rookie", "star", "ffc233", 3), ("Sharp eye", "bolt", "ff8a2b", 3), ("Wall", "band", "2ec27e", 2),
        ("Big spender", "diamond", "4fd2ff", 1), ("Champion", "trophy", "ffa726", 0), ("Socialite", "mail", "ff5fa8", 0),
    ], 196)
    medals.append(summary(theme, "Summary", 600, "9 of 30 stars", 0.3, "star", "ffc233"))
    records = []
    for i, (title, value, glyph, color) in enumerate([
            ("Matches won", "42", "trophy", "ffc233"), ("Longest rally", "37 hits", "ball", "2ec27e"),
            ("Fastest serve", "182 km/h", "bolt", "ff8a2b"), ("Perfect shots", "611", "star", "3d8bff"),
            ("Best streak", "9 wins", "flag", "ff4d6a")]):
        records.append(row_box(theme, "Record %d" % (i + 1), 192 + i * 100, 88, children=[
            node("Icon", at(16, 14, 60, 60), image(hexc(color), sprite="circle", gradient=shade(hexc(color), 0.8),
                                                   catch=False, icon=glyph)),
            text_node("Title", title, 92, 0, 220, 88, 24, t["text"]),
            node("Value", at(-20, 0, 160, 88, (1, 0), (1, 0)), label(value, 28, t["accentText"], align="right")),
        ]))
    return tabs_with_views(theme, path, "Achievements", "Records", medals, records)


def level_select_body(theme, path):
    t = THEMES[theme]
    levels = []
    for i in range(16):
        n = i + 1
        col, row = i % 4, i // 4
        x, y = 30 + col * 112, 196 + row * 142
        stars = [3, 3, 2, 3, 1, 2][i] if i < 6 else 0
        current = i == 6
        locked = i > 6
        name = "Level %d" % n
        lpath = path + "/Levels/" + name
        if locked:
            levels.append(node(name, at(x, y, 96, 96), image(t["locked"], radius=26, catch=False),
                               children=[node("Icon", centred(0, 0, 44, 44), icon("lock", t["faint"]))]))
            continue
        color = t["accent"] if current else hexc("2ec27e")
        dark = t["accentDark"] if current else hexc("1e9560")
        kids = [node("Number", centred(0, -3, 90, 70), label(str(n), 40, WHITE, outline=rim(color, dark)))]
        for s in range(3):
            kids.append(node("Star %d" % (s + 1), at(-30 + s * 30, 102, 26, 26, (0.5, 0), (0.5, 0)),
                             icon("star", hexc("ffc233") if s < stars else t["faint"])))
        levels.append(node(name, at(x, y, 96, 96), image(color, radius=26, gradient=dark), button(gloss=t["gloss"]),
                           {"type": "TextPressed", "textRect": lpath + "/Number", "UnitsToMove": 3},
                           children=kids))
    return [
        row_box(theme, "World", 106, 74, children=[
            node("Icon", at(14, 10, 54, 54), image(hexc("ffc233"), sprite="circle", catch=False, icon="sun")),
            text_node("Title", "Sunny Court", 82, 6, 240, 36, 22, t["text"]),
            text_node("Hint", "World 1", 82, 38, 240, 30, 18, t["soft"]),
            node("Stars", at(-16, 16, 96, 42, (1, 0), (1, 0)), image(hexc("ffc233", 0.2), radius=21, catch=False),
                 children=[node("Icon", at(8, 6, 30, 30), icon("star", hexc("ffb300"))),
                           node("Count", at(40, 0, 52, 42), label("14", 22, t["text"], align="left"))]),
        ]),
        node("Levels", children=levels),
        node("Pages", at(0, -26, 120, 16, (0.5, 1), (0.5, 1)), children=[
            node("Page %d" % (i + 1), at(i * 40 + 12, 0, 16, 16), image(t["accent"] if i == 0 else t["faint"],
                                                                        sprite="circle", catch=False))
            for i in range(3)]),
    ]


TODAY_OUTLINE = rim(hexc("ff5fa8"), hexc("e0408a"))


def rewards_body(theme, path):
    t = THEMES[theme]
    bar_path = path + "/Chest"
    days = []
    for i in range(7):
        n = i + 1
        claimed, today = n < 4, n == 4
        big = n == 7
        if big:
            x, y, w, h = 24 + 2 * 112, 106 + 150, 212, 138
        else:
            col, row = i % 4, i // 4
            x, y, w, h = 24 + col * 112, 106 + row * 150, 100, 138
        color = t["row"] if not today else hexc("ff5fa8")
        kids = [
            node("Day", at(0, 8, 100, 28, (0.5, 0), (0.5, 0)),
                 label("Day %d" % n, 20, WHITE if today else t["soft"], outline=TODAY_OUTLINE if today else None)),
            node("Icon", at(0, 36 if big else 40, 64 if big else 58, 64 if big else 58, (0.5, 0), (0.5, 0)),
                 image(hexc("ffd23f") if not big else hexc("ffa726"), sprite="circle",
                       gradient=hexc("e09a10") if not big else hexc("e0601a"), catch=False,
                       icon="chest" if big else "coin")),
            node("Amount", at(0, 102, 100, 28, (0.5, 0), (0.5, 0)),
                 label(["50", "80", "120", "200", "300", "450", "1,000"][i], 22, WHITE if today else t["text"],
                       outline=TODAY_OUTLINE if today else None)),
        ]
        if claimed:
            kids.append(node("Claimed", inset(0, 0, 0, 0), image(t["dim"], radius=24, catch=False),
                             children=[node("Icon", centred(0, 0, 54, 54), icon("check", WHITE))]))
        days.append(node("Day %d" % n, at(x, y, w, h), image(color, radius=24, shadow=today, catch=False,
                                                             gradient=hexc("e0408a") if today else None),
                         children=kids))
    claim = node("Claim", at(24, 420, 210, 72),
                 {"type": "CustomButton", "NormalButton": path + "/Claim/Normal",
                  "PressedButton": path + "/Claim/Pressed"},
                 children=[
                     node("Normal", inset(0, 0, 0, 0), image(hexc("ff5fa8"), radius=28, gradient=hexc("e0408a"),
                                                               shadow=True)),
                     node("Pressed", inset(0, 4, 0, -4), image(hexc("d93a82"), radius=28), active=False),
                     node("Label", inset(0, 0, 0, 4), label("CLAIM", 32, WHITE, outline=TODAY_OUTLINE)),
                 ])
    claim_hint = node("Claim hint", at(250, 420, 218, 72),
                      label("Come back tomorrow\nfor 300 coins!", 20, t["soft"], align="left", fit=False))
    chest = node("Chest", at(24, 516, BODY_W, 250), image(t["rowStrong"], radius=28, catch=False), {
        "type": "ProgressBarScript", "targetValue": 10, "fillImage": bar_path + "/Bar/Inner/Fill",
        "backGroundImage": bar_path + "/Bar/Inner", "inputField": bar_path + "/Amount", "addBtn": bar_path + "/Add",
    }, children=[
        node("Icon", at(18, 18, 70, 70), image(hexc("ffa726"), sprite="circle", gradient=hexc("e0601a"), catch=False,
                                               icon="chest")),
        text_node("Title", "Weekly chest", 104, 18, 300, 40, 28, t["text"]),
        text_node("Hint", "10 points open the chest", 104, 56, 320, 30, 20, t["soft"]),
        node("Bar", at(20, 104, BODY_W - 40, 44), image(t["track"], radius=14, catch=False), children=[
            node("Inner", inset(6, 6, 6, 6), {"type": "RectMask"}, children=[
                node("Fill", rect([0, 0], [1, 1], [0.5, 0.5], [-(BODY_W - 52), 0], [0, 0]),
                     image(hexc("ffa726"), radius=10, gradient=hexc("ff5f3a"), catch=False)),
            ]),
        ]),
        node("Amount", at(20, 166, 200, 64), {
            "type": "InputField", "placeholder": "Points", "characterLimit": 6, "fontSize": 28,
            "textColor": t["text"], "placeholderColor": t["soft"], "boxColor": t["field"],
            "borderColor": t["fieldBorder"]}),
        node("Add", at(-20, 166, 180, 64, (1, 0), (1, 0)), image(t["accent"], radius=24, gradient=t["accentDark"]),
             button(), children=[
                 node("Icon", at(22, 16, 30, 30), icon("plus", WHITE)),
                 node("Label", at(50, -3, 110, 64), label("ADD", 28, WHITE, outline=rim(t["accent"], t["accentDark"]))),
             ]),
    ])
    return [node("Days", children=days), claim, claim_hint, chest]


def login_body(theme, path):
    t = THEMES[theme]
    sw_row = switch(theme, path, "Remember", 544, "check", "Remember me", "5c6bff")
    sign_in = node("Sign in", at(24, 652, BODY_W, 76),
                   {"type": "CustomButton", "NormalButton": path + "/Sign in/Normal",
                    "PressedButton": path + "/Sign in/Pressed"},
                   button(),
                   children=[
                       node("Normal", inset(0, 0, 0, 0), image(t["accent"], radius=30, gradient=t["accentDark"],
                                                                 shadow=True)),
                       node("Pressed", inset(0, 4, 0, -4), image(t["accentDark"], radius=30), active=False),
                       node("Label", inset(0, 0, 0, 4), label("SIGN IN", 32, WHITE, outline=rim(t["accent"], t["accentDark"]))),
                   ])
    return [
        node("Avatar", at(0, 112, 120, 120, (0.5, 0), (0.5, 0)),
             image(hexc("5c6bff"), sprite="circle", gradient=hexc("3f4be0"), shadow=True, catch=False,
                   icon="character")),
        node("Welcome", at(0, 240, 440, 50, (0.5, 0), (0.5, 0)), label("Welcome back!", 38, t["text"])),
        node("Hint", at(0, 290, 440, 34, (0.5, 0), (0.5, 0)),
             label("Sign in to keep your progress", 22, t["soft"])),
        node("Name label", at(24, 330, BODY_W, 30), label("PLAYER NAME", 18, t["soft"], align="left")),
        node("Name", at(24, 358, BODY_W, 64), {
            "type": "InputField", "placeholder": "Your name", "characterLimit": 16, "fontSize": 28,
            "textColor": t["text"], "placeholderColor": t["soft"], "boxColor": t["field"],
            "borderColor": t["fieldBorder"]}),
        node("Mail label", at(24, 432, BODY_W, 30), label("E-MAIL", 18, t["soft"], align="left")),
        node("Mail", at(24, 460, BODY_W, 64), {
            "type": "InputField", "placeholder": "you@example.com", "characterLimit": 64, "fontSize": 28,
            "textColor": t["text"], "placeholderColor": t["soft"], "boxColor": t["field"],
            "borderColor": t["fieldBorder"]}),
        sw_row,
        sign_in,
        node("Guest", at(24, 734, BODY_W, 48), label("Play as guest", 24, t["accentText"]),
             children=[chevron("More", 344, 24, 22, t["accentText"])]),
    ]


BODIES = {
    "store": store_body, "maps": maps_body, "items": items_body, "messages": messages_body,
    "ranking": ranking_body, "settings": settings_body, "mission": mission_body,
    "achievements": achievements_body, "levelSelect": level_select_body, "rewards": rewards_body,
    "login": login_body,
}


def section_panels(theme):
    out = []
    for section in SECTIONS:
        key = section[0]
        path = panel_path(theme, key)
        parts = BODIES[key](theme, path)
        body, overlays = parts if isinstance(parts, tuple) else (parts, ())
        out.append(panel(theme, section, body, overlays))
    return out


# [SECTION] The controller and the whole scene

def menus_component():
    c = {"type": "Menus"}
    for theme in ("light", "dark"):
        for key, title, *_ in SECTIONS:
            c[theme + key[0].upper() + key[1:]] = panel_path(theme, key)
            c[theme + key[0].upper() + key[1:] + "Button"] = "Canvas/Menu %s/Sections/%s" % (theme, title)
    c.update({
        "DarkButton": "Canvas/Theme select/Dark", "LightButton": "Canvas/Theme select/Light",
        "BackToDemoSelectButton": "Canvas/Back", "DemoSelect": "Canvas/Theme select",
        "MenuDark": "Canvas/Menu dark", "MenuLight": "Canvas/Menu light", "Panel": "Canvas/Panel",
        "backButton": "Canvas/Back", "loadingScript": "Menu controller", "startScript": "Menu controller",
    })
    return c


def scene():
    controller = node("Menu controller", {
        "type": "StartScript", "loading": "Canvas/Loading", "loadingScript": "Menu controller",
        "play": "Canvas/Starting page/Play", "startingPage": "Canvas/Starting page",
        "gemsAndCoin": "Canvas/Gems and coins", "DemoSelect": "Canvas/Theme select", "menuScript": "Menu controller",
    }, {
        "type": "LoadingScript", "startScript": "Menu controller", "loadingProgress": "Canvas/Loading/Bar",
        "loadValue": 0, "menusScript": "Menu controller", "loadText": "Canvas/Loading/Value",
    }, menus_component())
    canvas = node("Canvas", {"type": "Canvas", "referenceResolution": [540, 960], "scaleMode": "shrink"},
                  {"type": "UiEventSystem"}, children=[
                      starting_page(),
                      loading_page(),
                      themed_menu("light"),
                      themed_menu("dark"),
                      currency_bar(),
                      back_button(),
                      backdrop(),
                  ] + section_panels("light") + section_panels("dark") + [theme_select()])
    # The menu has its music like every scene of the game, so its music switch is heard at once.
    music = node("Music", {"type": "MusicPlayer", "musics": ["music 1", "music 2", "music 3"]},
                 {"type": "AudioSource", "volume": 0.6})
    return {"objects": [controller, canvas, music]}


def write_object(o, depth, out):
    """One object per block: its keys on one line, each component on a line of its own, children below."""
    pad = "  " * depth
    head = {k: v for k, v in o.items() if k not in ("components", "children")}
    lines = [pad + "{" + json.dumps(head)[1:-1]]
    if "components" in o:
        comps = (",\n" + pad + "    ").join(json.dumps(c) for c in o["components"])
        lines.append(pad + '  "components": [\n' + pad + "    " + comps + "\n" + pad + "  ]")
    if "children" in o:
        kids = []
        for child in o["children"]:
            part = []
            write_object(child, depth + 2, part)
            kids.append("\n".join(part))
        lines.append(pad + '  "children": [\n' + ",\n".join(kids) + "\n" + pad + "  ]")
    out.append(",\n".join(lines) + "\n" + pad + "}")


def dump(data):
    parts = []
    for o in data["objects"]:
        block = []
        write_object(o, 2, block)
        parts.append("\n".join(block))
    return '{\n  "objects": [\n' + ",\n".join(parts) + "\n  ]\n}\n"


if __name__ == "__main__":
    data = scene()
    text = dump(data)
    assert json.loads(text) == data
    OUT.write_text(text)
    print("wrote", OUT)
