#!/usr/bin/env python3
"""Checks the app library's include layering and where colours may be written.

    check_layers.py [--root APP_DIR] [--allow ALLOW_LIST]

Rules, with paths relative to the app folder:

  service-includes-ui      services/ includes nothing of widgets/, screens/ or
                           platform/ui/. The one exception: the printer's
                           off-screen receipt render (services/printing_handler_linux.cpp
                           may include widgets/receipt_widget.h).
  widget-includes-screen   widgets/ includes nothing of screens/.
  station-includes-station a file in screens/<station>/ includes no other
                           station's folder; only the files at the top of
                           screens/ (the station navigator, the all-in-one
                           workbench) may include several stations.
  model-includes-above     models/ includes nothing of services/, widgets/,
                           screens/, platform/ui/ or the files at the top of
                           the app folder.
  platform-includes-above  platform/ (the UI kit in platform/ui/ included)
                           includes nothing of models/, services/, widgets/,
                           screens/ or the files at the top of the app folder.
  style-sheet              no setStyleSheet call outside platform/ui/.
  colour-literal           no colour written as a literal outside platform/ui/:
                           "#rrggbb" in a string, QColor or qRgb from numbers
                           or a colour name, QRgb/QColor constants from hex
                           numbers, the Qt::white-style global colours
                           (Qt::transparent, "no colour", is allowed).

Comments are ignored. The allow list holds the violations that are known and
being fixed; it may only shrink. Each of its lines is one of

  <file> includes <included file>
  <file> <style-sheet|colour-literal> <count>

An allowed include that no longer occurs, or a count that no longer matches
(fewer or more), fails the check as well, so the list is kept exact.

Exit status: 0 when everything holds, 1 on a violation or a stale allow-list
line, 2 when the check itself cannot run (bad arguments, unreadable list).
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")

# The documented exception to service-includes-ui: the printer renders the
# receipt widget off screen to get the bitmap it prints.
DOCUMENTED_EXCEPTIONS = {
    ("services/printing_handler_linux.cpp", "widgets/receipt_widget.h"),
}

GLOBAL_COLOURS = (
    "white|black|red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|magenta|"
    "darkMagenta|yellow|darkYellow|gray|darkGray|lightGray"
)

# Each pattern finds colour literals in comment-free code (strings kept).
COLOUR_PATTERNS = [
    # QColor from numbers or a name: QColor(0xFF2196F3), QColor(255, 0, 0),
    # QColor{0, 0, 0, 40}, const QColor kInk(0xFF212121), QColor("red").
    re.compile(r"\bQColor\s*(?:\w+\s*)?[({]\s*(?:-?\d|\.\d|u8?\"|L\"|\"|"
               r"QString(?:Literal|::fromLatin1|::fromUtf8)?\s*\(|QLatin1String\s*\(|"
               r"QStringView\s*\(|QAnyStringView\s*\()"),
    re.compile(r"\bQColor::from(?:Rgb|Rgba|RgbF|Rgba64|Hsv|HsvF|Hsl|HslF|Cmyk|CmykF)\s*\(\s*"
               r"(?:-?\d|\.\d)"),
    re.compile(r"\bQColor::fromString\s*\("),
    re.compile(r"\.\s*setNamedColor\s*\("),
    re.compile(r"\bqRgba?\s*\(\s*(?:\d|\.\d)"),
    re.compile(r"\bqRgba64\s*\(\s*\d"),
    # A colour constant: QRgb kRed = 0xFFF44336; constexpr QRgb x{0x...}.
    re.compile(r"\bQRgb\s+\w+\s*(?:=|\{|\()\s*0[xX][0-9a-fA-F]"),
    re.compile(rf"\bQt::(?:{GLOBAL_COLOURS})\b"),
]

# "#rgb", "#rrggbb", "#aarrggbb" inside a string literal. Three or four
# digits count only when they contain a letter or follow a style property
# (a "#123" in a text is a number, "#fff" or "color: #000" a colour).
HEX_IN_STRING = re.compile(r"(?<![\w&#])#([0-9a-fA-F]{8}|[0-9a-fA-F]{6}|[0-9a-fA-F]{3,4})(?![\w])")
STYLE_PROPERTY_BEFORE = re.compile(r":\s*$")

STYLE_SHEET = re.compile(r"\bsetStyleSheet\s*\(")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
APP_FOLDERS = ("models", "services", "widgets", "screens", "platform", "generated")


class Scanned:
    """A source file with its comments blanked out, line by line, and its
    string literals (line number, contents)."""

    def __init__(self, text):
        self.lines = []
        self.strings = []
        self._scan(text)

    def _scan(self, text):
        out = []
        i, n, line = 0, len(text), 1
        while i < n:
            c = text[i]
            nxt = text[i + 1] if i + 1 < n else ""
            if c == "/" and nxt == "/":
                while i < n and text[i] != "\n":
                    i += 1
                continue
            if c == "/" and nxt == "*":
                end = text.find("*/", i + 2)
                end = n if end < 0 else end + 2
                # Keep the line breaks so line numbers hold.
                breaks = text.count("\n", i, end)
                out.append(" " + "\n" * breaks)
                line += breaks
                i = end
                continue
            raw = re.match(r'(?:u8|[uUL])?R"([^(\s"\\]{0,16})\(', text[i:i + 20])
            if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
                close = ")" + raw.group(1) + '"'
                start = i + raw.end()
                end = text.find(close, start)
                end = n if end < 0 else end
                body = text[start:end]
                self.strings.append((line, body))
                literal = text[i:min(n, end + len(close))]
                out.append(literal)
                line += literal.count("\n")
                i = end + len(close)
                continue
            if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
                quote = c
                j = i + 1
                while j < n and text[j] != quote and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                if quote == '"':
                    self.strings.append((line, text[i + 1:j]))
                out.append(text[i:j + 1])
                i = j + 1
                continue
            if c == "\n":
                line += 1
            out.append(c)
            i += 1
        self.lines = "".join(out).split("\n")


def layer_of(path):
    """(layer, station) of a path relative to the app folder."""
    parts = path.split("/")
    if len(parts) == 1:
        return "root", None
    top = parts[0]
    if top == "platform":
        return ("kit" if len(parts) > 2 and parts[1] == "ui" else "platform"), None
    if top == "screens":
        return "screens", (parts[1] if len(parts) > 2 else None)
    return top, None


def include_rule(source, target):
    """The rule that `source` including `target` breaks, or None."""
    src_layer, src_station = layer_of(source)
    dst_layer, dst_station = layer_of(target)
    if src_layer == "services" and dst_layer in ("widgets", "screens", "kit"):
        if (source, target) in DOCUMENTED_EXCEPTIONS:
            return None
        return "service-includes-ui"
    if src_layer == "widgets" and dst_layer == "screens":
        return "widget-includes-screen"
    if (src_layer == "screens" and src_station is not None and dst_layer == "screens"
            and dst_station is not None and dst_station != src_station):
        return "station-includes-station"
    if src_layer == "models" and dst_layer in ("services", "widgets", "screens", "kit", "root"):
        return "model-includes-above"
    if src_layer in ("platform", "kit") and dst_layer in (
            "models", "services", "widgets", "screens", "root"):
        return "platform-includes-above"
    return None


def resolve(app_dir, source, included, quoted=True):
    """The included file relative to the app folder: beside the including
    file when it is there (quoted includes only), else from the app folder
    (the include root). None for a file outside the app (Qt, the standard
    library, nlohmann, ...)."""
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(source), included))
        if not beside.startswith("..") and os.path.isfile(os.path.join(app_dir, beside)):
            return beside.replace(os.sep, "/")
    target = os.path.normpath(included).replace(os.sep, "/")
    if target.split("/")[0] in APP_FOLDERS and "/" in target:
        return target
    if "/" not in target and os.path.isfile(os.path.join(app_dir, target)):
        return target
    return None


def colour_literals(scanned):
    """Line numbers of the colour literals, one entry per literal."""
    found = []
    for number, code in enumerate(scanned.lines, start=1):
        if INCLUDE.match(code):
            continue
        for pattern in COLOUR_PATTERNS:
            found.extend(number for _ in pattern.finditer(code))
    for number, body in scanned.strings:
        for match in HEX_IN_STRING.finditer(body):
            digits = match.group(1)
            if len(digits) in (3, 4) and digits.isdigit() and \
                    not STYLE_PROPERTY_BEFORE.search(body[:match.start()]):
                continue
            found.append(number)
    return sorted(found)


def scan_tree(app_dir):
    """Every finding as (file, rule, detail, line): detail is the included
    file for include rules, None for the counted rules."""
    findings = []
    for folder, dirs, files in os.walk(app_dir):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            full = os.path.join(folder, name)
            source = os.path.relpath(full, app_dir).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                scanned = Scanned(f.read())
            for number, code in enumerate(scanned.lines, start=1):
                match = INCLUDE.match(code)
                if match:
                    quoted = match.group(1) is not None
                    target = resolve(app_dir, source, match.group(1) or match.group(2), quoted)
                    rule = target and include_rule(source, target)
                    if rule:
                        findings.append((source, rule, target, number))
            if layer_of(source)[0] == "kit":
                continue
            for number, code in enumerate(scanned.lines, start=1):
                for _ in STYLE_SHEET.finditer(code):
                    findings.append((source, "style-sheet", None, number))
            for number in colour_literals(scanned):
                findings.append((source, "colour-literal", None, number))
    return findings


class AllowList:
    def __init__(self):
        self.includes = {}  # (file, included) -> line of the list
        self.counts = {}    # (file, rule) -> (count, line of the list)

    @staticmethod
    def read(path):
        allow = AllowList()
        if path is None:
            return allow
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, start=1):
                text = raw.split("#", 1)[0].strip()
                if not text:
                    continue
                fields = text.split()
                if len(fields) != 3:
                    raise ValueError(f"{path}:{number}: expected three fields, got {text!r}")
                file, kind, value = fields
                if kind == "includes":
                    allow.includes[(file, value)] = number
                elif kind in ("style-sheet", "colour-literal"):
                    if not value.isdigit() or int(value) == 0:
                        raise ValueError(f"{path}:{number}: the count must be a positive number")
                    allow.counts[(file, kind)] = (int(value), number)
                else:
                    raise ValueError(f"{path}:{number}: unknown kind {kind!r}")
        return allow


def check(app_dir, allow, allow_name="the allow list"):
    """The messages of every broken rule and stale allow-list line."""
    findings = scan_tree(app_dir)
    problems = []
    seen_includes = set()
    counted = {}
    for file, rule, detail, line in findings:
        if detail is not None:
            if (file, detail) in allow.includes:
                seen_includes.add((file, detail))
                continue
            problems.append(f"app/{file}:{line}: {rule}: includes {detail}")
        else:
            counted.setdefault((file, rule), []).append(line)
    for (file, rule), lines in sorted(counted.items()):
        allowed = allow.counts.get((file, rule), (0, None))[0]
        if len(lines) > allowed:
            where = ", ".join(str(n) for n in lines)
            problems.append(f"app/{file}: {rule}: {len(lines)} found (lines {where}), "
                            f"{allowed} allowed")
    for (file, rule), (allowed, number) in sorted(allow.counts.items()):
        found = len(counted.get((file, rule), []))
        if found < allowed:
            problems.append(f"{allow_name}:{number}: stale: app/{file} now has {found} {rule}, "
                            f"lower the count to {found}" + (" (remove the line)" if found == 0
                                                             else ""))
    for (file, included), number in sorted(allow.includes.items(), key=lambda e: e[1]):
        if (file, included) not in seen_includes:
            problems.append(f"{allow_name}:{number}: stale: app/{file} no longer includes "
                            f"{included} against the rules; remove the line")
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--root", default=os.path.join(here, "..", "..", "app"),
                        help="the app folder (default: app/ of this checkout)")
    parser.add_argument("--allow", default=os.path.join(here, "layer_allowlist.txt"),
                        help="the allow list of known violations ('' for none)")
    args = parser.parse_args(argv)
    app_dir = os.path.abspath(args.root)
    if not os.path.isdir(app_dir):
        print(f"layer check: no app folder at {app_dir}", file=sys.stderr)
        return 2
    try:
        allow = AllowList.read(args.allow or None)
    except (OSError, ValueError) as error:
        print(f"layer check: cannot read the allow list: {error}", file=sys.stderr)
        return 2
    problems = check(app_dir, allow, os.path.relpath(args.allow) if args.allow else "")
    if problems:
        print("layer check: FAILED", file=sys.stderr)
        for problem in problems:
            print("  " + problem, file=sys.stderr)
        print("The rules are at the top of tests/lint/check_layers.py.", file=sys.stderr)
        return 1
    print(f"layer check: the include and style rules hold in {app_dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
