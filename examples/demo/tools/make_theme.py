#!/usr/bin/env python3
"""Writes the demo package's theme: one layout file per standard page, the
pictures they show (8-bit BMP files drawn here), the billboard pictures and
the English language file. Run from anywhere; it writes next to itself."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.dirname(HERE)
THEME = os.path.join(DEMO, "theme")
SUPPORT = os.path.join(DEMO, "support")

TEAL = (18, 108, 122)
DEEP = (10, 52, 74)
PAPER = (252, 248, 232)
AMBER = (236, 170, 48)

# ---------------------------------------------------------------- pictures


def write_bmp(path, width, height, pixel):
    """8-bit BMP with a palette built from the colours `pixel` returns."""
    palette, index, rows = [], {}, []
    for y in range(height - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(width):
            c = pixel(x, y)
            if c not in index:
                if len(palette) == 256:
                    c = min(palette, key=lambda p: sum((a - b) ** 2 for a, b in zip(p, c)))
                else:
                    index[c] = len(palette)
                    palette.append(c)
            row.append(index[c])
        row += b"\0" * ((4 - width % 4) % 4)
        rows.append(bytes(row))
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette) + b"\0" * 4 * (256 - len(palette))
    data = b"".join(rows)
    offset = 14 + 40 + len(pal)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset))
        f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(data), 2835, 2835, 256, 0))
        f.write(pal + data)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    # Quantise to 16 steps so the palette stays small.
    t = round(t * 16) / 16
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def note_icon(x, y, left, top, size):
    """A sheet of paper with a folded corner and three ruled lines, or None."""
    u, v = x - left, y - top
    if not (0 <= u < size and 0 <= v < size * 1.25):
        return None
    fold = size // 4
    if u > size - fold and v < fold - (size - u):
        return None
    if u >= size - fold and v < fold and v >= fold - (size - u):
        return AMBER
    if u in (0, size - 1) or v in (0, int(size * 1.25) - 1):
        return DEEP
    for k in range(3):
        if v == int(size * (0.45 + 0.22 * k)) and size * 0.15 < u < size * 0.85:
            return TEAL
    return PAPER


def side(x, y):
    h = 314
    icon = note_icon(x, y, 46, 70, 72)
    if icon:
        return icon
    if 190 <= y <= 192 and 30 <= x <= 134:
        return AMBER
    return mix(TEAL, DEEP, y / h)


def banner(x, y):
    w = 497
    icon = note_icon(x, y, w - 52, 8, 32)
    if icon:
        return icon
    if y >= 56:
        return (200, 200, 200)
    if x > w - 120:
        return mix((255, 255, 255), (214, 236, 238), (x - (w - 120)) / 120)
    return (255, 255, 255)


def billboard(text_rows):
    def draw(x, y):
        w, h = 240, 160
        if x < 6 or y < 6 or x >= w - 6 or y >= h - 6:
            return DEEP
        for top, left, length in text_rows:
            if top <= y < top + 6 and left <= x < left + length:
                return PAPER
        icon = note_icon(x, y, 24, 40, 48)
        return icon if icon else mix(TEAL, DEEP, y / h)
    return draw


# ---------------------------------------------------------------- layouts

FONT = "Tahoma"
WHITE = "255,255,255"
FACE = "COLOR_BTNFACE"
GREY = "110,110,110"
DARK = "0,0,0"
W, H = 503, 385


class Page:
    def __init__(self, caption, width=W, height=H, bkcolor=FACE, closewindow="Yes"):
        self.main = [("idcname", "IDD_PAGE"), ("caption", caption), ("bkimage", ""),
                     ("border", "1"), ("startup", "0 - Center"), ("bkcolor", bkcolor),
                     ("width", str(width)), ("height", str(height)), ("soundfile", ""),
                     ("minwindow", "Yes"), ("maxwindow", "No"), ("closewindow", closewindow),
                     ("fontname", FONT), ("fontsize", "8"), ("fontbold", "No"), ("fontitalic", "No")]
        self.controls = []  # (kind, x, y, w, h, picture, props)

    def add(self, kind, x, y, w, h, props, picture=""):
        self.controls.append((kind, x, y, w, h, picture, props))

    # Property lists follow the slot order each kind reads.
    def button(self, name, caption, x, y, w=80, h=23, bold="No"):
        self.add("BUTTON", x, y, w, h, [("Name", name), ("Caption", caption), ("Text Align", "0 - Center"),
                                        ("Font", FONT), ("Size", "8"), ("Bold", bold), ("Italic", "No"),
                                        ("Action", "[Do Nothing]"), ("Run App", "")])

    def text(self, name, caption, x, y, w, h, color=DARK, back=FACE, size="8", bold="No",
             font=FONT, align="1 - Left", link="No"):
        self.add("TEXT", x, y, w, h, [("Name", name), ("Caption", caption), ("Text Align", align),
                                      ("Text Color", color), ("BackColor", back), ("Font", font),
                                      ("Size", size), ("Bold", bold), ("Italic", "No"), ("URL Link", link)])

    def radio(self, name, caption, x, y, w, h=18, back=FACE):
        self.add("RADIO", x, y, w, h, [("Name", name), ("Text", caption), ("BackColor", back),
                                       ("Text Color", DARK)])

    def checkbox(self, name, caption, x, y, w, h=18, back=FACE):
        self.add("CHECKBOX", x, y, w, h, [("Name", name), ("Text", caption), ("BackColor", back),
                                          ("Text Color", DARK)])

    def textbox(self, name, x, y, w, h, read_only="No", password="No"):
        self.add("TEXTBOX", x, y, w, h, [("Name", name), ("Text", ""), ("Password", password),
                                         ("Multi Line", "No"), ("Read Only", read_only)])

    def simple(self, kind, name, x, y, w, h):
        self.add(kind, x, y, w, h, [("Name", name)])

    def icon(self, which, x, y, back=FACE):
        self.add("ICON", x, y, 32, 32, [("Name", "IDC_ICON"), ("Icon File:", which), ("BackColor:", back)])

    def bitmap(self, picture, x, y, w, h):
        self.add("BITMAP", x, y, w, h, [("Name", "IDB_BITMAP"), ("Picture", "{%s}" % picture),
                                        ("BackColor", WHITE)], "{%s}" % picture)

    def groupbox(self, caption, x, y, w, h):
        self.add("GROUPBOX", x, y, w, h, [("Name", "IDC_GROUPBOX"), ("Caption", caption), ("BackColor", FACE)])

    def frame(self, x, y, w, h=2):
        self.add("FRAME", x, y, w, h, [("Name", "IDC_FRAME")])

    def combobox(self, name, x, y, w, h=120):
        self.add("COMBOBOX", x, y, w, h, [("Name", name), ("Sorted", "No"), ("Items File", "")])

    def render(self):
        lines = ["[MAINWINDOW]"] + ["%s=%s" % kv for kv in self.main]
        lines += ["", "[INFO]", "TOTAL=%d" % len(self.controls)]
        for i, (kind, x, y, w, h, pic, _) in enumerate(self.controls):
            lines.append("%d=%d,%d,%d,%d,%d,%s,%s,0,%d" % (i, i, x, y, w, h, kind, pic, 3000 + i))
        lines += ["", "[DADOS]"]
        for i, c in enumerate(self.controls):
            props = c[6]
            lines.append("%d,t=%d" % (3000 + i, len(props)))
            for j, (name, value) in enumerate(props):
                lines.append("%d,%d=%s|%s|0" % (3000 + i, j, name, value))
        return "\r\n".join(lines) + "\r\n"


def interior(caption, title, subtitle):
    """Banner with title and subtitle, the brand line and room for buttons."""
    p = Page(caption)
    p.bitmap("banner.bmp", 0, 0, 497, 58)
    p.text("IDC_TITLE", title, 16, 9, 400, 16, back=WHITE, bold="Yes")
    p.text("IDC_SUBTITLE", subtitle, 28, 28, 400, 26, back=WHITE)
    p.text("IDC_QNFRAME", "Brightwater Softworks", 8, 306, 160, 14, color=GREY)
    p.frame(0, 320, 497)
    return p


def nav(p, back="< &Back", nxt="&Next >", cancel="Cancel"):
    p.button("IDC_BACK", back, 232, 330)
    p.button("IDC_NEXT", nxt, 312, 330, bold="Yes")
    p.button("IDCANCEL", cancel, 404, 330)


CAPTION = "<ProductName> <ProductVersion> - Setup"


def pages():
    out = {}

    p = Page(CAPTION, bkcolor=WHITE)
    p.bitmap("side.bmp", 0, 0, 164, 314)
    p.text("IDC_STATIC1", "Welcome to the Setup Wizard for <ProductName>", 180, 20, 300, 44,
           back=WHITE, size="12", bold="Yes", font="Verdana")
    p.text("IDC_STATIC2", "This wizard installs <ProductName> <ProductVersion> on your computer. "
           "To continue, click Next.", 180, 80, 300, 50, back=WHITE)
    p.text("IDC_STATIC3", "WARNING: This program is protected by copyright law and international "
           "treaties.", 180, 250, 300, 40, back=WHITE, color=GREY)
    p.frame(0, 320, 497)
    nav(p)
    out["welcome.lcd"] = p

    p = interior(CAPTION, "License Agreement", "Please read the following license agreement carefully.")
    p.simple("RICHTEXT", "IDC_LICENSETEXT", 16, 68, 465, 170)
    p.radio("IDC_ACCEPTLICENSE", "I &accept the terms in the license agreement", 16, 246, 400)
    p.radio("IDC_NOTACCEPTLICENSE", "I &do not accept the terms in the license agreement", 16, 268, 400)
    nav(p)
    out["license.lcd"] = p

    p = interior(CAPTION, "Readme Information", "Please read the following notes about this release.")
    p.simple("RICHTEXT", "IDC_README", 16, 68, 465, 226)
    nav(p)
    out["readme.lcd"] = p

    p = interior(CAPTION, "Customer Information", "Please enter your information.")
    p.text("IDC_STATIC1", "&User Name:", 40, 76, 300, 14)
    p.textbox("IDC_USERNAME", 40, 92, 300, 21)
    p.text("IDC_STATIC2", "&Organization:", 40, 124, 300, 14)
    p.textbox("IDC_ORGANIZATION", 40, 140, 300, 21)
    p.text("IDC_STATIC3", "Install this application for:", 40, 180, 300, 14)
    p.radio("IDC_ANYONE", "Anyone who uses this computer (all users)", 56, 200, 360)
    p.radio("IDC_ONLYFORME", "Only for &me (<UserName>)", 56, 222, 360)
    p.text("IDC_STATIC4", "Your name is stored with the program settings.", 40, 260, 400, 14, color=GREY)
    nav(p)
    out["customer.lcd"] = p

    p = interior(CAPTION, "Destination Folder",
                 "Click Next to install to this folder, or click Change to install to a different folder.")
    p.icon("IDI_FOLDER", 24, 76)
    p.text("IDC_STATIC1", "Install <ProductName> to:", 68, 76, 300, 14)
    p.textbox("IDC_INSTALLDIR", 68, 94, 310, 21, read_only="Yes")
    p.button("IDC_BROWSE", "&Change...", 390, 93)
    nav(p)
    out["destination.lcd"] = p

    p = interior(CAPTION, "Setup Type", "Choose the setup type that best suits your needs.")
    p.text("IDC_STATIC1", "Please select a setup type.", 16, 68, 400, 14)
    p.icon("IDI_TYPICAL", 28, 94)
    p.radio("IDC_TYPICAL", "&Typical", 72, 92, 200)
    p.text("IDC_STATIC2", "The program, its user guide and the note templates.", 90, 112, 380, 28)
    p.icon("IDI_MINIMAL", 28, 154)
    p.radio("IDC_MINIMAL", "&Minimal", 72, 152, 200)
    p.text("IDC_STATIC4", "The program only; the smallest installation.", 90, 172, 380, 28)
    p.icon("IDI_CUSTOM", 28, 214)
    p.radio("IDC_CUSTOM", "C&ustom", 72, 212, 200)
    p.text("IDC_STATIC3", "Choose which parts to install and where. For advanced users.",
           90, 232, 380, 28)
    nav(p)
    out["setuptype.lcd"] = p

    p = interior(CAPTION, "Custom Setup", "Select the program features you want installed.")
    p.text("IDC_STATIC1", "Click a feature to change whether it is installed.", 16, 66, 400, 14)
    p.simple("TREEVIEW", "IDC_FEATURETREE", 16, 84, 270, 150)
    p.groupbox("Feature Description", 296, 80, 185, 154)
    p.text("IDC_FEATUREINFO", "", 306, 100, 165, 126)
    p.text("IDC_STATIC2", "Install to:", 16, 244, 80, 14)
    p.textbox("IDC_INSTALLDIR", 16, 262, 360, 21, read_only="Yes")
    p.button("IDC_BROWSE", "&Change...", 390, 261)
    nav(p)
    out["customsetup.lcd"] = p

    p = interior(CAPTION, "Ready to Install the Program", "The wizard is ready to begin installation.")
    p.text("IDC_STATIC1", "Click Install to begin. Your choices:", 16, 66, 460, 14)
    p.textbox("IDC_SETTINGS", 16, 84, 465, 180, read_only="Yes")
    p.text("IDC_STATIC2", "To review or change any settings, click Back. Click Cancel to exit.",
           16, 272, 460, 28)
    nav(p, nxt="&Install")
    out["ready.lcd"] = p

    p = interior(CAPTION, "Installing <ProductName>", "The program features you selected are being installed.")
    p.text("IDC_STATIC1", "Please wait while the Setup Wizard installs <ProductName>. "
           "This may take a few minutes.", 16, 70, 460, 28)
    p.text("IDC_INFO", "", 16, 110, 460, 16)
    p.simple("PROGRESS", "IDC_PROGRESS1", 16, 130, 465, 18)
    p.text("IDC_INSTALLINFO", "", 16, 156, 460, 16, color=GREY)
    p.simple("PROGRESS", "IDC_DOWNLOADPROGRESS", 16, 178, 465, 12)
    p.text("IDC_STATIC2", "", 16, 200, 460, 16)
    nav(p)
    out["progress.lcd"] = p

    p = Page(CAPTION, bkcolor=WHITE)
    p.bitmap("side.bmp", 0, 0, 164, 314)
    p.text("IDC_TITLE", "Setup Completed", 180, 20, 300, 24, back=WHITE, size="12", bold="Yes",
           font="Verdana")
    p.text("IDC_INSTALLSTATUS", "The Setup Wizard has installed <ProductName>. Click Finish to "
           "exit the wizard.", 180, 64, 300, 60, back=WHITE)
    p.checkbox("IDC_LAUNCHFILE", "Launch the program", 180, 200, 300, back=WHITE)
    p.checkbox("IDC_LAUNCHREADME", "Show the readme file", 180, 224, 300, back=WHITE)
    p.frame(0, 320, 497)
    p.button("IDC_BACK", "< &Back", 232, 330)
    p.button("IDC_FINISH", "&Finish", 312, 330, bold="Yes")
    p.button("IDCANCEL", "Cancel", 404, 330)
    out["complete.lcd"] = p

    p = Page("<ProductName> Setup", width=380, height=150, closewindow="No")
    p.icon("IDI_SETUP", 16, 16)
    p.text("IDC_STATIC1", "Preparing to install <ProductName>...", 60, 18, 300, 28)
    p.simple("PROGRESS", "IDC_PROGRESS1", 60, 52, 296, 16)
    p.button("IDCANCEL", "Cancel", 276, 80)
    out["start.lcd"] = p

    p = interior(CAPTION, "Password", "This installation is protected by a password.")
    p.text("IDC_STATIC1", "Please enter the password you received with <ProductName>:", 16, 80, 460, 14)
    p.textbox("IDC_PASSWORDTEXT", 16, 100, 300, 21, password="Yes")
    p.button("IDC_VERIFYPASSWORD", "&OK", 326, 99, bold="Yes")
    p.text("IDC_PASSWORDINFO", "", 16, 132, 460, 16, color=GREY)
    p.button("IDCANCEL", "Cancel", 404, 330)
    out["password.lcd"] = p

    p = Page("<ProductName> Setup", width=380, height=170)
    p.icon("IDI_INFO", 16, 16)
    p.text("IDC_STATIC1", "Select the language for this installation from the choices below.",
           60, 16, 300, 30)
    p.combobox("IDC_LANGUAGE", 60, 56, 296)
    p.button("IDC_SETLANGUAGE", "&OK", 190, 100, bold="Yes")
    p.button("IDCANCEL", "Cancel", 276, 100)
    out["askuser.lcd"] = p

    p = interior(CAPTION, "Installing Additional Components",
                 "Setup is installing components that <ProductName> needs.")
    p.text("IDC_STATIC1", "Please wait; this window closes by itself when the components are "
           "installed.", 16, 80, 460, 28)
    p.simple("PROGRESS", "IDC_PROGRESS1", 16, 120, 465, 18)
    out["3rdparty.lcd"] = p

    p = Page("<ProductName> Setup", width=420, height=170, closewindow="No")
    p.icon("IDI_ERROR", 16, 16)
    p.text("IDC_STATIC1", "", 60, 16, 340, 60)
    p.button("IDRETRY", "&Retry", 60, 100, w=72)
    p.button("IDIGNORE", "&Ignore", 140, 100, w=72)
    p.button("IDABORT", "&Abort", 220, 100, w=72)
    p.button("IDOK", "OK", 300, 100, w=72)
    p.button("IDCANCEL", "Cancel", 300, 100, w=72)
    out["setuperror.lcd"] = p

    p = Page("<ProductName> Setup", width=400, height=150, closewindow="No")
    p.icon("IDI_EXCLAMATION", 16, 16)
    p.text("IDC_STATIC1", "Are you sure you want to cancel the installation of <ProductName>?",
           60, 18, 320, 40)
    p.button("IDYES", "&Yes", 200, 76, w=80)
    p.button("IDNO", "&No", 290, 76, w=80, bold="Yes")
    out["cancelsetup.lcd"] = p

    p = Page("<ProductName> Maintenance", width=420, height=170)
    p.icon("IDI_SETUP", 16, 16)
    p.text("IDC_STATIC1", "<ProductName> is being removed from your computer.", 60, 18, 340, 30)
    p.simple("PROGRESS", "IDC_PROGRESS1", 60, 56, 336, 16)
    p.button("IDYES", "OK", 316, 100, w=80, bold="Yes")
    out["uninstall.lcd"] = p
    return out


def main():
    os.makedirs(THEME, exist_ok=True)
    os.makedirs(SUPPORT, exist_ok=True)
    for name, page in pages().items():
        with open(os.path.join(THEME, name), "w", newline="") as f:
            f.write(page.render())
    write_bmp(os.path.join(THEME, "side.bmp"), 164, 314, side)
    write_bmp(os.path.join(THEME, "banner.bmp"), 497, 58, banner)
    write_bmp(os.path.join(SUPPORT, "billboard1.bmp"), 240, 160,
              billboard([(40, 90, 120), (60, 90, 96), (80, 90, 110), (118, 24, 190)]))
    write_bmp(os.path.join(SUPPORT, "billboard2.bmp"), 240, 160,
              billboard([(40, 90, 80), (60, 90, 124), (100, 90, 100), (118, 24, 150)]))


if __name__ == "__main__":
    main()
