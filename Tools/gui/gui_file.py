"""Writes a GUI file of the engine's toolkit holding every element kind that the toolkit makes, under a root that
names its skin, laid out for a screen of 1024 by 768. Usage: python3 -m Tools.gui.gui_file OUTPUT.xml [SKIN]
"""

import sys
from pathlib import Path
from xml.sax.saxutils import quoteattr

SKINS = ("windowsClassic", "windowsMetallic", "burning")

# A GUI file carries its skin's every value: the colours (0xAARRGGBB, the classic and metallic column, then the
# burning one), sizes in pixels (the same two columns), texts and icon sprite numbers.
COLORS = [
    ("3DDarkShadow", 0x65323232, 0x60827976), ("3DShadow", 0x65828282, 0x50F1E8E4),
    ("3DFace", 0x65D2D2D2, 0xC0D9D2CB), ("3DHighlight", 0x65FFFFFF, 0x40DCCCC7),
    ("3DLight", 0x65D2D2D2, 0x803A312E), ("ActiveBorder", 0x65730E10, 0x80404040),
    ("ActiveCaption", 0xC8FFFFFF, 0xF0D0D0D0), ("AppWorkspace", 0x65646464, 0xC0646464),
    ("ButtonText", 0xF00A0A0A, 0xD0161616), ("GrayText", 0xF0828282, 0x3C141414),
    ("Highlight", 0x656B2408, 0x6C606060), ("HighlightText", 0xF0FFFFFF, 0xD0E0E0E0),
    ("InactiveBorder", 0x65A5A5A5, 0xF0A5A5A5), ("InactiveCaption", 0x65D2D2D2, 0xF0D2D2D2),
    ("ToolTip", 0xC8000000, 0xF033200F), ("ToolTipBackground", 0xC8E1FFFF, 0xC0D9D2CB),
    ("ScrollBar", 0x65E6E6E6, 0xF0E0E0E0), ("Window", 0x65FFFFFF, 0xF0F0F0F0),
    ("WindowSymbol", 0xC80A0A0A, 0xD0161616), ("Icon", 0xC8FFFFFF, 0xD0161616),
    ("IconHighlight", 0xC86B2408, 0xD0606060),
]
SIZES = [("ScrollBarSize", 14, 14), ("MenuHeight", 30, 48), ("WindowButtonWidth", 15, 15), ("CheckBoxWidth", 18, 18),
         ("MessageBoxWidth", 500, 500), ("MessageBoxHeight", 200, 200), ("ButtonWidth", 80, 80),
         ("ButtonHeight", 30, 30), ("TextDistanceX", 2, 3), ("TextDistanceY", 0, 2)]
TEXTS = [("MessageBoxOkay", "OK"), ("MessageBoxCancel", "Cancel"), ("MessageBoxYes", "Yes"), ("MessageBoxNo", "No"),
         ("WindowButtonClose", "Close"), ("WindowButtonMaximize", "Maximize"),
         ("WindowButtonMinimize", "Minimize"), ("WindowButtonRestore", "Restore")]
ICONS = [("windowMaximize", 225), ("windowRestore", 226), ("windowClose", 227), ("windowMinimize", 228),
         ("windowResize", 242), ("cursorUp", 229), ("cursorDown", 230), ("cursorLeft", 231), ("cursorRight", 232),
         ("menuMore", 232), ("checkBoxChecked", 233), ("dropDown", 234), ("smallCursorUp", 235),
         ("smallCursorDown", 236), ("radioButtonChecked", 237), ("moreLeft", 238), ("moreRight", 239),
         ("moreUp", 240), ("moreDown", 241), ("expand", 243), ("collapse", 244), ("file", 245), ("directory", 246)]


def _skin_attributes(skin):
    column = 1 if skin == "burning" else 0
    yield "enum", "Skin", skin
    for name, *values in COLORS:
        yield "color", name, f"{values[column]:08x}"
    for name, *values in SIZES:
        yield "int", name, values[column]
    for name, text in TEXTS:
        yield "string", name, text
    for name, sprite in ICONS:
        yield "int", name, sprite


def _attribute(kind, name, value):
    return f"<{kind} name={quoteattr(name)} value={quoteattr(str(value))} />"


# The kinds that make themselves a group of the tab order.
TAB_GROUPS = ("window", "fileOpenDialog", "colorSelectDialog")


def _element(kind, element_id, rect, caption="", extra=(), children=(), visible=True, first=(), tab_stop=True):
    """One element: the common attributes (after those that its kind writes first), then those of its kind, then its
    children."""
    left, top, right, bottom = rect
    common = [
        ("int", "Id", element_id), ("string", "Name", f"{kind}{element_id}"), ("string", "Caption", caption),
        ("rect", "Rect", f"{left}, {top}, {right}, {bottom}"), ("vector2di", "MinSize", "1, 1"),
        ("vector2di", "MaxSize", "0, 0"), ("bool", "NoClip", "false"), ("bool", "IgnoreAllClipping", "false"),
        ("enum", "LeftAlign", "upperLeft"), ("enum", "RightAlign", "upperLeft"), ("enum", "TopAlign", "upperLeft"),
        ("enum", "BottomAlign", "upperLeft"), ("bool", "Visible", "true" if visible else "false"), ("bool", "Enabled", "true"),
        ("bool", "TabStop", "true" if tab_stop else "false"), ("bool", "TabGroup", "true" if kind in TAB_GROUPS else "false"), ("int", "TabOrder", element_id),
    ]
    lines = [_attribute(*entry) for entry in (*first, *common, *extra)]
    inner = "".join(children)
    return (f'<element type="{kind}">\n<attributes>\n' + "\n".join(lines) + "\n</attributes>\n" + inner +
            "</element>\n")


def gui_document(skin="windowsMetallic"):
    """The document's text."""
    controls = [
        _element("button", 2, (10, 30, 110, 60), "Race", [("bool", "PushButton", "false"), ("bool", "Border", "true")]),
        _element("checkBox", 3, (10, 70, 150, 90), "Sound", [("bool", "Checked", "true")]),
        _element("staticText", 4, (10, 100, 250, 140), "A label that breaks into lines at word boundaries",
                 [("bool", "Border", "true"), ("bool", "WordWrap", "true"), ("bool", "Background", "false")]),
        _element("image", 5, (260, 30, 300, 70), "", [("bool", "ScaleImage", "false")]),
    ]
    pages = [_element("tab", 11 + i, (1, 32, 139, 69), name,
                      [("int", "TabNumber", i), ("bool", "DrawBackground", "false"), ("color", "BackColor", "00000000"),
                       ("color", "TextColor", "f00a0a0a")], visible=i == 0) for i, name in enumerate(("Car", "Track"))]
    controls.append(_element("tabControl", 10, (10, 150, 150, 220), "",
                             [("int", "ActiveTab", 0), ("bool", "Border", "true"), ("bool", "FillBackground", "true"),
                              ("int", "TabHeight", 32), ("enum", "TabVerticalAlignment", "upperLeft")], pages))
    controls.append(_element("scrollBar", 9, (160, 200, 290, 216), "",
                             [("bool", "Horizontal", "true"), ("int", "Value", 40), ("int", "Max", 100),
                              ("int", "SmallStep", 10), ("int", "LargeStep", 50)]))
    tracks = ["Alder Park", "Lumen Quay", "Ravenfell"]
    items = [("string", f"text{i}", name) for i, name in enumerate(tracks)]
    items += [("bool", f"{use}{i}", "false") for i in range(len(tracks))
              for use in ("UseColText", "UseColTextHl", "UseColIcon", "UseColIconHl")]
    controls.append(_element("listBox", 13, (160, 150, 290, 195), "",
                             [("bool", "DrawBack", "true"), ("bool", "MoveOverSelect", "false"),
                              ("bool", "AutoScroll", "true"), ("int", "ItemCount", len(tracks)), *items]))
    gearboxes = ["Manual", "Automatic"]
    controls.append(_element("comboBox", 14, (160, 72, 250, 92), "",
                             [("enum", "HTextAlign", "upperLeft"), ("enum", "VTextAlign", "center"),
                              ("int", "Selected", 1), ("int", "ItemCount", len(gearboxes)),
                              *[("string", f"Item{i}Text", name) for i, name in enumerate(gearboxes)]]))
    window = _element("window", 1, (10, 25, 310, 255), "Every kind", children=controls)
    # The tool bar spans the top of the screen, under the menu bar that follows it.
    others = [
        _element("toolbar", 6, (0, 0, 10, 10)),
        _element("inOutFader", 7, (0, 0, 40, 40)),
        _element("messageBox", 8, (330, 560, 830, 760), "Note",
                 [("bool", "OkayButton", "true"), ("bool", "CancelButton", "true"),
                  ("string", "MessageText", "Every element kind of the toolkit in one file")]),
    ] + _newer_kinds()
    root = "<attributes>\n" + "\n".join(_attribute(*entry) for entry in _skin_attributes(skin)) + "\n</attributes>\n"
    return '<?xml version="1.0"?>\n<ombrel_gui>\n' + root + window + "".join(others) + "</ombrel_gui>\n"


def _menu_items(items):
    """A menu's items: (text, command) pairs, None for a separator, then what each item is."""
    attributes = [("int", "ItemCount", len(items))]
    for i, item in enumerate(items):
        attributes.append(("bool", f"IsSeparator{i}", "true" if item is None else "false"))
        if item is not None:
            text, command = item
            attributes += [("string", f"Text{i}", text), ("int", f"CommandID{i}", command),
                           ("bool", f"Enabled{i}", "true"), ("bool", f"Checked{i}", "true" if command == 31 else "false")]
    return attributes


def _newer_kinds():
    """The edit and spin boxes, the table, the mesh viewer, the menus and the two dialogs, right of the window."""
    edit = _element("editBox", 15, (330, 30, 480, 54), "Driver", [], first=[
        ("bool", "OverrideColorEnabled", "false"), ("color", "OverrideColor", "65ffffff"), ("int", "MaxChars", 12),
        ("bool", "WordWrap", "false"), ("bool", "MultiLine", "false"), ("bool", "AutoScroll", "true"),
        ("bool", "PasswordBox", "false"), ("string", "PasswordChar", "*"), ("enum", "HTextAlign", "upperLeft"),
        ("enum", "VTextAlign", "center")])
    spin = _element("spinBox", 16, (490, 30, 620, 54), "3", [("float", "Min", "1"), ("float", "Max", "8"),
                                                             ("float", "Step", "1"), ("int", "DecimalPlaces", 1)])
    columns = [("Driver", 120), ("Car", 90), ("Lap", 70)]
    rows = [("Mira", "Vesper GT", "1:02.4"), ("Ansel", "Corvo R", "0:58.9"), ("Oona", "Lumen S", "1:10.2"),
            ("Teodor", "Vesper GT", "1:04.0")]
    table = [("int", "ColumnCount", len(columns))]
    for c, (name, width) in enumerate(columns):
        table += [("string", f"Column{c}name", name), ("color", f"Column{c}color", "f00a0a0a"),
                  ("int", f"Column{c}width", width), ("enum", f"Column{c}OrderingMode", "ascend_descend")]
    table.append(("int", "RowCount", len(rows)))
    for r, row in enumerate(rows):
        for k, text in enumerate(row):
            table += [("string", f"Row{r}cell{k}text", text), ("color", f"Row{r}cell{k}color", "f00a0a0a")]
    table += [("bool", "Clip", "true"), ("bool", "DrawBack", "true"), ("bool", "MoveOverSelect", "false"),
              ("bool", "ResizableColumns", "true"), ("int", "CellWidthPadding", 5), ("int", "CellHeightPadding", 2),
              ("enum", "CurrentOrdering", "none"), ("int", "DrawFlags", 7)]
    submenu = _element("contextMenu", 24, (95, 40, 195, 70), "",
                       [("vector2di", "Position", "95, 40"), ("int", "ParentItem", 2), *_menu_items([("Deeper", 33)])],
                       visible=False)
    context = _element("contextMenu", 17, (480, 170, 580, 240), "",
                       [("vector2di", "Position", "480, 170"), *_menu_items([("Copy", 31), None, ("More", 32)])],
                       [submenu])
    bar_menu = _element("contextMenu", 23, (0, 20, 100, 60), "",
                        [("vector2di", "Position", "0, 20"), ("int", "ParentItem", 0),
                         *_menu_items([("Open replay", 21), ("Quit", 22)])], visible=False)
    bar = _element("menu", 18, (0, 0, 1024, 20), "", [("vector2di", "Position", "0, 0"),
                                                     *_menu_items([("File", 11), ("View", 12)])], [bar_menu])
    return [
        bar, edit, spin,
        _element("table", 19, (330, 60, 620, 160), "", table),
        _element("meshViewer", 20, (330, 170, 470, 300), "car"),
        _element("fileOpenDialog", 21, (660, 30, 1010, 280), "Open a replay"),
        _element("colorSelectDialog", 22, (660, 440, 1010, 740), "Paint"),
        context,
    ]


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] not in SKINS):
        print(__doc__, file=sys.stderr)
        return 2
    Path(argv[1]).write_text(gui_document(*argv[2:]), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
